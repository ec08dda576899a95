/*
 * Wraps a handle-based 2D drawing library in owning classes: brushes, pens, paths, regions,
 * matrices, images, image attributes and a drawing surface, plus colour conversion and a
 * start/stop pair for the drawing layer. Each wrapper holds one native handle. It creates the
 * handle in its constructor or adopts a given one, frees it in its destructor, and forwards each
 * method to one native call. Most method results pass through TGPStatusHolder::SetStatus, which
 * keeps only failures in lastResult until GetLastStatus reads and clears it, so a caller can run
 * several calls and check once. Methods that take other wrappers unwrap them to native handles,
 * turning a null wrapper into a null handle. Integer-geometry overloads convert to the float forms
 * before forwarding.
 */
#include "controls/gdiplus/AdvGDIP.h"

#include <cmath>

#include "platform/ui/UIEffects.h"

// ---- Colours --------------------------------------------------------------------------------

ARGB ColorToAlphaARGB(uint8_t alpha, TColor color) {
    // ColorToRGB turns the colour into plain RGB bytes before they are split. The lowest byte is
    // passed right after alpha, then the middle byte, then the high one, so 0x00336699 goes out as
    // 0x99, 0x66, 0x33.
    const TColor c = ColorToRGB(color);
    return ComposeARGB(alpha, uint8_t(c & 0xFF), uint8_t((c >> 8) & 0xFF),
                       uint8_t((c >> 16) & 0xFF));
}

// Alpha 255 makes the result fully opaque; the byte split is the one in ColorToAlphaARGB.
ARGB ColorToOpaqueARGB(TColor color) { return ColorToAlphaARGB(255, color); }

namespace {
// The program's menu animation as it was when the layer started.
bool menuAnimationSaved = false;
// Guards both functions. Without it, a second startup would start the library again and overwrite
// menuAnimationSaved with the already switched-off value, losing the setting that shutdown must
// put back.
bool started = false;
}  // namespace

void GdiplusLayerStartup() {
    if (started) return;
    started = true;
    GdiplusStartup();
    // Menus open without animation while the controls run; only this program's switch moves.
    menuAnimationSaved = UIEffectEnabled(TUIEffect::AnimateMenu);
    // The value is read before it is written, so shutdown can restore whatever was in place, even
    // if animation was already off.
    SetUIEffectEnabled(TUIEffect::AnimateMenu, false);
}

void GdiplusLayerShutdown() {
    // Without a prior startup this returns at once. Shutdown therefore never writes the default
    // false of menuAnimationSaved into the program's setting, and never stops a library this layer
    // did not start.
    if (!started) return;
    started = false;
    // The menu setting is restored before the library is stopped, the reverse of the startup
    // order.
    SetUIEffectEnabled(TUIEffect::AnimateMenu, menuAnimationSaved);
    GdiplusShutdown();
}

// ---- Status ---------------------------------------------------------------------------------

Status TGPStatusHolder::SetStatus(Status status) {
    // Ok never overwrites a recorded failure. After calls returning Ok, then a failure, then Ok,
    // lastResult still holds that failure, while each call's own status is returned unchanged.
    if (status != Ok) lastResult = status;
    return status;
}

Status TGPStatusHolder::GetLastStatus() {
    // Reading clears the value: a second call right after returns Ok unless another failure was
    // recorded in between.
    const Status s = lastResult;
    lastResult = Ok;
    return s;
}

// ---- Brushes --------------------------------------------------------------------------------

TGPBrush::TGPBrush() { lastResult = NotImplemented; }
// Takes ownership of nativeBrush, which the destructor below deletes. The status goes straight
// into lastResult rather than through SetStatus, so an Ok is stored too.
TGPBrush::TGPBrush(GpBrush* nativeBrush, Status status) : nativeBrush(nativeBrush) {
    lastResult = status;
}
TGPBrush::~TGPBrush() { GdipDeleteBrush(nativeBrush); }

// Returns a new wrapper even when cloning fails, with the failure as its status and a null handle
// if the native call wrote none. The caller owns the result and must delete it.
TGPBrush* TGPBrush::Clone() const {
    GpBrush* clone = nullptr;
    Status s = GdipCloneBrush(nativeBrush, &clone);
    return new TGPBrush(clone, s);
}

// The third Query argument is BrushType(-1), a value outside the cases that TGPPen::GetBrush
// switches on.
BrushType TGPBrush::GetType() { return Query(GdipGetBrushType, nativeBrush, BrushType(-1)); }

// Pattern shared by the brush constructors below: the base is built with the Empty{} tag, the
// native create call fills b and its status goes into lastResult, then SetNativeBrush installs b
// for the destructor to delete.
TGPSolidBrush::TGPSolidBrush(ARGB color) : TGPBrush(Empty{}) {
    GpBrush* b = nullptr;
    lastResult = GdipCreateSolidFill(color, &b);
    SetNativeBrush(b);
}
// The colour getters and setters return the native status through SetStatus, so a failure is both
// returned and kept for GetLastStatus.
Status TGPSolidBrush::GetColor(ARGB& color) {
    return SetStatus(GdipGetSolidFillColor(nativeBrush, &color));
}
Status TGPSolidBrush::SetColor(ARGB color) {
    return SetStatus(GdipSetSolidFillColor(nativeBrush, color));
}

TGPHatchBrush::TGPHatchBrush(HatchStyle hatchStyle, ARGB foreColor, ARGB backColor)
    : TGPBrush(Empty{}) {
    GpBrush* b = nullptr;
    lastResult = GdipCreateHatchBrush(hatchStyle, foreColor, backColor, &b);
    SetNativeBrush(b);
}
HatchStyle TGPHatchBrush::GetHatchStyle() {
    return Query(GdipGetHatchStyle, nativeBrush, HatchStyleHorizontal);
}
Status TGPHatchBrush::GetForegroundColor(ARGB& color) {
    return SetStatus(GdipGetHatchForegroundColor(nativeBrush, &color));
}
Status TGPHatchBrush::GetBackgroundColor(ARGB& color) {
    return SetStatus(GdipGetHatchBackgroundColor(nativeBrush, &color));
}

namespace {
// Lets a null TGPImage reach the native call as a null handle instead of being dereferenced. The
// texture constructors and DrawImage then report whatever status the native call gives for a
// missing image.
GpImage* NativeOf(const TGPImage* image) { return image ? image->Native() : nullptr; }
}  // namespace

TGPTextureBrush::TGPTextureBrush(TGPImage* image, WrapMode wrapMode) : TGPBrush(Empty{}) {
    GpBrush* b = nullptr;
    lastResult = GdipCreateTexture(NativeOf(image), wrapMode, nullptr, nullptr, &b);
    SetNativeBrush(b);
}
TGPTextureBrush::TGPTextureBrush(TGPImage* image, WrapMode wrapMode, const TGPRectF& dstRect)
    : TGPBrush(Empty{}) {
    GpBrush* b = nullptr;
    lastResult = GdipCreateTexture(NativeOf(image), wrapMode, &dstRect, nullptr, &b);
    SetNativeBrush(b);
}
// The float and integer overloads funnel into the TGPRectF constructor. Four floats become a
// TGPRectF, and four ints become a TGPRect that the TGPRect overload converts field by field.
TGPTextureBrush::TGPTextureBrush(TGPImage* image, WrapMode wrapMode, float dstX, float dstY,
                                 float dstWidth, float dstHeight)
    : TGPTextureBrush(image, wrapMode, TGPRectF{dstX, dstY, dstWidth, dstHeight}) {}
