#pragma once
// The GDI+ object layer every drawn control paints through: one class per object kind (graphics,
// pen, brushes, path, region, matrix, image, bitmap, image attributes, string format, font
// family, font), each owning one handle of the flat drawing layer, forwarding each operation to
// one flat function and remembering the last failing status. Nothing here throws: failures are
// answered as Status values and drawing goes on. Objects are made for one paint and freed at
// its end; only the three generic font families live until the program ends.

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

#include "platform/core/Types.h"
#include "platform/gdiplus/GdiPlusFlat.h"
#include "platform/ui/Classes.h"
#include "platform/ui/Graphics.h"

class TCanvas;

using TGPPointF = GpPointF;
using TGPPoint = GpPoint;
using TGPRectF = GpRectF;
using TGPRect = GpRect;
using PGPPointF = const GpPointF*;
using PGPPoint = const GpPoint*;

inline TGPPoint MakeGPPoint(int x, int y) { return {x, y}; }
inline TGPPointF MakeGPPointF(float x, float y) { return {x, y}; }
inline TGPRectF MakeGPRectF(float x, float y, float w, float h) { return {x, y, w, h}; }
inline TGPRect MakeGPRect(int x, int y, int w, int h) { return {x, y, w, h}; }

// The layer's own names of the image formats.
enum TGPImageFormat {
    ifUndefined,
    ifMemoryBMP,
    ifBMP,
    ifEMF,
    ifWMF,
    ifJPEG,
    ifPNG,
    ifGIF,
    ifTIFF,
    ifEXIF,
    ifIcon
};

// ---- Colours --------------------------------------------------------------------------------

// System colours resolve first; clNone is no colour and callers test for it before converting.
ARGB ColorToOpaqueARGB(TColor color);
ARGB ColorToAlphaARGB(uint8_t alpha, TColor color);
constexpr ARGB ComposeARGB(uint8_t a, uint8_t r, uint8_t g, uint8_t b) {
    return (ARGB(a) << 24) | (ARGB(r) << 16) | (ARGB(g) << 8) | ARGB(b);
}
constexpr ARGB ComposeOpaqueARGB(uint8_t r, uint8_t g, uint8_t b) {
    return ComposeARGB(255, r, g, b);
}
constexpr uint8_t ARGBAlpha(ARGB c) { return uint8_t(c >> 24); }
constexpr uint8_t ARGBRed(ARGB c) { return uint8_t(c >> 16); }
constexpr uint8_t ARGBGreen(ARGB c) { return uint8_t(c >> 8); }
constexpr uint8_t ARGBBlue(ARGB c) { return uint8_t(c); }

// ---- Base -----------------------------------------------------------------------------------

class TGdiplusBase : public TObject {
  public:
    TGdiplusBase() = default;
    TGdiplusBase(const TGdiplusBase&) = delete;
    TGdiplusBase& operator=(const TGdiplusBase&) = delete;
};

// Every object records a failing status; Ok leaves the record as it was.
class TGPStatusHolder : public TGdiplusBase {
  public:
    // Answers the recorded status and resets it to Ok.
    Status GetLastStatus();
    Status LastResult() const { return lastResult; }

  protected:
    Status SetStatus(Status status);
    // What a getter of the flat layer answers for native, fallback when it fails (the failure
    // is recorded).
    template <class T, class Native, class Handle>
    T Query(Status (*get)(Native, T*), Handle native, std::type_identity_t<T> fallback) {
        SetStatus(get(native, &fallback));
        return fallback;
    }
    Status lastResult = Ok;
};

class TGPMatrix;
class TGPRegion;
class TGPGraphicsPath;
class TGPImage;
class TGPImageAttributes;
class TGPFont;
class TGPFontFamily;
class TGPFontCollection;
class TGPStringFormat;

// ---- Brushes --------------------------------------------------------------------------------

class TGPBrush : public TGPStatusHolder {
  public:
    // An empty brush: no handle, NotImplemented recorded.
    TGPBrush();
    TGPBrush(GpBrush* nativeBrush, Status status);
    ~TGPBrush() override;
    TGPBrush* Clone() const;
    BrushType GetType();
    GpBrush* Native() const { return nativeBrush; }

