#pragma once
// The one canvas every control draws on. It follows the GDI pixel rules the program was written
// against: rectangles leave out their right and bottom edges, a line leaves out its end point,
// pens of width 0 or 1 are one device pixel, and nothing is antialiased. It draws either on an
// image (a bitmap's own canvas) or through a painter lent for one paint of a window.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "platform/ui/Graphics.h"

class QImage;
class QPainter;
class QRegion;
class QRectF;
class QColor;
class QFont;
class QString;
class QTransform;
class TGraphic;
class TBitmap;

// DrawText options.
constexpr unsigned DT_TOP = 0x0;
constexpr unsigned DT_LEFT = 0x0;
constexpr unsigned DT_CENTER = 0x1;
constexpr unsigned DT_RIGHT = 0x2;
constexpr unsigned DT_VCENTER = 0x4;
constexpr unsigned DT_BOTTOM = 0x8;
constexpr unsigned DT_WORDBREAK = 0x10;
constexpr unsigned DT_SINGLELINE = 0x20;
constexpr unsigned DT_EXPANDTABS = 0x40;
constexpr unsigned DT_TABSTOP = 0x80;
constexpr unsigned DT_NOCLIP = 0x100;
constexpr unsigned DT_EXTERNALLEADING = 0x200;
constexpr unsigned DT_CALCRECT = 0x400;
constexpr unsigned DT_NOPREFIX = 0x800;
constexpr unsigned DT_INTERNAL = 0x1000;
constexpr unsigned DT_EDITCONTROL = 0x2000;
constexpr unsigned DT_PATH_ELLIPSIS = 0x4000;
constexpr unsigned DT_END_ELLIPSIS = 0x8000;
constexpr unsigned DT_MODIFYSTRING = 0x10000;
constexpr unsigned DT_WORD_ELLIPSIS = 0x40000;
constexpr unsigned DT_HIDEPREFIX = 0x100000;

// TextOut alignment.
constexpr unsigned TA_LEFT = 0;
constexpr unsigned TA_TOP = 0;
constexpr unsigned TA_RIGHT = 2;
constexpr unsigned TA_CENTER = 6;
constexpr unsigned TA_BOTTOM = 8;
constexpr unsigned TA_BASELINE = 24;

// Background modes.
constexpr int TRANSPARENT = 1;
constexpr int OPAQUE = 2;

// Polygon fill rules.
constexpr int ALTERNATE = 1;
constexpr int WINDING = 2;

// Copy modes: the raster operation codes of bitmap copies.
using TCopyMode = uint32_t;
constexpr TCopyMode cmBlackness = 0x00000042;
constexpr TCopyMode cmDstInvert = 0x00550009;
constexpr TCopyMode cmMergeCopy = 0x00C000CA;
constexpr TCopyMode cmMergePaint = 0x00BB0226;
constexpr TCopyMode cmNotSrcCopy = 0x00330008;
constexpr TCopyMode cmNotSrcErase = 0x001100A6;
constexpr TCopyMode cmPatCopy = 0x00F00021;
constexpr TCopyMode cmPatInvert = 0x005A0049;
constexpr TCopyMode cmPatPaint = 0x00FB0A09;
constexpr TCopyMode cmSrcAnd = 0x008800C6;
constexpr TCopyMode cmSrcCopy = 0x00CC0020;
constexpr TCopyMode cmSrcErase = 0x00440328;
constexpr TCopyMode cmSrcInvert = 0x00660046;
constexpr TCopyMode cmSrcPaint = 0x00EE0086;
constexpr TCopyMode cmWhiteness = 0x00FF0062;

// A clip region: rectangles, round rectangles and polygons combined.
enum TRegionCombine { RGN_AND = 1, RGN_OR = 2, RGN_XOR = 3, RGN_DIFF = 4, RGN_COPY = 5 };

class TRegion {
  public:
    TRegion();
    ~TRegion();
    TRegion(const TRegion& other);
    TRegion& operator=(const TRegion& other);

    static TRegion FromRect(const TRect& r);
    // Corner ellipse of the given width and height, as CreateRoundRectRgn.
    static TRegion FromRoundRect(const TRect& r, int ellipseWidth, int ellipseHeight);
    static TRegion FromPolygon(const std::vector<TPoint>& points, int fillMode = ALTERNATE);
    static TRegion FromEllipse(const TRect& r);

    void Combine(const TRegion& other, TRegionCombine mode);
    bool IsEmpty() const;
    bool Contains(const TPoint& p) const;
    // Bounding box, right and bottom exclusive.
    TRect Box() const;
    void Offset(int dx, int dy);

    const QRegion& Region() const;  // platform layer only