TGPTextureBrush::TGPTextureBrush(TGPImage* image, WrapMode wrapMode, const TGPRect& dstRect)
    : TGPTextureBrush(image, wrapMode,
                      TGPRectF{float(dstRect.X), float(dstRect.Y), float(dstRect.Width),
                               float(dstRect.Height)}) {}
TGPTextureBrush::TGPTextureBrush(TGPImage* image, WrapMode wrapMode, int dstX, int dstY,
                                 int dstWidth, int dstHeight)
    : TGPTextureBrush(image, wrapMode, TGPRect{dstX, dstY, dstWidth, dstHeight}) {}
// This form fixes the wrap mode at WrapModeTile and unwraps the optional attributes, passing a
// null handle when none are given.
TGPTextureBrush::TGPTextureBrush(TGPImage* image, const TGPRectF& dstRect,
                                 TGPImageAttributes* attributes)
    : TGPBrush(Empty{}) {
    GpBrush* b = nullptr;
    lastResult = GdipCreateTexture(NativeOf(image), WrapModeTile, &dstRect,
                                   attributes ? attributes->Native() : nullptr, &b);
    SetNativeBrush(b);
}
TGPTextureBrush::TGPTextureBrush(TGPImage* image, const TGPRect& dstRect,
                                 TGPImageAttributes* attributes)
    : TGPTextureBrush(
          image,
          TGPRectF{float(dstRect.X), float(dstRect.Y), float(dstRect.Width), float(dstRect.Height)},
          attributes) {}
Status TGPTextureBrush::ResetTransform() {
    return SetStatus(GdipResetTextureTransform(nativeBrush));
}
// The MatrixOrder argument picks whether the translation comes before or after the texture's
// existing transform; ScaleTransform and RotateTransform take it the same way.
Status TGPTextureBrush::TranslateTransform(float dx, float dy, MatrixOrder order) {
    return SetStatus(GdipTranslateTextureTransform(nativeBrush, dx, dy, order));
}
Status TGPTextureBrush::ScaleTransform(float sx, float sy, MatrixOrder order) {
    return SetStatus(GdipScaleTextureTransform(nativeBrush, sx, sy, order));
}
Status TGPTextureBrush::RotateTransform(float angle, MatrixOrder order) {
    return SetStatus(GdipRotateTextureTransform(nativeBrush, angle, order));
}
Status TGPTextureBrush::SetWrapMode(WrapMode wrapMode) {
    return SetStatus(GdipSetTextureWrapMode(nativeBrush, wrapMode));
}
WrapMode TGPTextureBrush::GetWrapMode() {
    return Query(GdipGetTextureWrapMode, nativeBrush, WrapModeTile);
}
// Always allocates a wrapper, carrying this object's current lastResult as its status, even when
// the fetch fails. The caller owns the returned wrapper.
TGPImage* TGPTextureBrush::GetImage() {
    GpImage* img = nullptr;
    SetStatus(GdipGetTextureImage(nativeBrush, &img));
    return new TGPImage(img, lastResult);
}

namespace {
// Shared field-by-field float conversion for the TGPRect overloads of brushes, paths, regions,
// matrices and graphics. It is exact for integers up to 16,777,216 in magnitude.
TGPRectF ToF(const TGPRect& r) { return {float(r.X), float(r.Y), float(r.Width), float(r.Height)}; }
}  // namespace

TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPPointF& point1, const TGPPointF& point2,
                                               ARGB color1, ARGB color2)
    : TGPBrush(Empty{}) {
    GpBrush* b = nullptr;
    // Two-point gradients always start with WrapModeTile; none of these constructors takes a wrap
    // mode.
    lastResult = GdipCreateLineBrush(&point1, &point2, color1, color2, WrapModeTile, &b);
    SetNativeBrush(b);
}
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPPoint& point1, const TGPPoint& point2,
                                               ARGB color1, ARGB color2)
    : TGPLinearGradientBrush(TGPPointF{float(point1.X), float(point1.Y)},
                             TGPPointF{float(point2.X), float(point2.Y)}, color1, color2) {}
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRectF& rect, ARGB color1, ARGB color2,
                                               LinearGradientMode mode)
    : TGPBrush(Empty{}) {
    GpBrush* b = nullptr;
    lastResult = GdipCreateLineBrushFromRect(&rect, color1, color2, mode, WrapModeTile, &b);
    SetNativeBrush(b);
}
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRect& rect, ARGB color1, ARGB color2,
                                               LinearGradientMode mode)
    : TGPLinearGradientBrush(ToF(rect), color1, color2, mode) {}
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRectF& rect, ARGB color1, ARGB color2,
                                               float angle, bool isAngleScalable)
    : TGPBrush(Empty{}) {
    GpBrush* b = nullptr;
    lastResult = GdipCreateLineBrushFromRectWithAngle(&rect, color1, color2, angle, isAngleScalable,
                                                      WrapModeTile, &b);
    SetNativeBrush(b);
}
TGPLinearGradientBrush::TGPLinearGradientBrush(const TGPRect& rect, ARGB color1, ARGB color2,
                                               float angle, bool isAngleScalable)
    : TGPLinearGradientBrush(ToF(rect), color1, color2, angle, isAngleScalable) {}
Status TGPLinearGradientBrush::SetGammaCorrection(bool useGammaCorrection) {
    return SetStatus(GdipSetLineGammaCorrection(nativeBrush, useGammaCorrection));
}
// count must be at least 1. Zero or a negative count records InvalidParameter without calling the
// native function. The two arrays are not checked here.
Status TGPLinearGradientBrush::SetInterpolationColors(const ARGB* presetColors,
                                                      const float* blendPositions, int count) {
    if (count <= 0) return SetStatus(InvalidParameter);
    return SetStatus(GdipSetLinePresetBlend(nativeBrush, presetColors, blendPositions, count));
}