  protected:
    friend class TGPPen;  // adopts the brush handle it hands out
    struct Empty {};
    explicit TGPBrush(Empty) {}
    void SetNativeBrush(GpBrush* brush) { nativeBrush = brush; }
    GpBrush* nativeBrush = nullptr;
};

class TGPSolidBrush : public TGPBrush {
  public:
    explicit TGPSolidBrush(ARGB color);
    TGPSolidBrush() : TGPBrush(Empty{}) {}
    Status GetColor(ARGB& color);
    Status SetColor(ARGB color);
};

class TGPHatchBrush : public TGPBrush {
  public:
    TGPHatchBrush(HatchStyle hatchStyle, ARGB foreColor, ARGB backColor = 0xFF000000);
    TGPHatchBrush() : TGPBrush(Empty{}) {}
    HatchStyle GetHatchStyle();
    Status GetForegroundColor(ARGB& color);
    Status GetBackgroundColor(ARGB& color);
};

class TGPTextureBrush : public TGPBrush {
  public:
    TGPTextureBrush(TGPImage* image, WrapMode wrapMode = WrapModeTile);
    TGPTextureBrush(TGPImage* image, WrapMode wrapMode, const TGPRectF& dstRect);
    TGPTextureBrush(TGPImage* image, WrapMode wrapMode, float dstX, float dstY, float dstWidth,
                    float dstHeight);
    TGPTextureBrush(TGPImage* image, WrapMode wrapMode, const TGPRect& dstRect);
    TGPTextureBrush(TGPImage* image, WrapMode wrapMode, int dstX, int dstY, int dstWidth,
                    int dstHeight);
    // With attributes the texture takes the image's adjusted colours and tiles.
    TGPTextureBrush(TGPImage* image, const TGPRectF& dstRect,
                    TGPImageAttributes* attributes = nullptr);
    TGPTextureBrush(TGPImage* image, const TGPRect& dstRect,
                    TGPImageAttributes* attributes = nullptr);
    TGPTextureBrush() : TGPBrush(Empty{}) {}
    Status ResetTransform();
    Status TranslateTransform(float dx, float dy, MatrixOrder order = MatrixOrderPrepend);
    Status ScaleTransform(float sx, float sy, MatrixOrder order = MatrixOrderPrepend);
    Status RotateTransform(float angle, MatrixOrder order = MatrixOrderPrepend);
    Status SetWrapMode(WrapMode wrapMode);
    WrapMode GetWrapMode();
    // A new image (the caller frees it) adopting the texture's image.
    TGPImage* GetImage();
};

class TGPLinearGradientBrush : public TGPBrush {
  public:
    TGPLinearGradientBrush(const TGPPointF& point1, const TGPPointF& point2, ARGB color1,
                           ARGB color2);
    TGPLinearGradientBrush(const TGPPoint& point1, const TGPPoint& point2, ARGB color1,
                           ARGB color2);
    TGPLinearGradientBrush(const TGPRectF& rect, ARGB color1, ARGB color2, LinearGradientMode mode);
    TGPLinearGradientBrush(const TGPRect& rect, ARGB color1, ARGB color2, LinearGradientMode mode);
    TGPLinearGradientBrush(const TGPRectF& rect, ARGB color1, ARGB color2, float angle,
                           bool isAngleScalable = false);
    TGPLinearGradientBrush(const TGPRect& rect, ARGB color1, ARGB color2, float angle,
                           bool isAngleScalable = false);
    TGPLinearGradientBrush() : TGPBrush(Empty{}) {}
    Status SetGammaCorrection(bool useGammaCorrection);
    // InvalidParameter without a call when count <= 0.
    Status SetInterpolationColors(const ARGB* presetColors, const float* blendPositions, int count);

  private:
    friend class TGPPen;
    struct NotImplementedTag {};
    explicit TGPLinearGradientBrush(NotImplementedTag) : TGPBrush() {}
};