  private:
    std::unique_ptr<QRegion> region_;
};

class TCanvas {
  public:
    // Not drawing anywhere until attached.
    TCanvas();
    // Draws on an image owned elsewhere (a bitmap's canvas).
    explicit TCanvas(QImage* image);
    ~TCanvas();
    TCanvas(const TCanvas&) = delete;
    TCanvas& operator=(const TCanvas&) = delete;

    // Drawing through a painter lent for one paint (a window's paint); the painter's own state
    // is saved at Attach and restored at Detach.
    void Attach(QPainter* painter);
    void Detach();
    // Drawing on an image; nullptr detaches.
    void AttachImage(QImage* image);
    bool HandleAllocated() const;
    // Ends the image painter so the image may be resized or read as a whole; the next call
    // that draws starts it again with the canvas state kept.
    void ReleasePainter();
    // Whether a painter is drawing on the target now (started or lent).
    bool Painting() const { return lent_ || own_; }

    // Drawing objects: changes take effect on the next call that draws.
    TPen* Pen() { return &pen_; }
    TBrush* Brush() { return &brush_; }
    TFont* Font() { return &font_; }
    const TPen* Pen() const { return &pen_; }
    const TBrush* Brush() const { return &brush_; }
    const TFont* Font() const { return &font_; }
    void SetPen(const TPen& pen) { pen_.Assign(pen); }
    void SetBrush(const TBrush& brush) { brush_.Assign(brush); }
    void SetFont(const TFont& font) { font_.Assign(font); }

    TPoint PenPos() const { return penPos_; }
    void SetPenPos(const TPoint& p) { penPos_ = p; }
    TCopyMode CopyMode() const { return copyMode_; }
    void SetCopyMode(TCopyMode mode) { copyMode_ = mode; }
    // TRANSPARENT or OPAQUE: whether dashed pen gaps, hatch gaps and text backgrounds are
    // filled, and in which colour. They follow the brush (a solid brush is opaque in its own
    // colour, any other brush transparent) until set here; a brush change returns to that.
    int BkMode() const;
    void SetBkMode(int mode) { bkMode_ = mode; }
    TColor BkColor() const;
    void SetBkColor(TColor color) { bkColor_ = color; }
    int PolyFillMode() const { return polyFillMode_; }
    void SetPolyFillMode(int mode) { polyFillMode_ = mode; }
    unsigned TextAlign() const { return textAlign_; }
    void SetTextAlign(unsigned align) { textAlign_ = align; }