// A null path reaches the native create call as a null handle.
TGPPathGradientBrush::TGPPathGradientBrush(TGPGraphicsPath* path) : TGPBrush(Empty{}) {
    GpBrush* b = nullptr;
    lastResult = GdipCreatePathGradientFromPath(path ? path->Native() : nullptr, &b);
    SetNativeBrush(b);
}
Status TGPPathGradientBrush::GetCenterColor(ARGB& color) {
    SetStatus(GdipGetPathGradientCenterColor(nativeBrush, &color));
    return lastResult;
}
Status TGPPathGradientBrush::SetCenterColor(ARGB color) {
    SetStatus(GdipSetPathGradientCenterColor(nativeBrush, color));
    return lastResult;
}
// 0 is the value handed to Query here, and SetSurroundColors treats a point count of 0 or less as
// unusable.
int TGPPathGradientBrush::GetPointCount() {
    return Query(GdipGetPathGradientPointCount, nativeBrush, 0);
}
Status TGPPathGradientBrush::GetCenterPoint(TGPPointF& point) {
    return SetStatus(GdipGetPathGradientCenterPoint(nativeBrush, &point));
}
// The integer form reads the float centre and rounds each coordinate with lround, halves away from
// zero, so 2.5 becomes 3 and -2.5 becomes -3.
Status TGPPathGradientBrush::GetCenterPoint(TGPPoint& point) {
    TGPPointF p;
    Status s = SetStatus(GdipGetPathGradientCenterPoint(nativeBrush, &p));
    point = {int(std::lround(p.X)), int(std::lround(p.Y))};
    return s;
}
Status TGPPathGradientBrush::SetCenterPoint(const TGPPointF& point) {
    return SetStatus(GdipSetPathGradientCenterPoint(nativeBrush, &point));
}
// The integer centre is widened to float exactly before forwarding.
Status TGPPathGradientBrush::SetCenterPoint(const TGPPoint& point) {
    const TGPPointF p{float(point.X), float(point.Y)};
    return SetStatus(GdipSetPathGradientCenterPoint(nativeBrush, &p));
}
Status TGPPathGradientBrush::SetWrapMode(WrapMode wrapMode) {
    return SetStatus(GdipSetPathGradientWrapMode(nativeBrush, wrapMode));
}
Status TGPPathGradientBrush::SetGammaCorrection(bool useGammaCorrection) {
    return SetStatus(GdipSetPathGradientGammaCorrection(nativeBrush, useGammaCorrection));
}
Status TGPPathGradientBrush::SetInterpolationColors(const ARGB* presetColors,
                                                    const float* blendPositions, int count) {
    // Unlike the linear gradient version, a null colour array is also rejected before the native
    // call; blendPositions is not checked.
    if (count <= 0 || !presetColors) return SetStatus(InvalidParameter);
    return SetStatus(
        GdipSetPathGradientPresetBlend(nativeBrush, presetColors, blendPositions, count));
}
// Makes two native calls: first the stored surround colour count, then the colours. The caller's
// count is the buffer capacity. For example, count 4 with 6 stored colours, or any count with 0
// stored, records InsufficientBuffer and leaves count at 4. On success count becomes the number
// the native call reported.
Status TGPPathGradientBrush::GetSurroundColors(ARGB* colors, int& count) {
    if (!colors) return SetStatus(InvalidParameter);
    int have = 0;
    SetStatus(GdipGetPathGradientSurroundColorCount(nativeBrush, &have));
    if (lastResult != Ok) return lastResult;
    if (count < have || have <= 0) return SetStatus(InsufficientBuffer);
    int n = count;
    Status s = SetStatus(GdipGetPathGradientSurroundColorsWithCount(nativeBrush, colors, &n));
    if (s == Ok) count = n;
    return s;
}
// The buffer size is checked against the path's point count, not the stored colour count. With 4
// points, count 5 records InvalidParameter, and a brush reporting no points rejects every call.
// count is updated from the native call only on success.
Status TGPPathGradientBrush::SetSurroundColors(const ARGB* colors, int& count) {
    const int points = GetPointCount();
    if (!colors || count > points || points <= 0) return SetStatus(InvalidParameter);
    int n = count;
    Status s = SetStatus(GdipSetPathGradientSurroundColorsWithCount(nativeBrush, colors, &n));
    if (s == Ok) count = n;
    return s;
}

// ---- Pens -----------------------------------------------------------------------------------

TGPPen::TGPPen(ARGB color, float width) {
    // Width is in UnitWorld units. The handle goes straight into nativePen and the destructor
    // deletes it.
    lastResult = GdipCreatePen1(color, width, UnitWorld, &nativePen);
}
TGPPen::TGPPen(TGPBrush* brush, float width) {
    // A null brush wrapper becomes a null fill handle for the native create call.
    lastResult = GdipCreatePen2(brush ? brush->Native() : nullptr, width, UnitWorld, &nativePen);
}
TGPPen::~TGPPen() { GdipDeletePen(nativePen); }
Status TGPPen::SetBrush(TGPBrush* brush) {
    return SetStatus(GdipSetPenBrushFill(nativePen, brush ? brush->Native() : nullptr));
}
// Builds an empty wrapper of the class matching the pen's fill type, then puts the pen's fill
// handle into it directly. Path-gradient fills get a plain TGPBrush. Any other type, including
// BrushType(-1), returns nullptr before the fill is fetched. The caller owns the wrapper, and
// TGPBrush's destructor deletes the handle placed in it.
TGPBrush* TGPPen::GetBrush() {
    TGPBrush* wrapper = nullptr;
    switch (GetPenType()) {
        case BrushTypeSolidColor:
            wrapper = new TGPSolidBrush();
            break;
        case BrushTypeHatchFill:
            wrapper = new TGPHatchBrush();
            break;
        case BrushTypeTextureFill:
            wrapper = new TGPTextureBrush();
            break;
        case BrushTypePathGradient:
            wrapper = new TGPBrush();
            break;
        case BrushTypeLinearGradient:
            wrapper = new TGPLinearGradientBrush(TGPLinearGradientBrush::NotImplementedTag{});
            break;
        default:
            return nullptr;
    }
    GpBrush* b = nullptr;
    // The fetch status goes through SetStatus, but the wrapper is returned either way; its handle
    // stays null if the native call wrote none.
    SetStatus(GdipGetPenBrushFill(nativePen, &b));
    wrapper->nativeBrush = b;
    return wrapper;
}
BrushType TGPPen::GetPenType() { return Query(GdipGetPenFillType, nativePen, BrushType(-1)); }
DashStyle TGPPen::GetDashStyle() { return Query(GdipGetPenDashStyle, nativePen, DashStyleSolid); }
Status TGPPen::SetDashStyle(DashStyle dashStyle) {
    return SetStatus(GdipSetPenDashStyle(nativePen, dashStyle));
}
Status TGPPen::SetEndCap(LineCap endCap) { return SetStatus(GdipSetPenEndCap(nativePen, endCap)); }
Status TGPPen::SetWidth(float width) { return SetStatus(GdipSetPenWidth(nativePen, width)); }
float TGPPen::GetWidth() { return Query(GdipGetPenWidth, nativePen, 0); }

// ---- Paths ----------------------------------------------------------------------------------