class TGPPathGradientBrush : public TGPBrush {
  public:
    explicit TGPPathGradientBrush(TGPGraphicsPath* path);
    TGPPathGradientBrush() : TGPBrush(Empty{}) {}
    Status GetCenterColor(ARGB& color);
    Status SetCenterColor(ARGB color);
    int GetPointCount();
    Status GetCenterPoint(TGPPointF& point);
    Status GetCenterPoint(TGPPoint& point);
    Status SetCenterPoint(const TGPPointF& point);
    Status SetCenterPoint(const TGPPoint& point);
    Status SetWrapMode(WrapMode wrapMode);
    Status SetGammaCorrection(bool useGammaCorrection);
    // Positions from the outline (0) to the centre (1). InvalidParameter without a call for
    // count <= 0 or no colours.
    Status SetInterpolationColors(const ARGB* presetColors, const float* blendPositions, int count);
    // count: room in colors; set to the number delivered.
    Status GetSurroundColors(ARGB* colors, int& count);
    // count: colours given; set to the number taken.
    Status SetSurroundColors(const ARGB* colors, int& count);
};

// ---- Pens -----------------------------------------------------------------------------------

class TGPPen : public TGPStatusHolder {
  public:
    TGPPen(ARGB color, float width = 1.0f);
    TGPPen(TGPBrush* brush, float width = 1.0f);
    ~TGPPen() override;
    Status SetBrush(TGPBrush* brush);
    // A new brush of the pen's kind (the caller frees it); nullptr for an unknown kind.
    TGPBrush* GetBrush();
    BrushType GetPenType();
    DashStyle GetDashStyle();
    Status SetDashStyle(DashStyle dashStyle);
    Status SetEndCap(LineCap endCap);
    Status SetWidth(float width);
    float GetWidth();
    GpPen* Native() const { return nativePen; }

  private:
    GpPen* nativePen = nullptr;
};

// ---- Paths and regions ----------------------------------------------------------------------

class TGPGraphicsPath : public TGPStatusHolder {
  public:
    explicit TGPGraphicsPath(FillMode fillMode = FillModeAlternate);
    // Adopts a handle, with status Ok.
    explicit TGPGraphicsPath(GpPath* nativePath);
    ~TGPGraphicsPath() override;
    TGPGraphicsPath* Clone();
    Status Reset();
    Status SetFillMode(FillMode fillMode);
    FillMode GetFillMode();
    int GetPointCount();
    Status StartFigure();
    Status CloseFigure();
    Status AddLine(const TGPPointF& pt1, const TGPPointF& pt2);
    Status AddLine(float x1, float y1, float x2, float y2);
    Status AddLines(PGPPointF points, int count);
    Status AddLines(PGPPoint points, int count);
    Status AddRectangle(const TGPRectF& rect);
    Status AddRectangle(const TGPRect& rect);
    // Degrees, clockwise (y down); a zero-sized arc adds nothing and records its failure.
    Status AddArc(const TGPRectF& rect, float startAngle, float sweepAngle);
    Status AddArc(float x, float y, float width, float height, float startAngle, float sweepAngle);
    Status AddEllipse(const TGPRectF& rect);
    Status AddEllipse(float x, float y, float width, float height);
    Status AddPie(float x, float y, float width, float height, float startAngle, float sweepAngle);
    Status AddPolygon(PGPPointF points, int count);
    Status AddPolygon(PGPPoint points, int count);
    Status AddCurve(PGPPointF points, int count);
    Status AddCurve(PGPPoint points, int count);
    Status AddCurve(PGPPoint points, int count, float tension);
    Status AddBezier(const TGPPointF& pt1, const TGPPointF& pt2, const TGPPointF& pt3,
                     const TGPPointF& pt4);
    Status AddBezier(const TGPPoint& pt1, const TGPPoint& pt2, const TGPPoint& pt3,
                     const TGPPoint& pt4);
    Status AddBezier(float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                     float y4);
    Status AddString(const std::u16string& text, int length, const TGPFontFamily* family, int style,
                     float emSize, const TGPRectF& layoutRect, const TGPStringFormat* format);
    Status GetBounds(TGPRectF& bounds);
    bool IsVisible(float x, float y);
    GpPath* Native() const { return nativePath; }

  private:
    GpPath* nativePath = nullptr;
};

class TGPRegion : public TGPStatusHolder {
  public:
    TGPRegion();  // infinite
    explicit TGPRegion(const TGPRectF& rect);
    explicit TGPRegion(const TGPRect& rect);
    explicit TGPRegion(TGPGraphicsPath* path);
    ~TGPRegion() override;
    TGPRegion* Clone();
    Status Intersect(const TGPRectF& rect);
    Status Intersect(TGPGraphicsPath* path);
    Status Exclude(const TGPRectF& rect);
    Status Exclude(TGPGraphicsPath* path);
    Status Union(TGPRegion* region);
    Status Union(const TGPRectF& rect);
    bool IsVisible(float x, float y);
    GpRegion* Native() const { return nativeRegion; }

