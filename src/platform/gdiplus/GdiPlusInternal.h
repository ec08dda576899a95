#pragma once
// What the flat drawing functions hold behind their handles (inside this folder only).

#include <QFont>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QTransform>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/gdiplus/GdiPlusFlat.h"
#include "platform/ui/Canvas.h"

struct GpMatrix {
    QTransform m;
};

struct GpPath {
    QPainterPath path;
    FillMode fillMode = FillModeAlternate;
    bool figureOpen = false;
    // The points as added (figure starts, line ends, curve points), for point counts and the
    // centre of path gradients.
    std::vector<QPointF> points;
    // Set while the path is exactly one ellipse: path gradients on it are radial gradients.
    std::optional<QRectF> ellipse;
    QPainterPath Filled() const;
};

struct GpRegion {
    QPainterPath path;
    bool infinite = false;
};

struct GpImage {
    QImage image;  // ARGB32 premultiplied
    GpGuid format;
    PixelFormat pixelFormat = PixelFormat32bppARGB;
};

// The adjustments of one kind of object.
struct GpColorAdjust {
    bool keyed = false;
    ARGB keyLow = 0;
    ARGB keyHigh = 0;
    std::vector<ColorMap> remap;
    bool matrix = false;
    ColorMatrix colorMatrix;
    ColorMatrix grayMatrix;
    ColorMatrixFlags matrixFlags = ColorMatrixFlagsDefault;
    bool threshold = false;
    float thresholdValue = 0;
    bool gamma = false;
    float gammaValue = 1;
    bool channel = false;
    ColorChannelFlags channelFlags = ColorChannelFlagsLast;
    bool noOp = false;
    bool Any() const {
        return keyed || !remap.empty() || matrix || threshold || gamma || channel || noOp;
    }
};

struct GpImageAttributes {
    GpColorAdjust kinds[ColorAdjustTypeCount];
    WrapMode wrap = WrapModeClamp;
    ARGB wrapColor = 0;
    bool wrapClamp = false;
    // The adjustments images are drawn with: the bitmap kind's when any is set, else the
    // default kind's.
    const GpColorAdjust& ForKind(ColorAdjustType type) const {
        const int t = type >= 0 && type < ColorAdjustTypeCount ? type : ColorAdjustTypeDefault;
        return kinds[t].Any() ? kinds[t] : kinds[ColorAdjustTypeDefault];
    }
};

struct GpBrush {
    BrushType type = BrushTypeSolidColor;
    ARGB color = 0;
    // Hatch.
    HatchStyle hatch = HatchStyleHorizontal;
    ARGB fore = 0;
    ARGB back = 0;
    // Texture.
    QImage texture;
    WrapMode wrap = WrapModeTile;
    QTransform transform;  // brush space to world space
    // Linear gradient: from p1 to p2 in brush space.
    QPointF p1, p2;
    ARGB color1 = 0, color2 = 0;
    bool gamma = false;
    std::vector<std::pair<float, ARGB>> blend;  // preset stops
    // Path gradient.
    std::shared_ptr<GpPath> path;
    ARGB centerColor = 0xFFFFFFFF;
    QPointF center;
    std::vector<ARGB> surround;
};

struct GpGraphics {
    QPainter* painter = nullptr;
    std::unique_ptr<QPainter> own;
    QTransform base;  // the target's own mapping when the graphics was made
    QTransform world;
    std::optional<QPainterPath> clip;  // in base coordinates
    int smoothing = SmoothingModeDefault;
    int compositing = CompositingQualityDefault;
    TextRenderingHint textHint = TextRenderingHintSystemDefault;
    // The canvas lent out as the graphics' device context; while it is out the graphics
    // itself answers ObjectBusy, as drawing through both at once would interleave their state.
    std::unique_ptr<TCanvas> dc;
    bool Smooth() const {
        return smoothing == SmoothingModeAntiAlias || smoothing == SmoothingModeHighQuality;
    }
};

struct GpFontFamily {
    std::string name;
    std::string mapped;
    bool generic = false;
};

struct GpFont {
    QFont font;
    std::string family;
    float emSize = 0;
    float pixelSize = 0;
    int style = 0;
    Unit_ unit = UnitPoint;
};

struct GpStringFormat {
    int flags = 0;
    StringAlignment align = StringAlignmentNear;
    StringAlignment lineAlign = StringAlignmentNear;
    StringTrimming trimming = StringTrimmingCharacter;
    HotkeyPrefix prefix = HotkeyPrefixNone;
};

// Shared helpers.
inline int ARGBa(ARGB c) { return int(c >> 24); }
inline int ARGBr(ARGB c) { return int((c >> 16) & 0xFF); }
inline int ARGBg(ARGB c) { return int((c >> 8) & 0xFF); }
inline int ARGBb(ARGB c) { return int(c & 0xFF); }
QColor ToQColorARGB(ARGB c);
// The attributes' bitmap adjustments applied to an ARGB32-premultiplied image (the colour key
// makes pixels inside its range transparent, alpha not compared).
void ApplyImageAttributes(QImage& image, const GpImageAttributes& attr);
// One unpremultiplied colour through the adjustments; false when the colour key drops it.
bool AdjustColor(const GpColorAdjust& adjust, ARGB& color);
// The brush as the painter takes it, with the graphics' current mapping to the device.
QBrush MakeQBrush(const GpBrush& brush, const QTransform& worldToDevice);

// One drawing call: the graphics' clip, mapping and smoothing on the painter, all undone at the
// end of the scope.
class GpScope {
  public:
    GpScope(GpGraphics* g, bool shapes = true);
    ~GpScope();
    QPainter& P() { return *g_->painter; }

  private:
    GpGraphics* g_;
};