TGPGraphicsPath::TGPGraphicsPath(FillMode fillMode) {
    // FillMode picks how overlapping figures are filled. The handle is owned and freed in the
    // destructor.
    lastResult = GdipCreatePath(fillMode, &nativePath);
}
// Adopts an existing handle without setting lastResult; Clone uses this to wrap a fresh copy.
TGPGraphicsPath::TGPGraphicsPath(GpPath* nativePath) : nativePath(nativePath) {}
TGPGraphicsPath::~TGPGraphicsPath() { GdipDeletePath(nativePath); }
// Unlike the brush and image Clone methods, a failed copy yields nullptr rather than a wrapper
// carrying the failure.
TGPGraphicsPath* TGPGraphicsPath::Clone() {
    GpPath* clone = nullptr;
    if (SetStatus(GdipClonePath(nativePath, &clone)) != Ok) return nullptr;
    return new TGPGraphicsPath(clone);
}
Status TGPGraphicsPath::Reset() { return SetStatus(GdipResetPath(nativePath)); }
Status TGPGraphicsPath::SetFillMode(FillMode fillMode) {
    return SetStatus(GdipSetPathFillMode(nativePath, fillMode));
}
FillMode TGPGraphicsPath::GetFillMode() {
    return Query(GdipGetPathFillMode, nativePath, FillModeAlternate);
}
int TGPGraphicsPath::GetPointCount() { return Query(GdipGetPointCount, nativePath, 0); }
// StartFigure begins a new subpath without closing the current one. CloseFigure joins the current
// figure's last point back to its first.
Status TGPGraphicsPath::StartFigure() { return SetStatus(GdipStartPathFigure(nativePath)); }
Status TGPGraphicsPath::CloseFigure() { return SetStatus(GdipClosePathFigure(nativePath)); }
Status TGPGraphicsPath::AddLine(const TGPPointF& pt1, const TGPPointF& pt2) {
    return AddLine(pt1.X, pt1.Y, pt2.X, pt2.Y);
}
Status TGPGraphicsPath::AddLine(float x1, float y1, float x2, float y2) {
    return SetStatus(GdipAddPathLine(nativePath, x1, y1, x2, y2));
}
// Float and integer point arrays go to separate native calls, so no conversion is made here. count
// is forwarded unchecked.
Status TGPGraphicsPath::AddLines(PGPPointF points, int count) {
    return SetStatus(GdipAddPathLine2(nativePath, points, count));
}
Status TGPGraphicsPath::AddLines(PGPPoint points, int count) {
    return SetStatus(GdipAddPathLine2I(nativePath, points, count));
}
Status TGPGraphicsPath::AddRectangle(const TGPRectF& r) {
    return SetStatus(GdipAddPathRectangle(nativePath, r.X, r.Y, r.Width, r.Height));
}
Status TGPGraphicsPath::AddRectangle(const TGPRect& r) { return AddRectangle(ToF(r)); }
Status TGPGraphicsPath::AddArc(const TGPRectF& r, float startAngle, float sweepAngle) {
    return AddArc(r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
}
Status TGPGraphicsPath::AddArc(float x, float y, float w, float h, float startAngle,
                               float sweepAngle) {
    return SetStatus(GdipAddPathArc(nativePath, x, y, w, h, startAngle, sweepAngle));
}
Status TGPGraphicsPath::AddEllipse(const TGPRectF& r) {
    return AddEllipse(r.X, r.Y, r.Width, r.Height);
}
Status TGPGraphicsPath::AddEllipse(float x, float y, float w, float h) {
    return SetStatus(GdipAddPathEllipse(nativePath, x, y, w, h));
}
Status TGPGraphicsPath::AddPie(float x, float y, float w, float h, float startAngle,
                               float sweepAngle) {
    return SetStatus(GdipAddPathPie(nativePath, x, y, w, h, startAngle, sweepAngle));
}
Status TGPGraphicsPath::AddPolygon(PGPPointF points, int count) {
    return SetStatus(GdipAddPathPolygon(nativePath, points, count));
}
Status TGPGraphicsPath::AddPolygon(PGPPoint points, int count) {
    return SetStatus(GdipAddPathPolygonI(nativePath, points, count));
}
Status TGPGraphicsPath::AddCurve(PGPPointF points, int count) {
    return SetStatus(GdipAddPathCurve(nativePath, points, count));
}
Status TGPGraphicsPath::AddCurve(PGPPoint points, int count) {
    return SetStatus(GdipAddPathCurveI(nativePath, points, count));
}
// Only the integer point form has a tension overload.
Status TGPGraphicsPath::AddCurve(PGPPoint points, int count, float tension) {
    return SetStatus(GdipAddPathCurve2I(nativePath, points, count, tension));
}
Status TGPGraphicsPath::AddBezier(const TGPPointF& p1, const TGPPointF& p2, const TGPPointF& p3,
                                  const TGPPointF& p4) {
    return AddBezier(p1.X, p1.Y, p2.X, p2.Y, p3.X, p3.Y, p4.X, p4.Y);
}
// Integer control points are widened to float and sent through the float overload.
Status TGPGraphicsPath::AddBezier(const TGPPoint& p1, const TGPPoint& p2, const TGPPoint& p3,
                                  const TGPPoint& p4) {
    return AddBezier(float(p1.X), float(p1.Y), float(p2.X), float(p2.Y), float(p3.X), float(p3.Y),
                     float(p4.X), float(p4.Y));
}
Status TGPGraphicsPath::AddBezier(float x1, float y1, float x2, float y2, float x3, float y3,
                                  float x4, float y4) {
    return SetStatus(GdipAddPathBezier(nativePath, x1, y1, x2, y2, x3, y3, x4, y4));
}
// length is passed separately from text, so the caller decides how many UTF-16 units are used.
// Null family or format wrappers become null handles.
Status TGPGraphicsPath::AddString(const std::u16string& text, int length,
                                  const TGPFontFamily* family, int style, float emSize,
                                  const TGPRectF& layoutRect, const TGPStringFormat* format) {
    return SetStatus(GdipAddPathString(nativePath, text.c_str(), length,
                                       family ? family->Native() : nullptr, style, emSize,
                                       &layoutRect, format ? format->Native() : nullptr));
}
Status TGPGraphicsPath::GetBounds(TGPRectF& bounds) {
    return SetStatus(GdipGetPathWorldBounds(nativePath, &bounds));
}
// r starts false, so a failed native call reads as not visible, and the failure is left in
// lastResult.
bool TGPGraphicsPath::IsVisible(float x, float y) {
    bool r = false;
    SetStatus(GdipIsVisiblePathPoint(nativePath, x, y, &r));
    return r;
}

// ---- Regions --------------------------------------------------------------------------------

TGPRegion::TGPRegion() { lastResult = GdipCreateRegion(&nativeRegion); }
TGPRegion::TGPRegion(const TGPRectF& rect) {
    lastResult = GdipCreateRegionRect(&rect, &nativeRegion);
}
TGPRegion::TGPRegion(const TGPRect& rect) : TGPRegion(ToF(rect)) {}
TGPRegion::TGPRegion(TGPGraphicsPath* path) {
    lastResult = GdipCreateRegionPath(path ? path->Native() : nullptr, &nativeRegion);
}
TGPRegion::~TGPRegion() { GdipDeleteRegion(nativeRegion); }
// Returns nullptr on failure. The copy is wrapped with status Ok because the clone call's result
// has already been checked.
TGPRegion* TGPRegion::Clone() {
    GpRegion* clone = nullptr;
    if (SetStatus(GdipCloneRegion(nativeRegion, &clone)) != Ok) return nullptr;
    return new TGPRegion(clone, Ok);
}
// Each combine method changes this region in place: Intersect keeps only the overlap, Exclude
// removes the shape, and Union adds it.
Status TGPRegion::Intersect(const TGPRectF& rect) {
    return SetStatus(GdipCombineRegionRect(nativeRegion, &rect, CombineModeIntersect));
}
Status TGPRegion::Intersect(TGPGraphicsPath* path) {
    return SetStatus(
        GdipCombineRegionPath(nativeRegion, path ? path->Native() : nullptr, CombineModeIntersect));
}
Status TGPRegion::Exclude(const TGPRectF& rect) {
    return SetStatus(GdipCombineRegionRect(nativeRegion, &rect, CombineModeExclude));
}
Status TGPRegion::Exclude(TGPGraphicsPath* path) {
    return SetStatus(
        GdipCombineRegionPath(nativeRegion, path ? path->Native() : nullptr, CombineModeExclude));
}
// A null region wrapper reaches the native combine call as a null handle.
Status TGPRegion::Union(TGPRegion* region) {
    return SetStatus(GdipCombineRegionRegion(nativeRegion, region ? region->Native() : nullptr,
                                             CombineModeUnion));
}
Status TGPRegion::Union(const TGPRectF& rect) {
    return SetStatus(GdipCombineRegionRect(nativeRegion, &rect, CombineModeUnion));
}
bool TGPRegion::IsVisible(float x, float y) {
    bool r = false;
    SetStatus(GdipIsVisibleRegionPoint(nativeRegion, x, y, &r));
    return r;
}

// ---- Matrices -------------------------------------------------------------------------------

TGPMatrix::TGPMatrix() { lastResult = GdipCreateMatrix(&nativeMatrix); }
// The elements are the 2x3 affine form m11, m12, m21, m22, dx, dy, in the same order GetElements
// fills and OffsetX and OffsetY index.
TGPMatrix::TGPMatrix(float m11, float m12, float m21, float m22, float dx, float dy) {
    lastResult = GdipCreateMatrix2(m11, m12, m21, m22, dx, dy, &nativeMatrix);
}
// dstplg is the target parallelogram, given as three points that rect is mapped onto.
TGPMatrix::TGPMatrix(const TGPRectF& rect, const TGPPointF* dstplg) {
    lastResult = GdipCreateMatrix3(&rect, dstplg, &nativeMatrix);
}
// The integer points are copied into a three-element float array, so dstplg must hold at least
// three points. A null dstplg stays null instead of pointing at the unfilled array.
TGPMatrix::TGPMatrix(const TGPRect& rect, const TGPPoint* dstplg) {
    const TGPRectF r = ToF(rect);
    TGPPointF pts[3];
    if (dstplg) {
        for (int i = 0; i < 3; ++i) pts[i] = {float(dstplg[i].X), float(dstplg[i].Y)};
    }
    lastResult = GdipCreateMatrix3(&r, dstplg ? pts : nullptr, &nativeMatrix);
}
TGPMatrix::TGPMatrix(GpMatrix* native) : nativeMatrix(native) {}
TGPMatrix::~TGPMatrix() { GdipDeleteMatrix(nativeMatrix); }
// On failure, any clone the native call produced is freed here, since no wrapper will own it, and
// nullptr is returned.
TGPMatrix* TGPMatrix::Clone() {
    GpMatrix* clone = nullptr;
    SetStatus(GdipCloneMatrix(nativeMatrix, &clone));
    if (lastResult != Ok) {
        if (clone) GdipDeleteMatrix(clone);
        return nullptr;
    }
    return new TGPMatrix(clone);
}
Status TGPMatrix::GetElements(float* m6) {
    return SetStatus(GdipGetMatrixElements(nativeMatrix, m6));
}
Status TGPMatrix::SetElements(float m11, float m12, float m21, float m22, float dx, float dy) {
    return SetStatus(GdipSetMatrixElements(nativeMatrix, m11, m12, m21, m22, dx, dy));
}
// Reset writes the identity elements directly, so it reports through SetElements like any other
// element change.
Status TGPMatrix::Reset() { return SetElements(1, 0, 0, 1, 0, 0); }
// Element 4 is dx, and OffsetY reads element 5 for dy. A failed read gives 0, which looks the same
// as a real zero offset.
float TGPMatrix::OffsetX() {
    float e[6] = {};
    return GetElements(e) == Ok ? e[4] : 0.0f;
}
float TGPMatrix::OffsetY() {
    float e[6] = {};
    return GetElements(e) == Ok ? e[5] : 0.0f;
}
Status TGPMatrix::Multiply(TGPMatrix* matrix, MatrixOrder order) {
    return SetStatus(GdipMultiplyMatrix(nativeMatrix, matrix ? matrix->Native() : nullptr, order));
}
Status TGPMatrix::Translate(float x, float y, MatrixOrder order) {
    return SetStatus(GdipTranslateMatrix(nativeMatrix, x, y, order));
}
Status TGPMatrix::Scale(float sx, float sy, MatrixOrder order) {
    return SetStatus(GdipScaleMatrix(nativeMatrix, sx, sy, order));
}
Status TGPMatrix::Rotate(float angle, MatrixOrder order) {
    return SetStatus(GdipRotateMatrix(nativeMatrix, angle, order));
}
// Rotates about c by wrapping the rotation in two translations, with the calls mirrored by order.
// Under prepend the last call made is applied first, so both branches move c to the origin,
// rotate, then move it back, and c itself maps to c. Each step's status is recorded, but only the
// last one is returned.
Status TGPMatrix::RotateAt(float angle, const TGPPointF& c, MatrixOrder order) {
    if (order == MatrixOrderPrepend) {
        SetStatus(GdipTranslateMatrix(nativeMatrix, c.X, c.Y, order));
        SetStatus(GdipRotateMatrix(nativeMatrix, angle, order));
        return SetStatus(GdipTranslateMatrix(nativeMatrix, -c.X, -c.Y, order));
    }
    SetStatus(GdipTranslateMatrix(nativeMatrix, -c.X, -c.Y, order));
    SetStatus(GdipRotateMatrix(nativeMatrix, angle, order));
    return SetStatus(GdipTranslateMatrix(nativeMatrix, c.X, c.Y, order));
}
Status TGPMatrix::Shear(float sx, float sy, MatrixOrder order) {
    return SetStatus(GdipShearMatrix(nativeMatrix, sx, sy, order));
}
// Replaces this matrix with its inverse; IsInvertible can check beforehand.
Status TGPMatrix::Invert() { return SetStatus(GdipInvertMatrix(nativeMatrix)); }
Status TGPMatrix::TransformPoints(TGPPointF* points, int count) {
    return SetStatus(GdipTransformMatrixPoints(nativeMatrix, points, count));
}
Status TGPMatrix::TransformPoints(TGPPoint* points, int count) {
    return SetStatus(GdipTransformMatrixPointsI(nativeMatrix, points, count));
}
// The vector forms apply the matrix without dx and dy, so only rotation, scale and shear move the
// points.
Status TGPMatrix::TransformVectors(TGPPointF* points, int count) {
    return SetStatus(GdipVectorTransformMatrixPoints(nativeMatrix, points, count));
}
Status TGPMatrix::TransformVectors(TGPPoint* points, int count) {
    return SetStatus(GdipVectorTransformMatrixPointsI(nativeMatrix, points, count));
}
bool TGPMatrix::IsInvertible() { return Query(GdipIsMatrixInvertible, nativeMatrix, false); }
bool TGPMatrix::IsIdentity() { return Query(GdipIsMatrixIdentity, nativeMatrix, false); }

// ---- Images ---------------------------------------------------------------------------------

TGPImage::TGPImage(std::span<const uint8_t> bytes) {
    // The span is passed as data pointer and size; the wrapper does not store the span itself.
    lastResult = GdipLoadImageFromBytes(bytes.data(), bytes.size(), &nativeImage);
}
TGPImage::TGPImage(const std::string& fileName) {
    lastResult = GdipLoadImageFromFile(fileName, &nativeImage);
}
// Adopts nativeImage and stores status as given. Clone, GetThumbnailImage and
// TGPTextureBrush::GetImage use this to return wrappers even for failed calls.
TGPImage::TGPImage(GpImage* nativeImage, Status status) : nativeImage(nativeImage) {
    lastResult = status;
}
TGPImage::~TGPImage() { GdipDisposeImage(nativeImage); }
TGPImage* TGPImage::Clone() {
    GpImage* clone = nullptr;
    SetStatus(GdipCloneImage(nativeImage, &clone));
    return new TGPImage(clone, lastResult);
}
// The raw format identifier is compared with each table entry in turn. A failed read, or an
// identifier not in the table, gives ifUndefined.
TGPImageFormat TGPImage::GetFormat() {
    GpGuid g;
    if (SetStatus(GdipGetImageRawFormat(nativeImage, &g)) != Ok) return ifUndefined;
    const std::pair<const GpGuid*, TGPImageFormat> kFormats[] = {
        {&ImageFormatMemoryBMP, ifMemoryBMP},
        {&ImageFormatBMP, ifBMP},
        {&ImageFormatEMF, ifEMF},
        {&ImageFormatWMF, ifWMF},
        {&ImageFormatJPEG, ifJPEG},
        {&ImageFormatPNG, ifPNG},
        {&ImageFormatGIF, ifGIF},
        {&ImageFormatTIFF, ifTIFF},
        {&ImageFormatEXIF, ifEXIF},
        {&ImageFormatIcon, ifIcon}};
    for (const auto& [guid, fmt] : kFormats)
        if (*guid == g) return fmt;
    return ifUndefined;
}
PixelFormat TGPImage::GetPixelFormat() { return Query(GdipGetImagePixelFormat, nativeImage, 0); }
// Depth sits in bits 8 to 15 of the pixel format: for 0x21808, (0x21808 >> 8) & 0xFF is 0x18,
// which is 24. A failed read gives format 0 and so depth 0.
int TGPImage::GetPixelDepth() { return (GetPixelFormat() >> 8) & 0xFF; }
// Palette and alpha are single flag bits of the same value, 0x10000 and 0x40000. Format 0 from a
// failed read reports neither.
bool TGPImage::HasPalette() { return (GetPixelFormat() & 0x10000) != 0; }
bool TGPImage::HasAlphaChannel() { return (GetPixelFormat() & 0x40000) != 0; }
uint32_t TGPImage::GetWidth() {
    uint32_t w = 0;
    // 0 stands for both a failed read and an image of zero width; the same holds for GetHeight.
    return SetStatus(GdipGetImageWidth(nativeImage, &w)) == Ok ? w : 0;
}
uint32_t TGPImage::GetHeight() {
    uint32_t h = 0;
    return SetStatus(GdipGetImageHeight(nativeImage, &h)) == Ok ? h : 0;
}
// Always returns a new wrapper carrying the current status, and the caller owns it.
TGPImage* TGPImage::GetThumbnailImage(uint32_t thumbWidth, uint32_t thumbHeight) {
    GpImage* thumb = nullptr;
    SetStatus(GdipGetImageThumbnail(nativeImage, thumbWidth, thumbHeight, &thumb));
    return new TGPImage(thumb, lastResult);
}
Status TGPImage::RotateFlip(RotateFlipType type) {
    return SetStatus(GdipImageRotateFlip(nativeImage, type));
}
// Saves to a file here, or into a byte vector in the next overload; the encoder is picked by
// clsidEncoder.
Status TGPImage::Save(const std::string& fileName, const GpGuid& clsidEncoder,
                      const EncoderParameters* encoderParams) {
    return SetStatus(GdipSaveImageToFile(nativeImage, fileName, &clsidEncoder, encoderParams));
}
Status TGPImage::Save(std::vector<uint8_t>& stream, const GpGuid& clsidEncoder,
                      const EncoderParameters* encoderParams) {
    return SetStatus(GdipSaveImageToStream(nativeImage, &stream, &clsidEncoder, encoderParams));
}
Status TGPImage::SaveAdd(const EncoderParameters* encoderParams) {
    return SetStatus(GdipSaveAdd(nativeImage, encoderParams));
}
// The image overload rejects a null newImage with InvalidParameter before calling the native
// function; the other overload passes only the parameters.
Status TGPImage::SaveAdd(TGPImage* newImage, const EncoderParameters* encoderParams) {
    if (!newImage) return SetStatus(InvalidParameter);
    return SetStatus(GdipSaveAddImage(nativeImage, newImage->Native(), encoderParams));
}

TGPBitmap::TGPBitmap(std::span<const uint8_t> bytes) {
    lastResult = GdipLoadImageFromBytes(bytes.data(), bytes.size(), &nativeImage);
}
// Creates a blank bitmap of the given size and pixel format, stored in nativeImage.
TGPBitmap::TGPBitmap(int width, int height, PixelFormat format) {
    lastResult = GdipCreateBitmapFromScan0(width, height, format, &nativeImage);
}
// Adopts the handle without setting lastResult.
TGPBitmap::TGPBitmap(GpBitmap* nativeBitmap) { nativeImage = nativeBitmap; }
Status TGPBitmap::GetPixel(int x, int y, ARGB& color) {
    return SetStatus(GdipBitmapGetPixel(nativeImage, x, y, &color));
}
Status TGPBitmap::SetPixel(int x, int y, ARGB color) {
    return SetStatus(GdipBitmapSetPixel(nativeImage, x, y, color));
}
// hbmReturn receives the produced bitmap, with colorBackground forwarded as the background colour.
Status TGPBitmap::GetHBITMAP(ARGB colorBackground, TBitmap*& hbmReturn) {
    return SetStatus(GdipCreateHBITMAPFromBitmap(nativeImage, &hbmReturn, colorBackground));
}

TGPImageAttributes::TGPImageAttributes() {
    lastResult = GdipCreateImageAttributes(&nativeImageAttr);
}
TGPImageAttributes::TGPImageAttributes(GpImageAttributes* native, Status status)
    : nativeImageAttr(native) {
    lastResult = status;
}
TGPImageAttributes::~TGPImageAttributes() { GdipDisposeImageAttributes(nativeImageAttr); }
// Like TGPImage::Clone, always returns a new wrapper carrying the status, which the caller owns.
TGPImageAttributes* TGPImageAttributes::Clone() {
    GpImageAttributes* clone = nullptr;
    SetStatus(GdipCloneImageAttributes(nativeImageAttr, &clone));
    return new TGPImageAttributes(clone, lastResult);
}
Status TGPImageAttributes::SetToIdentity(ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesToIdentity(nativeImageAttr, type));
}
Status TGPImageAttributes::Reset(ColorAdjustType type) {
    return SetStatus(GdipResetImageAttributes(nativeImageAttr, type));
}
// The true flag enables the adjustment, and the Clear methods pass false with neutral values. The
// null argument leaves out the gray matrix that SetColorMatrices supplies.
Status TGPImageAttributes::SetColorMatrix(const ColorMatrix& colorMatrix, ColorMatrixFlags mode,
                                          ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesColorMatrix(nativeImageAttr, type, true, &colorMatrix,
                                                       nullptr, mode));
}
Status TGPImageAttributes::ClearColorMatrix(ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesColorMatrix(nativeImageAttr, type, false, nullptr,
                                                       nullptr, ColorMatrixFlagsDefault));
}
Status TGPImageAttributes::SetColorMatrices(const ColorMatrix& colorMatrix,
                                            const ColorMatrix& grayMatrix, ColorMatrixFlags mode,
                                            ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesColorMatrix(nativeImageAttr, type, true, &colorMatrix,
                                                       &grayMatrix, mode));
}
// Uses the same call as ClearColorMatrix: flag false and no matrices.
Status TGPImageAttributes::ClearColorMatrices(ColorAdjustType type) {
    return ClearColorMatrix(type);
}
Status TGPImageAttributes::SetThreshold(float threshold, ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesThreshold(nativeImageAttr, type, true, threshold));
}
Status TGPImageAttributes::ClearThreshold(ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesThreshold(nativeImageAttr, type, false, 0));
}
Status TGPImageAttributes::SetGamma(float gamma, ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesGamma(nativeImageAttr, type, true, gamma));
}
Status TGPImageAttributes::ClearGamma(ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesGamma(nativeImageAttr, type, false, 0));
}
Status TGPImageAttributes::SetNoOp(ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesNoOp(nativeImageAttr, type, true));
}
Status TGPImageAttributes::ClearNoOp(ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesNoOp(nativeImageAttr, type, false));
}
Status TGPImageAttributes::SetColorKey(ARGB colorLow, ARGB colorHigh, ColorAdjustType type) {
    return SetStatus(
        GdipSetImageAttributesColorKeys(nativeImageAttr, type, true, colorLow, colorHigh));
}
Status TGPImageAttributes::ClearColorKey(ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesColorKeys(nativeImageAttr, type, false, 0, 0));
}
Status TGPImageAttributes::SetOutputChannel(ColorChannelFlags channelFlags, ColorAdjustType type) {
    return SetStatus(
        GdipSetImageAttributesOutputChannel(nativeImageAttr, type, true, channelFlags));
}
Status TGPImageAttributes::ClearOutputChannel(ColorAdjustType type) {
    // ColorChannelFlagsLast only fills the required argument alongside the false flag.
    return SetStatus(
        GdipSetImageAttributesOutputChannel(nativeImageAttr, type, false, ColorChannelFlagsLast));
}
Status TGPImageAttributes::SetOutputChannelColorProfile(const std::string& colorProfileFilename,
                                                        ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesOutputChannelColorProfile(nativeImageAttr, type, true,
                                                                     colorProfileFilename));
}
Status TGPImageAttributes::ClearOutputChannelColorProfile(ColorAdjustType type) {
    // An empty file name goes with the false flag.
    return SetStatus(
        GdipSetImageAttributesOutputChannelColorProfile(nativeImageAttr, type, false, {}));
}
Status TGPImageAttributes::SetRemapTable(uint32_t mapSize, const ColorMap* map,
                                         ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesRemapTable(nativeImageAttr, type, true, mapSize, map));
}
Status TGPImageAttributes::ClearRemapTable(ColorAdjustType type) {
    return SetStatus(GdipSetImageAttributesRemapTable(nativeImageAttr, type, false, 0, nullptr));
}
// Shorthand fixed to ColorAdjustTypeBrush; ClearBrushRemapTable does the same for clearing.
Status TGPImageAttributes::SetBrushRemapTable(uint32_t mapSize, const ColorMap* map) {
    return SetRemapTable(mapSize, map, ColorAdjustTypeBrush);
}
Status TGPImageAttributes::ClearBrushRemapTable() { return ClearRemapTable(ColorAdjustTypeBrush); }
// wrap, color and clamp are forwarded unchanged, and this setter takes no ColorAdjustType.
Status TGPImageAttributes::SetWrapMode(WrapMode wrap, ARGB color, bool clamp) {
    return SetStatus(GdipSetImageAttributesWrapMode(nativeImageAttr, wrap, color, clamp));
}
Status TGPImageAttributes::GetAdjustedPalette(ColorPalette* colorPalette,
                                              ColorAdjustType colorAdjustType) {
    return SetStatus(
        GdipGetImageAttributesAdjustedPalette(nativeImageAttr, colorPalette, colorAdjustType));
}