  private:
    TGPRegion(GpRegion* native, Status status) : nativeRegion(native) { lastResult = status; }
    GpRegion* nativeRegion = nullptr;
};

// ---- Matrices -------------------------------------------------------------------------------

class TGPMatrix : public TGPStatusHolder {
  public:
    TGPMatrix();
    TGPMatrix(float m11, float m12, float m21, float m22, float dx, float dy);
    TGPMatrix(const TGPRectF& rect, const TGPPointF* dstplg);
    TGPMatrix(const TGPRect& rect, const TGPPoint* dstplg);
    explicit TGPMatrix(GpMatrix* native);  // adopts, status Ok
    ~TGPMatrix() override;
    // nullptr when the matrix holds a failure.
    TGPMatrix* Clone();
    Status GetElements(float* m6);
    Status SetElements(float m11, float m12, float m21, float m22, float dx, float dy);
    Status Reset();
    float OffsetX();
    float OffsetY();
    Status Multiply(TGPMatrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status Translate(float offsetX, float offsetY, MatrixOrder order = MatrixOrderPrepend);
    Status Scale(float scaleX, float scaleY, MatrixOrder order = MatrixOrderPrepend);
    Status Rotate(float angle, MatrixOrder order = MatrixOrderPrepend);
    Status RotateAt(float angle, const TGPPointF& center, MatrixOrder order = MatrixOrderPrepend);
    Status Shear(float shearX, float shearY, MatrixOrder order = MatrixOrderPrepend);
    Status Invert();
    Status TransformPoints(TGPPointF* points, int count = 1);
    Status TransformPoints(TGPPoint* points, int count = 1);
    Status TransformVectors(TGPPointF* points, int count = 1);
    Status TransformVectors(TGPPoint* points, int count = 1);
    bool IsInvertible();
    bool IsIdentity();
    GpMatrix* Native() const { return nativeMatrix; }

  private:
    GpMatrix* nativeMatrix = nullptr;
};

// ---- Images ---------------------------------------------------------------------------------

class TGPImage : public TGPStatusHolder {
  public:
    // Decodes the bytes of an image file (PNG, BMP, JPEG); other bytes leave a null handle
    // and UnknownImageFormat.
    explicit TGPImage(std::span<const uint8_t> bytes);
    explicit TGPImage(const std::string& fileName);
    TGPImage(GpImage* nativeImage, Status status);  // adopts
    ~TGPImage() override;
    TGPImage* Clone();
    TGPImageFormat GetFormat();
    PixelFormat GetPixelFormat();
    int GetPixelDepth();
    bool HasPalette();
    bool HasAlphaChannel();
    // 0 when the call fails.
    uint32_t GetWidth();
    uint32_t GetHeight();
    uint32_t Width() { return GetWidth(); }
    uint32_t Height() { return GetHeight(); }
    TGPImage* GetThumbnailImage(uint32_t thumbWidth, uint32_t thumbHeight);
    Status RotateFlip(RotateFlipType type);
    // Encoders are named by class identifier (EncoderClsidBMP, ...JPEG, ...PNG); the stream
    // form appends the file's bytes. GIF and TIFF have no encoder here: UnknownImageFormat.
    Status Save(const std::string& fileName, const GpGuid& clsidEncoder,
                const EncoderParameters* encoderParams = nullptr);
    Status Save(std::vector<uint8_t>& stream, const GpGuid& clsidEncoder,
                const EncoderParameters* encoderParams = nullptr);
    // No encoder here keeps several frames: NotImplemented (InvalidParameter for no image).
    Status SaveAdd(const EncoderParameters* encoderParams);
    Status SaveAdd(TGPImage* newImage, const EncoderParameters* encoderParams);
    GpImage* Native() const { return nativeImage; }