    // ---- Lines and shapes ----
    void MoveTo(int x, int y);
    // Draws from the pen position to (x, y) without the end point.
    void LineTo(int x, int y);
    // Connects the points in order, leaving out the last point.
    void Polyline(const std::vector<TPoint>& points);
    void Polyline(const TPoint* points, int count);
    // Fills by the canvas fill rule (alternate unless set) and outlines with the pen.
    void Polygon(const std::vector<TPoint>& points);
    void Polygon(const TPoint* points, int count);
    void Rectangle(int left, int top, int right, int bottom);
    void Rectangle(const TRect& r) { Rectangle(r.Left, r.Top, r.Right, r.Bottom); }
    void FillRect(const TRect& r);
    // A one-pixel frame in the brush colour.
    void FrameRect(const TRect& r);
    void RoundRect(int left, int top, int right, int bottom, int ellipseWidth, int ellipseHeight);
    void Ellipse(int left, int top, int right, int bottom);
    void Ellipse(const TRect& r) { Ellipse(r.Left, r.Top, r.Right, r.Bottom); }
    // Counter-clockwise from the radial through (x3, y3) to the radial through (x4, y4).
    void Arc(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void Pie(int x1, int y1, int x2, int y2, int x3, int y3, int x4, int y4);
    void InvertRect(const TRect& r);

    // Exact colour of one pixel; clNone outside the target, outside the clip region, or when
    // the target cannot be read (a lent painter).
    TColor Pixels(int x, int y) const;
    void SetPixels(int x, int y, TColor color);

    // ---- Text ----
    // Draws at (x, y) by the text alignment, opaque in the brush colour unless the brush is
    // clear. Moves the pen position to the end of the text.
    void TextOut(int x, int y, const std::string& text);
    // TextOut clipped to r: the same text alignment and font rotation, the pen position kept;
    // r is first filled with the brush unless the brush is clear.
    void TextRect(const TRect& r, int x, int y, const std::string& text);
    int TextWidth(const std::string& text) const;
    int TextHeight(const std::string& text) const;
    TSize TextExtent(const std::string& text) const;
    // Draws or (DT_CALCRECT) measures text in rect; returns the height of the text. With
    // DT_CALCRECT the rectangle is set to the measured size and nothing is drawn.
    int DrawText(const std::string& text, TRect& rect, unsigned flags);

    // ---- Pictures and copies ----
    void Draw(int x, int y, const TGraphic* graphic);
    // Stretches the graphic onto r; negative extents mirror it.
    void StretchDraw(const TRect& r, const TGraphic* graphic);
    // Copies source of another canvas onto dest through the copy mode; negative extents mirror.
    void CopyRect(const TRect& dest, const TCanvas* source, const TRect& sourceRect);
    // Copies with the pixels of one colour replaced by the canvas brush; with a clear brush
    // the destination shows through there.
    void BrushCopy(const TRect& dest, const TBitmap* source, const TRect& sourceRect,
                   TColor transparentColor);

    // ---- Clipping and state ----
    void IntersectClipRect(const TRect& r);
    void ExcludeClipRect(const TRect& r);
    void SelectClipRect(const TRect& r);
    void SelectClipRegion(const TRegion& region);
    void ClearClip();
    bool HasClip() const;
    // The clip box in logical coordinates; the whole target when there is no clip.
    TRect ClipRect() const;
    // False when a shape within `box` (right and bottom edges included), widened by `reach`
    // pixels, would colour no pixel of the present window paint: it lies wholly outside what the
    // window system asked for. Always true outside a window's paint.
    bool Paints(const TRect& box, int reach) const { return !OutsidePaint(box, reach); }
    // Saves pens, brush, font, modes, clip and origin; returns the level (1 for the first).
    int SaveDC();
    // Restores the state saved at the given level (negative counts from the top, -1 the last).
    bool RestoreDC(int level = -1);
    // Moves the logical origin; returns the previous one.
    TPoint SetViewportOrg(int x, int y);
    TPoint ViewportOrg() const { return origin_; }
    // The target's size in device pixels (0 x 0 when unattached).
    TSize TargetSize() const;

    // A monochrome target (a mask bitmap): copies onto it turn pixels of the source canvas's
    // background colour white and all others black; copies from it onto a colour target turn
    // white into that target's background colour and black into its font colour.
    bool Monochrome() const { return monochrome_; }
    void SetMonochrome(bool value) { monochrome_ = value; }

    // The painter in use, started if needed (platform layer only).
    QPainter* Painter();
    // The image drawn on, when the target is an image (platform layer only).
    QImage* Image() const { return image_; }

  private:
    struct Saved;
    void BeginImagePainter();
    void ApplyDeviceState(QPainter& p);
    void ApplyClip(QPainter& p);
    QRegion DeviceRegion() const;
    // Sets the painter up for one drawing call; false when nothing is to be drawn.
    bool PreparePen(QPainter& p);
    void PrepareBrush(QPainter& p);
    void PrepareMode(QPainter& p);
    // A colour as this surface holds it: black or white on a monochrome one.
    QColor DeviceColor(TColor color) const;
    // Ellipses, rounded rectangles and pies: where their outline runs, and drawing one with the
    // brush and then the pen along the same path.
    QRectF FigureRect(const TRect& n) const;
    void DrawFigure(const TRect& n, const std::function<void(QPainter&, const QRectF&)>& draw);
    const QFont& CurrentQFont() const;
    // One line at (x, y) by the text alignment and the font's rotation; returns its advance.
    int DrawAlignedText(QPainter& p, int x, int y, const QString& text, bool opaque);
    void DrawTextRun(QPainter& p, int x, int y, const QString& text, int underlineIndex,
                     bool opaque);
    void StrokeLines(const TPoint* points, int count, bool closed);
    // True when a shape within `box` (canvas coordinates, right and bottom edges included), widened
    // by `reach` pixels, lies wholly outside what the window system asked the present paint for: it
    // would change no pixel, and the toolkit takes longer to find that out than to test it here.
    bool OutsidePaint(const TRect& box, int reach) const;
    void CopyImage(const TRect& dest, const QImage& image, const TRect& sourceRect, TCopyMode mode);
    // The source pixels as they land here when one side is monochrome and the other not.
    void ConvertDepth(QImage& image, bool sourceMonochrome, TColor sourceBkColor) const;

    struct FontCache;
    std::unique_ptr<FontCache> fontCache_;
    std::unique_ptr<QTransform> base_;   // a lent painter's own transform
    std::unique_ptr<QRegion> baseClip_;  // a lent painter's own clip, if any

    QImage* image_ = nullptr;
    QPainter* lent_ = nullptr;
    bool lentUnscaled_ = false;  // the lent painter's device pixels are logical ones
    std::unique_ptr<QPainter> own_;

    TPen pen_;
    TBrush brush_;
    TFont font_;
    TPoint penPos_;
    TCopyMode copyMode_ = cmSrcCopy;
    int bkMode_ = 0;           // 0: follow the brush
    TColor bkColor_ = clNone;  // clNone: follow the brush
    int polyFillMode_ = ALTERNATE;
    bool monochrome_ = false;
    unsigned textAlign_ = TA_LEFT | TA_TOP;
    TPoint origin_;
    std::unique_ptr<QRegion> clip_;  // device coordinates; null when unclipped
    std::vector<Saved> saved_;
};

// Edges and borders of DrawEdge.
constexpr unsigned BDR_RAISEDOUTER = 0x1;
constexpr unsigned BDR_SUNKENOUTER = 0x2;
constexpr unsigned BDR_RAISEDINNER = 0x4;
constexpr unsigned BDR_SUNKENINNER = 0x8;
constexpr unsigned EDGE_RAISED = BDR_RAISEDOUTER | BDR_RAISEDINNER;
constexpr unsigned EDGE_SUNKEN = BDR_SUNKENOUTER | BDR_SUNKENINNER;
constexpr unsigned EDGE_ETCHED = BDR_SUNKENOUTER | BDR_RAISEDINNER;
constexpr unsigned EDGE_BUMP = BDR_RAISEDOUTER | BDR_SUNKENINNER;
constexpr unsigned BF_LEFT = 0x1;
constexpr unsigned BF_TOP = 0x2;
constexpr unsigned BF_RIGHT = 0x4;
constexpr unsigned BF_BOTTOM = 0x8;
constexpr unsigned BF_TOPLEFT = BF_TOP | BF_LEFT;
constexpr unsigned BF_BOTTOMRIGHT = BF_BOTTOM | BF_RIGHT;
constexpr unsigned BF_RECT = BF_LEFT | BF_TOP | BF_RIGHT | BF_BOTTOM;
constexpr unsigned BF_MIDDLE = 0x800;
constexpr unsigned BF_SOFT = 0x1000;
constexpr unsigned BF_ADJUST = 0x2000;
constexpr unsigned BF_FLAT = 0x4000;
constexpr unsigned BF_MONO = 0x8000;

// Draws up to two one-pixel rings in the fixed system colours; with BF_ADJUST rect becomes the
// area inside them.
bool DrawEdge(TCanvas* canvas, TRect& rect, unsigned edge, unsigned flags);
// Inverts every second pixel of the rectangle's outline; drawing it twice removes it.
void DrawFocusRect(TCanvas* canvas, const TRect& rect);

// DrawFrameControl kinds and states (the glyphs the controls draw).
constexpr unsigned DFC_CAPTION = 1;
constexpr unsigned DFC_MENU = 2;
constexpr unsigned DFC_SCROLL = 3;
constexpr unsigned DFC_BUTTON = 4;
constexpr unsigned DFCS_CAPTIONCLOSE = 0x0;
constexpr unsigned DFCS_MENUARROW = 0x0;
constexpr unsigned DFCS_MENUCHECK = 0x1;
constexpr unsigned DFCS_SCROLLUP = 0x0;
constexpr unsigned DFCS_SCROLLDOWN = 0x1;
constexpr unsigned DFCS_SCROLLLEFT = 0x2;
constexpr unsigned DFCS_SCROLLRIGHT = 0x3;
constexpr unsigned DFCS_SCROLLCOMBOBOX = 0x5;
constexpr unsigned DFCS_BUTTONCHECK = 0x0;
constexpr unsigned DFCS_BUTTONRADIO = 0x4;
constexpr unsigned DFCS_BUTTONPUSH = 0x10;
constexpr unsigned DFCS_INACTIVE = 0x100;
constexpr unsigned DFCS_PUSHED = 0x200;
constexpr unsigned DFCS_CHECKED = 0x400;
constexpr unsigned DFCS_FLAT = 0x4000;
constexpr unsigned DFCS_MONO = 0x8000;
bool DrawFrameControl(TCanvas* canvas, const TRect& rect, unsigned kind, unsigned state);

enum TGradientFillDirection { gdHorizontal, gdVertical };
// A two-colour linear fill of rect: gdVertical runs top (start) to bottom (stop),
// gdHorizontal left (start) to right (stop).
bool GradientFillCanvas(TCanvas* canvas, TColor startColor, TColor endColor, const TRect& rect,
                        TGradientFillDirection direction);

// Text with "&" prefixes removed ("&&" stays one "&") and the index of the underlined
// character in the result (-1 when none).
std::string StripPrefix(const std::string& text, int* underlineIndex = nullptr);