// ---- Graphics -------------------------------------------------------------------------------

TGPGraphics::TGPGraphics(TCanvas* canvas) {
    // Draws onto the given canvas through a native graphics handle that the destructor frees.
    lastResult = GdipCreateFromCanvas(canvas, &nativeGraphics);
}
TGPGraphics::TGPGraphics(TGPImage* image) {
    // With a null image no native call is made, so lastResult and nativeGraphics keep their
    // initial values.
    if (image) lastResult = GdipGetImageGraphicsContext(image->Native(), &nativeGraphics);
}
TGPGraphics::~TGPGraphics() { GdipDeleteGraphics(nativeGraphics); }

// Flush returns the native status without SetStatus, so a failure here is not kept for
// GetLastStatus.
Status TGPGraphics::Flush(FlushIntention intention) { return GdipFlush(nativeGraphics, intention); }
Status TGPGraphics::Clear(ARGB color) {
    return SetStatus(GdipGraphicsClear(nativeGraphics, color));
}
Status TGPGraphics::SetTransform(TGPMatrix* matrix) {
    return SetStatus(GdipSetWorldTransform(nativeGraphics, matrix ? matrix->Native() : nullptr));
}
Status TGPGraphics::ResetTransform() { return SetStatus(GdipResetWorldTransform(nativeGraphics)); }
Status TGPGraphics::SetSmoothingMode(int smoothingMode) {
    return SetStatus(GdipSetSmoothingMode(nativeGraphics, smoothingMode));
}
int TGPGraphics::GetSmoothingMode() {
    int m = SmoothingModeInvalid;
    // m starts at SmoothingModeInvalid, but a failed read returns -1 instead of it.
    return SetStatus(GdipGetSmoothingMode(nativeGraphics, &m)) == Ok ? m : -1;
}
Status TGPGraphics::SetCompositingQuality(int quality) {
    return SetStatus(GdipSetCompositingQuality(nativeGraphics, quality));
}
int TGPGraphics::GetCompositingQuality() {
    return Query(GdipGetCompositingQuality, nativeGraphics, -1);
}
Status TGPGraphics::SetTextRenderingHint(TextRenderingHint newMode) {
    return SetStatus(GdipSetTextRenderingHint(nativeGraphics, newMode));
}
TextRenderingHint TGPGraphics::GetTextRenderingHint() {
    return Query(GdipGetTextRenderingHint, nativeGraphics, TextRenderingHintSystemDefault);
}