  protected:
    TGPImage() = default;
    GpImage* nativeImage = nullptr;
};

class TGPBitmap : public TGPImage {
  public:
    explicit TGPBitmap(std::span<const uint8_t> bytes);
    TGPBitmap(int width, int height, PixelFormat format = PixelFormat32bppARGB);
    explicit TGPBitmap(GpBitmap* nativeBitmap);  // adopts, status Ok
    static TGPBitmap* FromBytes(std::span<const uint8_t> bytes) { return new TGPBitmap(bytes); }
    Status GetPixel(int x, int y, ARGB& color);
    Status SetPixel(int x, int y, ARGB color);
    // A new platform bitmap of the picture over colorBackground; the caller owns it.
    Status GetHBITMAP(ARGB colorBackground, TBitmap*& hbmReturn);
};

class TGPImageAttributes : public TGPStatusHolder {
  public:
    TGPImageAttributes();
    TGPImageAttributes(GpImageAttributes* native, Status status);  // adopts
    ~TGPImageAttributes() override;
    TGPImageAttributes* Clone();
    Status SetToIdentity(ColorAdjustType type = ColorAdjustTypeDefault);
    Status Reset(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetColorMatrix(const ColorMatrix& colorMatrix,
                          ColorMatrixFlags mode = ColorMatrixFlagsDefault,
                          ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearColorMatrix(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetColorMatrices(const ColorMatrix& colorMatrix, const ColorMatrix& grayMatrix,
                            ColorMatrixFlags mode = ColorMatrixFlagsDefault,
                            ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearColorMatrices(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetThreshold(float threshold, ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearThreshold(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetGamma(float gamma, ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearGamma(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetNoOp(ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearNoOp(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetColorKey(ARGB colorLow, ARGB colorHigh,
                       ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearColorKey(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetOutputChannel(ColorChannelFlags channelFlags,
                            ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearOutputChannel(ColorAdjustType type = ColorAdjustTypeDefault);
    // Colour profiles have no counterpart here: NotImplemented.
    Status SetOutputChannelColorProfile(const std::string& colorProfileFilename,
                                        ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearOutputChannelColorProfile(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetRemapTable(uint32_t mapSize, const ColorMap* map,
                         ColorAdjustType type = ColorAdjustTypeDefault);
    Status ClearRemapTable(ColorAdjustType type = ColorAdjustTypeDefault);
    Status SetBrushRemapTable(uint32_t mapSize, const ColorMap* map);
    Status ClearBrushRemapTable();
    Status SetWrapMode(WrapMode wrap, ARGB color = 0xFF000000, bool clamp = false);
    Status GetAdjustedPalette(ColorPalette* colorPalette, ColorAdjustType colorAdjustType);
    GpImageAttributes* Native() const { return nativeImageAttr; }

  private:
    GpImageAttributes* nativeImageAttr = nullptr;
};

// ---- Text objects ---------------------------------------------------------------------------

class TGPStringFormat : public TGPStatusHolder {
  public:
    explicit TGPStringFormat(int formatFlags = 0, uint16_t language = 0);
    explicit TGPStringFormat(const TGPStringFormat* format);  // clone; nullptr: null handle
    TGPStringFormat(GpStringFormat* clonedStringFormat, Status status);
    ~TGPStringFormat() override;
    Status SetAlignment(StringAlignment align);
    StringAlignment GetAlignment();
    Status SetLineAlignment(StringAlignment align);
    StringAlignment GetLineAlignment();
    Status SetFormatFlags(int flags);
    int GetFormatFlags();
    Status SetTrimming(StringTrimming trimming);
    StringTrimming GetTrimming();
    Status SetHotkeyPrefix(HotkeyPrefix prefix);
    HotkeyPrefix GetHotkeyPrefix();
    GpStringFormat* Native() const { return nativeFormat; }

  private:
    GpStringFormat* nativeFormat = nullptr;
};

class TGPFontCollection : public TGdiplusBase {
  public:
    TGPFontCollection() = default;
};

class TGPFontFamily : public TGPStatusHolder {
  public:
    TGPFontFamily() = default;  // empty
    TGPFontFamily(const std::string& name, const TGPFontCollection* fontCollection = nullptr);
    TGPFontFamily(GpFontFamily* nativeOrig, Status status);
    ~TGPFontFamily() override;
    // One cached family each, alive until the program ends; never free them.
    static TGPFontFamily* GenericSansSerif();
    static TGPFontFamily* GenericSerif();
    static TGPFontFamily* GenericMonospace();
    std::string GetFamilyName();
    bool IsAvailable() const { return nativeFamily != nullptr; }
    GpFontFamily* Native() const { return nativeFamily; }

  private:
    GpFontFamily* nativeFamily = nullptr;
};

class TGPFont : public TGPStatusHolder {
  public:
    TGPFont(const TGPFontFamily* family, float emSize, int style = FontStyleRegular,
            Unit_ unit = UnitPoint);
    // A family missing here falls back to the generic sans family; the status records the
    // outcome of the font actually made.
    TGPFont(const std::string& familyName, float emSize, TFontStyles style = 0,
            Unit_ unit = UnitPoint, const TGPFontCollection* fontCollection = nullptr);
    TGPFont(GpFont* font, Status status);
    ~TGPFont() override;
    float GetSize();
    int GetStyle();
    float GetHeight();
    GpFont* Native() const { return nativeFont; }

  private:
    GpFont* nativeFont = nullptr;
};

// ---- Graphics -------------------------------------------------------------------------------

class TGPGraphics : public TGPStatusHolder {
  public:
    // Draws through a canvas (a control's during its paint, or a bitmap's).
    explicit TGPGraphics(TCanvas* canvas);
    // Draws on an image; a null image gives a null handle.
    explicit TGPGraphics(TGPImage* image);
    static TGPGraphics* FromImage(TGPImage* image) { return new TGPGraphics(image); }
    ~TGPGraphics() override;

    Status Flush(FlushIntention intention = FlushIntentionFlush);
    Status Clear(ARGB color);
    Status SetTransform(TGPMatrix* matrix);
    Status ResetTransform();
    Status SetSmoothingMode(int smoothingMode);
    // -1 when the call fails.
    int GetSmoothingMode();
    Status SetCompositingQuality(int quality);
    int GetCompositingQuality();
    Status SetTextRenderingHint(TextRenderingHint newMode);
    TextRenderingHint GetTextRenderingHint();

    Status DrawLine(const TGPPen* pen, float x1, float y1, float x2, float y2);
    Status DrawLine(const TGPPen* pen, const TGPPointF& pt1, const TGPPointF& pt2);
    Status DrawLines(const TGPPen* pen, PGPPointF points, int count);
    Status DrawLines(const TGPPen* pen, PGPPoint points, int count);
    Status DrawArc(const TGPPen* pen, float x, float y, float width, float height, float startAngle,
                   float sweepAngle);
    Status DrawArc(const TGPPen* pen, const TGPRectF& rect, float startAngle, float sweepAngle);
    Status DrawRectangle(const TGPPen* pen, const TGPRectF& rect);
    Status DrawRectangle(const TGPPen* pen, float x, float y, float width, float height);
    Status DrawEllipse(const TGPPen* pen, const TGPRectF& rect);
    Status DrawEllipse(const TGPPen* pen, float x, float y, float width, float height);
    Status DrawEllipse(const TGPPen* pen, int x, int y, int width, int height);
    Status DrawPolygon(const TGPPen* pen, PGPPointF points, int count);
    Status DrawPath(const TGPPen* pen, const TGPGraphicsPath* path);
    Status FillRectangle(const TGPBrush* brush, const TGPRectF& rect);
    Status FillRectangle(const TGPBrush* brush, float x, float y, float width, float height);
    Status FillEllipse(const TGPBrush* brush, const TGPRectF& rect);
    Status FillEllipse(const TGPBrush* brush, float x, float y, float width, float height);
    Status FillEllipse(const TGPBrush* brush, const TGPRect& rect);
    Status FillEllipse(const TGPBrush* brush, int x, int y, int width, int height);
    Status FillPolygon(const TGPBrush* brush, PGPPointF points, int count,
                       FillMode fillMode = FillModeAlternate);
    Status FillPolygon(const TGPBrush* brush, PGPPoint points, int count,
                       FillMode fillMode = FillModeAlternate);
    Status FillPath(const TGPBrush* brush, const TGPGraphicsPath* path);
    Status FillRegion(const TGPBrush* brush, const TGPRegion* region);

    Status DrawImage(TGPImage* image, int x, int y);
    Status DrawImage(TGPImage* image, float x, float y, float width, float height);
    Status DrawImage(TGPImage* image, const TGPRectF& rect);
    Status DrawImageRect(TGPImage* image, int x, int y, int width, int height);
    // Each coordinate rounded to the nearest integer (halves to even) first.
    Status DrawImageRect(TGPImage* image, const TGPRectF& rect);
    Status DrawImage(TGPImage* image, const TGPRectF& destRect, float srcx, float srcy,
                     float srcwidth, float srcheight, Unit_ srcUnit,
                     const TGPImageAttributes* imageAttributes = nullptr);

    Status SetClip(const TGPRegion* region, CombineMode combineMode = CombineModeReplace);
    Status SetClip(const TGPGraphicsPath* path, CombineMode combineMode = CombineModeReplace);
    Status SetClip(const TGPRectF& rect, CombineMode combineMode = CombineModeReplace);
    Status ExcludeClip(const TGPRectF& rect);
    Status ExcludeClip(const TGPRegion* region);
    Status ResetClip();

    // The device context is a canvas drawing where the graphics draws, in the target's own
    // coordinates and clip; until it is released the graphics' own calls answer ObjectBusy.
    Status GetHDC(TCanvas*& hdc);
    Status ReleaseHDC(TCanvas* hdc);

    // ---- Text ----
    // length: UTF-16 units of text to use; -1 (or more than the text has) takes it whole.
    Status MeasureString(const std::u16string& text, int length, const TGPFont* font,
                         const TGPRectF& layoutRect, const TGPStringFormat* stringFormat,
                         TGPRectF& boundingBox, int* codepointsFitted = nullptr,
                         int* linesFilled = nullptr);
    Status MeasureString(const std::u16string& text, int length, const TGPFont* font,
                         const TGPPointF& origin, const TGPStringFormat* stringFormat,
                         TGPRectF& boundingBox);
    Status MeasureString(const std::u16string& text, int length, const TGPFont* font,
                         const TGPRectF& layoutRect, TGPRectF& boundingBox);
    Status DrawString(const std::u16string& text, int length, const TGPFont* font,
                      const TGPRectF& layoutRect, const TGPStringFormat* stringFormat,
                      const TGPBrush* brush);
    Status DrawString(const std::u16string& text, int length, const TGPFont* font,
                      const TGPPointF& origin, const TGPStringFormat* stringFormat,
                      const TGPBrush* brush);
    Status DrawString(const std::u16string& text, int length, const TGPFont* font,
                      const TGPPointF& origin, const TGPBrush* brush);
    // The same for UTF-8 text, the program's own strings; lengths count UTF-16 units of it.
    Status MeasureString(const std::string& text, int length, const TGPFont* font,
                         const TGPRectF& layoutRect, const TGPStringFormat* stringFormat,
                         TGPRectF& boundingBox);
    Status DrawString(const std::string& text, int length, const TGPFont* font,
                      const TGPRectF& layoutRect, const TGPStringFormat* stringFormat,
                      const TGPBrush* brush);
    Status DrawString(const std::string& text, int length, const TGPFont* font,
                      const TGPPointF& origin, const TGPStringFormat* stringFormat,
                      const TGPBrush* brush);

    // A font made from a framework font (the caller frees it): a family the system lacks
    // becomes "Arial" (itself mapped through the font table); strike-out is not carried over.
    TGPFont* MakeFont(const TFont& font);
    int TextWidth(const std::string& text, const TFont& font);
    int TextHeight(const std::string& text, const TFont& font);
    // Draws (or, with DT_CALCRECT in style, only measures) text at rect's top-left, on
    // bkColor unless it is clNone; answers the height. Measuring sets rect to the text's box.
    int DrawText(const std::string& text, int len, TRect& rect, const TFont& font, unsigned style,
                 TColor bkColor);

    GpGraphics* Native() const { return nativeGraphics; }

  private:
    GpGraphics* nativeGraphics = nullptr;
};

// Start-up and shutdown of the layer, once each per run. Start-up switches the program's own
// menu animation off and shutdown puts back what it found; nothing outside the program is
// touched (the desktop's setting stays as the user set it). There is no OLE to start, and no
// theme library is bound, since nothing in the program calls through one.
void GdiplusLayerStartup();
void GdiplusLayerShutdown();