namespace {
// These two map null pen and brush wrappers to null handles for each draw and fill call below.
GpPen* P(const TGPPen* pen) { return pen ? pen->Native() : nullptr; }
GpBrush* B(const TGPBrush* brush) { return brush ? brush->Native() : nullptr; }
}  // namespace

Status TGPGraphics::DrawLine(const TGPPen* pen, float x1, float y1, float x2, float y2) {
    return SetStatus(GdipDrawLine(nativeGraphics, P(pen), x1, y1, x2, y2));
}
Status TGPGraphics::DrawLine(const TGPPen* pen, const TGPPointF& a, const TGPPointF& b) {
    return DrawLine(pen, a.X, a.Y, b.X, b.Y);
}
Status TGPGraphics::DrawLines(const TGPPen* pen, PGPPointF points, int count) {
    return SetStatus(GdipDrawLines(nativeGraphics, P(pen), points, count));
}
Status TGPGraphics::DrawLines(const TGPPen* pen, PGPPoint points, int count) {
    return SetStatus(GdipDrawLinesI(nativeGraphics, P(pen), points, count));
}
Status TGPGraphics::DrawArc(const TGPPen* pen, float x, float y, float w, float h, float startAngle,
                            float sweepAngle) {
    return SetStatus(GdipDrawArc(nativeGraphics, P(pen), x, y, w, h, startAngle, sweepAngle));
}
Status TGPGraphics::DrawArc(const TGPPen* pen, const TGPRectF& r, float startAngle,
                            float sweepAngle) {
    return DrawArc(pen, r.X, r.Y, r.Width, r.Height, startAngle, sweepAngle);
}
Status TGPGraphics::DrawRectangle(const TGPPen* pen, const TGPRectF& r) {
    return DrawRectangle(pen, r.X, r.Y, r.Width, r.Height);
}
Status TGPGraphics::DrawRectangle(const TGPPen* pen, float x, float y, float w, float h) {
    return SetStatus(GdipDrawRectangle(nativeGraphics, P(pen), x, y, w, h));
}
Status TGPGraphics::DrawEllipse(const TGPPen* pen, const TGPRectF& r) {
    return DrawEllipse(pen, r.X, r.Y, r.Width, r.Height);
}
Status TGPGraphics::DrawEllipse(const TGPPen* pen, float x, float y, float w, float h) {
    return SetStatus(GdipDrawEllipse(nativeGraphics, P(pen), x, y, w, h));
}
Status TGPGraphics::DrawEllipse(const TGPPen* pen, int x, int y, int w, int h) {
    return DrawEllipse(pen, float(x), float(y), float(w), float(h));
}
Status TGPGraphics::DrawPolygon(const TGPPen* pen, PGPPointF points, int count) {
    return SetStatus(GdipDrawPolygon(nativeGraphics, P(pen), points, count));
}
Status TGPGraphics::DrawPath(const TGPPen* pen, const TGPGraphicsPath* path) {
    return SetStatus(GdipDrawPath(nativeGraphics, P(pen), path ? path->Native() : nullptr));
}
Status TGPGraphics::FillRectangle(const TGPBrush* brush, const TGPRectF& r) {
    return FillRectangle(brush, r.X, r.Y, r.Width, r.Height);
}
Status TGPGraphics::FillRectangle(const TGPBrush* brush, float x, float y, float w, float h) {
    return SetStatus(GdipFillRectangle(nativeGraphics, B(brush), x, y, w, h));
}
Status TGPGraphics::FillEllipse(const TGPBrush* brush, const TGPRectF& r) {
    return FillEllipse(brush, r.X, r.Y, r.Width, r.Height);
}
Status TGPGraphics::FillEllipse(const TGPBrush* brush, float x, float y, float w, float h) {
    return SetStatus(GdipFillEllipse(nativeGraphics, B(brush), x, y, w, h));
}
Status TGPGraphics::FillEllipse(const TGPBrush* brush, const TGPRect& r) {
    return FillEllipse(brush, ToF(r));
}
Status TGPGraphics::FillEllipse(const TGPBrush* brush, int x, int y, int w, int h) {
    return FillEllipse(brush, float(x), float(y), float(w), float(h));
}
Status TGPGraphics::FillPolygon(const TGPBrush* brush, PGPPointF points, int count,
                                FillMode fillMode) {
    return SetStatus(GdipFillPolygon(nativeGraphics, B(brush), points, count, fillMode));
}
Status TGPGraphics::FillPolygon(const TGPBrush* brush, PGPPoint points, int count,
                                FillMode fillMode) {
    return SetStatus(GdipFillPolygonI(nativeGraphics, B(brush), points, count, fillMode));
}
Status TGPGraphics::FillPath(const TGPBrush* brush, const TGPGraphicsPath* path) {
    return SetStatus(GdipFillPath(nativeGraphics, B(brush), path ? path->Native() : nullptr));
}
Status TGPGraphics::FillRegion(const TGPBrush* brush, const TGPRegion* region) {
    return SetStatus(GdipFillRegion(nativeGraphics, B(brush), region ? region->Native() : nullptr));
}

Status TGPGraphics::DrawImage(TGPImage* image, int x, int y) {
    // A null image is still sent to the native call with a zero rectangle, so its failure is
    // recorded like any other draw.
    if (!image) return SetStatus(GdipDrawImageRect(nativeGraphics, nullptr, 0, 0, 0, 0));
    // The natural size comes from GetWidth and GetHeight. If either read fails, that side is 0 and
    // the image is drawn with zero extent.
    return DrawImage(image, float(x), float(y), float(image->GetWidth()),
                     float(image->GetHeight()));
}
Status TGPGraphics::DrawImage(TGPImage* image, float x, float y, float w, float h) {
    return SetStatus(GdipDrawImageRect(nativeGraphics, NativeOf(image), x, y, w, h));
}
Status TGPGraphics::DrawImage(TGPImage* image, const TGPRectF& r) {
    return DrawImage(image, r.X, r.Y, r.Width, r.Height);
}
// The integer rectangle is widened to float and drawn through the scaling DrawImage.
Status TGPGraphics::DrawImageRect(TGPImage* image, int x, int y, int w, int h) {
    return DrawImage(image, float(x), float(y), float(w), float(h));
}
Status TGPGraphics::DrawImageRect(TGPImage* image, const TGPRectF& r) {
    // Halves go to the even neighbour, as the program's rounding does.
    auto even = [](float v) { return int(std::nearbyint(v)); };
    // For example, {2.5, 3.5, 10.5, 0.4} becomes {2, 4, 10, 0}, which then goes back out as floats
    // through the integer overload.
    return DrawImageRect(image, even(r.X), even(r.Y), even(r.Width), even(r.Height));
}
// Draws the source rectangle srcx, srcy, srcwidth, srcheight, measured in srcUnit, scaled into d.
// The attributes are optional and become a null handle when absent.
Status TGPGraphics::DrawImage(TGPImage* image, const TGPRectF& d, float srcx, float srcy,
                              float srcwidth, float srcheight, Unit_ srcUnit,
                              const TGPImageAttributes* imageAttributes) {
    return SetStatus(GdipDrawImageRectRect(nativeGraphics, NativeOf(image), d.X, d.Y, d.Width,
                                           d.Height, srcx, srcy, srcwidth, srcheight, srcUnit,
                                           imageAttributes ? imageAttributes->Native() : nullptr));
}

// combineMode decides how the new shape merges with the current clip; ExcludeClip makes the same
// calls with CombineModeExclude.
Status TGPGraphics::SetClip(const TGPRegion* region, CombineMode combineMode) {
    return SetStatus(
        GdipSetClipRegion(nativeGraphics, region ? region->Native() : nullptr, combineMode));
}
Status TGPGraphics::SetClip(const TGPGraphicsPath* path, CombineMode combineMode) {
    return SetStatus(GdipSetClipPath(nativeGraphics, path ? path->Native() : nullptr, combineMode));
}
Status TGPGraphics::SetClip(const TGPRectF& r, CombineMode combineMode) {
    return SetStatus(GdipSetClipRect(nativeGraphics, r.X, r.Y, r.Width, r.Height, combineMode));
}
Status TGPGraphics::ExcludeClip(const TGPRectF& r) {
    return SetStatus(
        GdipSetClipRect(nativeGraphics, r.X, r.Y, r.Width, r.Height, CombineModeExclude));
}
Status TGPGraphics::ExcludeClip(const TGPRegion* region) {
    return SetStatus(
        GdipSetClipRegion(nativeGraphics, region ? region->Native() : nullptr, CombineModeExclude));
}
// Removes all clipping from the surface.
Status TGPGraphics::ResetClip() { return SetStatus(GdipResetClip(nativeGraphics)); }

// GetHDC hands out a canvas tied to this graphics. It must be given back with ReleaseHDC before
// this object draws again.
Status TGPGraphics::GetHDC(TCanvas*& hdc) { return SetStatus(GdipGetDC(nativeGraphics, &hdc)); }
Status TGPGraphics::ReleaseHDC(TCanvas* hdc) {
    return SetStatus(GdipReleaseDC(nativeGraphics, hdc));
}
