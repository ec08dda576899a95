#pragma once
// The flat antialiased drawing functions the GDI+ object layer of the controls calls: graphics
// surfaces, pens, brushes (solid, linear and path gradients, hatches, textures), paths, regions,
// matrices, images with their attributes, fonts and string formats. Handles are opaque; every
// function answers a Status and never throws. Anything the program does not use answers
// NotImplemented. No toolkit type appears here.
//
// Decisions taken once for the whole layer:
// - Pixel centres. With smoothing on (SmoothingModeAntiAlias, SmoothingModeHighQuality) the
//   point (x, y) is the centre of pixel (x, y): everything is drawn shifted by half a pixel, so a
//   one-unit line along y = 3 lights exactly row 3. With smoothing off (the default mode, which the
//   curve view's band fill uses) coordinates are pixel corners, as on the canvas.
// - String padding. A measured string box is the text's advance plus kStringPadEm of the em on
//   each side, and its height is the font's line height. Drawing at an origin puts the glyphs
//   kStringPadEm of an em right of it, so a box measured at a point and text drawn at the same
//   point agree, and every width derived from a measurement stays consistent.
// - Text lengths are counts of UTF-16 units; -1 (or anything beyond the text) means the whole
//   text, so a caller's wrong length never reads past the string.
// - Gamma correction of gradients mixes colours in linear light, with a gamma of kGradientGamma;
//   without it colours mix as encoded.
// - Start-up and shutdown do nothing; objects need no start-up first.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

class TBitmap;
class TCanvas;

// ---- Status and values ----------------------------------------------------------------------

enum Status {
    Ok = 0,
    GenericError = 1,
    InvalidParameter = 2,
    OutOfMemory = 3,
    ObjectBusy = 4,
    InsufficientBuffer = 5,
    NotImplemented = 6,
    Win32Error = 7,
    WrongState = 8,
    Aborted = 9,
    FileNotFound = 10,
    ValueOverflow = 11,
    AccessDenied = 12,
    UnknownImageFormat = 13,
    FontFamilyNotFound = 14,
    FontStyleNotFound = 15,
    NotTrueTypeFont = 16,
    UnsupportedGdiplusVersion = 17,
    GdiplusNotInitialized = 18,
    PropertyNotFound = 19,
    PropertyNotSupported = 20,
};

// Alpha in bits 24-31, then red, green, blue.
using ARGB = uint32_t;

struct GpPointF {
    float X = 0;
    float Y = 0;
};
struct GpPoint {
    int32_t X = 0;
    int32_t Y = 0;
};
struct GpRectF {
    float X = 0;
    float Y = 0;
    float Width = 0;
    float Height = 0;
};
struct GpRect {
    int32_t X = 0;
    int32_t Y = 0;
    int32_t Width = 0;
    int32_t Height = 0;
};

// A 128-bit format identifier, as image formats are named.
struct GpGuid {
    uint32_t D1 = 0;
    uint16_t D2 = 0;
    uint16_t D3 = 0;
    uint8_t D4[8] = {};
    bool operator==(const GpGuid&) const = default;
};
// The image formats the decoder tells apart (the others answer an all-zero identifier).
extern const GpGuid ImageFormatMemoryBMP, ImageFormatBMP, ImageFormatEMF, ImageFormatWMF,
    ImageFormatJPEG, ImageFormatPNG, ImageFormatGIF, ImageFormatTIFF, ImageFormatEXIF,
    ImageFormatIcon;

enum Unit_ {
    UnitWorld = 0,
    UnitDisplay = 1,
    UnitPixel = 2,
    UnitPoint = 3,
    UnitInch = 4,
    UnitDocument = 5,
    UnitMillimeter = 6,
};
enum FillMode { FillModeAlternate = 0, FillModeWinding = 1 };
enum MatrixOrder { MatrixOrderPrepend = 0, MatrixOrderAppend = 1 };
enum WrapMode {
    WrapModeTile = 0,
    WrapModeTileFlipX = 1,
    WrapModeTileFlipY = 2,
    WrapModeTileFlipXY = 3,
    WrapModeClamp = 4,
};
enum LinearGradientMode {
    LinearGradientModeHorizontal = 0,
    LinearGradientModeVertical = 1,
    LinearGradientModeForwardDiagonal = 2,
    LinearGradientModeBackwardDiagonal = 3,
};
enum HatchStyle {
    HatchStyleHorizontal = 0,
    HatchStyleVertical,
    HatchStyleForwardDiagonal,
    HatchStyleBackwardDiagonal,
    HatchStyleCross,
    HatchStyleDiagonalCross,
    HatchStyle05Percent,
    HatchStyle10Percent,
    HatchStyle20Percent,
    HatchStyle25Percent,
    HatchStyle30Percent,
    HatchStyle40Percent,
    HatchStyle50Percent,
    HatchStyle60Percent,
    HatchStyle70Percent,
    HatchStyle75Percent,
    HatchStyle80Percent,
    HatchStyle90Percent,
    HatchStyleLightDownwardDiagonal,
    HatchStyleLightUpwardDiagonal,
    HatchStyleDarkDownwardDiagonal,
    HatchStyleDarkUpwardDiagonal,
    HatchStyleWideDownwardDiagonal,
    HatchStyleWideUpwardDiagonal,
    HatchStyleLightVertical,
    HatchStyleLightHorizontal,
    HatchStyleNarrowVertical,
    HatchStyleNarrowHorizontal,
    HatchStyleDarkVertical,
    HatchStyleDarkHorizontal,
    HatchStyleDashedDownwardDiagonal,
    HatchStyleDashedUpwardDiagonal,
    HatchStyleDashedHorizontal,
    HatchStyleDashedVertical,
    HatchStyleSmallConfetti,
    HatchStyleLargeConfetti,
    HatchStyleZigZag,
    HatchStyleWave,
    HatchStyleDiagonalBrick,
    HatchStyleHorizontalBrick,
    HatchStyleWeave,
    HatchStylePlaid,
    HatchStyleDivot,
    HatchStyleDottedGrid,
    HatchStyleDottedDiamond,
    HatchStyleShingle,
    HatchStyleTrellis,
    HatchStyleSphere,
    HatchStyleSmallGrid,
    HatchStyleSmallCheckerBoard,
    HatchStyleLargeCheckerBoard,
    HatchStyleOutlinedDiamond,
    HatchStyleSolidDiamond,
    HatchStyleTotal,
};
enum DashStyle {
    DashStyleSolid = 0,
    DashStyleDash,
    DashStyleDot,
    DashStyleDashDot,
    DashStyleDashDotDot,
    DashStyleCustom,
};
enum LineCap { LineCapFlat = 0, LineCapSquare = 1, LineCapRound = 2, LineCapTriangle = 3 };
enum CombineMode {
    CombineModeReplace = 0,
    CombineModeIntersect,
    CombineModeUnion,
    CombineModeXor,
    CombineModeExclude,
    CombineModeComplement,
};
enum FlushIntention { FlushIntentionFlush = 0, FlushIntentionSync = 1 };
// Rotations are clockwise and come before the flip.
enum RotateFlipType {
    RotateNoneFlipNone = 0,
    Rotate90FlipNone = 1,
    Rotate180FlipNone = 2,
    Rotate270FlipNone = 3,
    RotateNoneFlipX = 4,
    Rotate90FlipX = 5,
    Rotate180FlipX = 6,
    Rotate270FlipX = 7,
    RotateNoneFlipY = Rotate180FlipX,
    Rotate90FlipY = Rotate270FlipX,
    Rotate180FlipY = RotateNoneFlipX,
    Rotate270FlipY = Rotate90FlipX,
    RotateNoneFlipXY = Rotate180FlipNone,
    Rotate90FlipXY = Rotate270FlipNone,
    Rotate180FlipXY = RotateNoneFlipNone,
    Rotate270FlipXY = Rotate90FlipNone,
};
enum ColorAdjustType {
    ColorAdjustTypeDefault = 0,
    ColorAdjustTypeBitmap,
    ColorAdjustTypeBrush,
    ColorAdjustTypePen,
    ColorAdjustTypeText,
    ColorAdjustTypeCount,
    ColorAdjustTypeAny,
};
enum ColorMatrixFlags {
    ColorMatrixFlagsDefault = 0,
    ColorMatrixFlagsSkipGrays,
    ColorMatrixFlagsAltGray
};
enum ColorChannelFlags {
    ColorChannelFlagsC = 0,
    ColorChannelFlagsM,
    ColorChannelFlagsY,
    ColorChannelFlagsK,
    ColorChannelFlagsLast,
};
// A colour (red, green, blue, alpha, 1), each 0..1, times the matrix gives the new colour:
// new[j] = sum of colour[i] * m[i][j].
struct ColorMatrix {
    float m[5][5] = {};
};
// One entry of a remap table: pixels of exactly oldColor are drawn as newColor.
struct ColorMap {
    ARGB oldColor = 0;
    ARGB newColor = 0;
};
struct ColorPalette {
    uint32_t Flags = 0;
    std::vector<ARGB> Entries;
};

// Encoders: what Save takes, named by a class identifier.
struct ImageCodecInfo {
    GpGuid Clsid;
    GpGuid FormatID;
    std::string CodecName;
    std::string MimeType;
    std::string FilenameExtension;
};
// The encoder class identifiers this platform offers (BMP, JPEG, PNG) and those it names but
// cannot offer (GIF, TIFF); saving through an absent one answers UnknownImageFormat.
extern const GpGuid EncoderClsidBMP, EncoderClsidJPEG, EncoderClsidGIF, EncoderClsidTIFF,
    EncoderClsidPNG;
// Parameter categories: the JPEG quality (one 32-bit value, 0..100) and the save flag (one
// 32-bit EncoderValue) that asks for a multi-frame file.
extern const GpGuid EncoderQuality, EncoderSaveFlag;
enum EncoderParameterValueType { EncoderParameterValueTypeLong = 4 };
enum EncoderValue {
    EncoderValueMultiFrame = 18,
    EncoderValueFlush = 20,
    EncoderValueFrameDimensionPage = 23,
};
struct EncoderParameter {
    GpGuid Guid;
    uint32_t NumberOfValues = 0;
    uint32_t Type = 0;
    const void* Value = nullptr;
};
struct EncoderParameters {
    uint32_t Count = 0;
    const EncoderParameter* Parameter = nullptr;
};

// Brush kinds, as a pen reports the brush it strokes with.
enum BrushType {
    BrushTypeSolidColor = 0,
    BrushTypeHatchFill = 1,
    BrushTypeTextureFill = 2,
    BrushTypePathGradient = 3,
    BrushTypeLinearGradient = 4,
};
// Smoothing modes keep their plain values.
constexpr int SmoothingModeInvalid = -1;
constexpr int SmoothingModeDefault = 0;
constexpr int SmoothingModeHighSpeed = 1;
constexpr int SmoothingModeHighQuality = 2;
constexpr int SmoothingModeNone = 3;
constexpr int SmoothingModeAntiAlias = 4;
constexpr int CompositingQualityDefault = 0;

enum StringAlignment { StringAlignmentNear = 0, StringAlignmentCenter = 1, StringAlignmentFar = 2 };
enum StringTrimming {
    StringTrimmingNone = 0,
    StringTrimmingCharacter,
    StringTrimmingWord,
    StringTrimmingEllipsisCharacter,
    StringTrimmingEllipsisWord,
    StringTrimmingEllipsisPath,
};
enum HotkeyPrefix { HotkeyPrefixNone = 0, HotkeyPrefixShow = 1, HotkeyPrefixHide = 2 };
enum TextRenderingHint {
    TextRenderingHintSystemDefault = 0,
    TextRenderingHintSingleBitPerPixelGridFit,
    TextRenderingHintSingleBitPerPixel,
    TextRenderingHintAntiAliasGridFit,
    TextRenderingHintAntiAlias,
    TextRenderingHintClearTypeGridFit,
};
// String format flags honoured: no wrapping and no clipping.
constexpr int StringFormatFlagsNoWrap = 0x1000;
constexpr int StringFormatFlagsNoClip = 0x4000;
// Font style bits.
constexpr int FontStyleRegular = 0;
constexpr int FontStyleBold = 1;
constexpr int FontStyleItalic = 2;
constexpr int FontStyleUnderline = 4;
constexpr int FontStyleStrikeout = 8;

// Pixel formats: bits 8-15 the depth, 0x10000 indexed, 0x40000 alpha.
using PixelFormat = int32_t;
constexpr PixelFormat PixelFormat1bppIndexed = 0x00030101;
constexpr PixelFormat PixelFormat4bppIndexed = 0x00030402;
constexpr PixelFormat PixelFormat8bppIndexed = 0x00030803;
constexpr PixelFormat PixelFormat16bppRGB565 = 0x00021005;
constexpr PixelFormat PixelFormat24bppRGB = 0x00021808;
constexpr PixelFormat PixelFormat32bppRGB = 0x00022009;
constexpr PixelFormat PixelFormat32bppARGB = 0x0026200A;
constexpr PixelFormat PixelFormat32bppPARGB = 0x000E200B;

// The gamma gradients undo before mixing colours when gamma correction is on.
constexpr double kGradientGamma = 2.2;

// Measured strings carry this much of the em as padding on each side (see above).
constexpr float kStringPadEm = 1.0f / 6.0f;

// ---- Handles --------------------------------------------------------------------------------

struct GpGraphics;
struct GpPen;
struct GpBrush;
struct GpPath;
struct GpRegion;
struct GpMatrix;
struct GpImage;
using GpBitmap = GpImage;
struct GpImageAttributes;
struct GpStringFormat;
struct GpFontFamily;
struct GpFont;

// ---- Start-up -------------------------------------------------------------------------------

Status GdiplusStartup();
void GdiplusShutdown();

// ---- Graphics -------------------------------------------------------------------------------

// Graphics drawing through a canvas (a control's surface during its paint, or a bitmap's own
// canvas): its origin and clip stay in force, and its state is left as it was.
Status GdipCreateFromCanvas(TCanvas* canvas, GpGraphics** graphics);
// Graphics drawing on an image (a 32-bit ARGB bitmap).
Status GdipGetImageGraphicsContext(GpImage* image, GpGraphics** graphics);
Status GdipDeleteGraphics(GpGraphics* graphics);
// A canvas standing in for the graphics' device context: it draws where the graphics draws, in
// the target's own coordinates and clip (the graphics' transform and clip do not apply), with
// the canvas's own pen, brush and font. Until it is given back with GdipReleaseDC the graphics
// answers ObjectBusy; a second request while one is out is ObjectBusy too.
Status GdipGetDC(GpGraphics* graphics, TCanvas** dc);
// Ends the lent canvas (InvalidParameter for any other); the graphics draws again.
Status GdipReleaseDC(GpGraphics* graphics, TCanvas* dc);
Status GdipFlush(GpGraphics* graphics, FlushIntention intention);
Status GdipGraphicsClear(GpGraphics* graphics, ARGB color);
Status GdipSetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
Status GdipResetWorldTransform(GpGraphics* graphics);
Status GdipGetWorldTransform(GpGraphics* graphics, GpMatrix* matrix);
Status GdipSetSmoothingMode(GpGraphics* graphics, int mode);
Status GdipGetSmoothingMode(GpGraphics* graphics, int* mode);
Status GdipSetCompositingQuality(GpGraphics* graphics, int quality);
Status GdipGetCompositingQuality(GpGraphics* graphics, int* quality);
Status GdipSetTextRenderingHint(GpGraphics* graphics, TextRenderingHint mode);
Status GdipGetTextRenderingHint(GpGraphics* graphics, TextRenderingHint* mode);

Status GdipDrawLine(GpGraphics* graphics, GpPen* pen, float x1, float y1, float x2, float y2);
Status GdipDrawLines(GpGraphics* graphics, GpPen* pen, const GpPointF* points, int count);
Status GdipDrawLinesI(GpGraphics* graphics, GpPen* pen, const GpPoint* points, int count);
Status GdipDrawArc(GpGraphics* graphics, GpPen* pen, float x, float y, float width, float height,
                   float startAngle, float sweepAngle);
Status GdipDrawRectangle(GpGraphics* graphics, GpPen* pen, float x, float y, float width,
                         float height);
Status GdipDrawEllipse(GpGraphics* graphics, GpPen* pen, float x, float y, float width,
                       float height);
Status GdipDrawPolygon(GpGraphics* graphics, GpPen* pen, const GpPointF* points, int count);
Status GdipDrawPath(GpGraphics* graphics, GpPen* pen, GpPath* path);
Status GdipFillRectangle(GpGraphics* graphics, GpBrush* brush, float x, float y, float width,
                         float height);
Status GdipFillEllipse(GpGraphics* graphics, GpBrush* brush, float x, float y, float width,
                       float height);
Status GdipFillPolygon(GpGraphics* graphics, GpBrush* brush, const GpPointF* points, int count,
                       FillMode fillMode);
Status GdipFillPolygonI(GpGraphics* graphics, GpBrush* brush, const GpPoint* points, int count,
                        FillMode fillMode);
Status GdipFillPath(GpGraphics* graphics, GpBrush* brush, GpPath* path);
Status GdipFillRegion(GpGraphics* graphics, GpBrush* brush, GpRegion* region);

Status GdipDrawImageRect(GpGraphics* graphics, GpImage* image, float x, float y, float width,
                         float height);
// Draws the source rectangle (in unit) of the image into the destination rectangle; with
// attributes carrying a colour key, pixels inside the key range are left out.
Status GdipDrawImageRectRect(GpGraphics* graphics, GpImage* image, float dstx, float dsty,
                             float dstwidth, float dstheight, float srcx, float srcy,
                             float srcwidth, float srcheight, Unit_ srcUnit,
                             GpImageAttributes* attributes);

Status GdipSetClipRect(GpGraphics* graphics, float x, float y, float width, float height,
                       CombineMode mode);
Status GdipSetClipPath(GpGraphics* graphics, GpPath* path, CombineMode mode);
Status GdipSetClipRegion(GpGraphics* graphics, GpRegion* region, CombineMode mode);
Status GdipResetClip(GpGraphics* graphics);

// Text: the layout rectangle's zero width or height means "no limit" in that direction.
Status GdipMeasureString(GpGraphics* graphics, const char16_t* text, int length, GpFont* font,
                         const GpRectF* layoutRect, GpStringFormat* format, GpRectF* boundingBox,
                         int* codepointsFitted, int* linesFilled);
Status GdipDrawString(GpGraphics* graphics, const char16_t* text, int length, GpFont* font,
                      const GpRectF* layoutRect, GpStringFormat* format, GpBrush* brush);

// ---- Pens -----------------------------------------------------------------------------------

Status GdipCreatePen1(ARGB color, float width, Unit_ unit, GpPen** pen);
Status GdipCreatePen2(GpBrush* brush, float width, Unit_ unit, GpPen** pen);
Status GdipDeletePen(GpPen* pen);
Status GdipSetPenBrushFill(GpPen* pen, GpBrush* brush);
// A new brush copying the pen's.
Status GdipGetPenBrushFill(GpPen* pen, GpBrush** brush);
Status GdipGetPenFillType(GpPen* pen, BrushType* type);
Status GdipSetPenDashStyle(GpPen* pen, DashStyle style);
Status GdipGetPenDashStyle(GpPen* pen, DashStyle* style);
Status GdipSetPenEndCap(GpPen* pen, LineCap cap);
Status GdipSetPenWidth(GpPen* pen, float width);
Status GdipGetPenWidth(GpPen* pen, float* width);

// ---- Brushes --------------------------------------------------------------------------------

Status GdipDeleteBrush(GpBrush* brush);
Status GdipGetBrushType(GpBrush* brush, BrushType* type);
Status GdipCloneBrush(GpBrush* brush, GpBrush** clone);
Status GdipCreateSolidFill(ARGB color, GpBrush** brush);
Status GdipGetSolidFillColor(GpBrush* brush, ARGB* color);
Status GdipSetSolidFillColor(GpBrush* brush, ARGB color);

Status GdipCreateHatchBrush(HatchStyle style, ARGB foreColor, ARGB backColor, GpBrush** brush);
Status GdipGetHatchStyle(GpBrush* brush, HatchStyle* style);
Status GdipGetHatchForegroundColor(GpBrush* brush, ARGB* color);
Status GdipGetHatchBackgroundColor(GpBrush* brush, ARGB* color);
// Row r of a hatch style's 8x8 pattern: bit 7 is the leftmost pixel, a set bit the foreground.
uint8_t GdipHatchPatternRow(HatchStyle style, int row);

// The texture keeps its own copy of the image; dstRect picks the part of the image used (the
// whole image when null).
Status GdipCreateTexture(GpImage* image, WrapMode wrapMode, const GpRectF* dstRect,
                         GpImageAttributes* attributes, GpBrush** brush);
Status GdipGetTextureImage(GpBrush* brush, GpImage** image);
Status GdipSetTextureWrapMode(GpBrush* brush, WrapMode mode);
Status GdipGetTextureWrapMode(GpBrush* brush, WrapMode* mode);
Status GdipResetTextureTransform(GpBrush* brush);
Status GdipTranslateTextureTransform(GpBrush* brush, float dx, float dy, MatrixOrder order);
Status GdipScaleTextureTransform(GpBrush* brush, float sx, float sy, MatrixOrder order);
Status GdipRotateTextureTransform(GpBrush* brush, float angle, MatrixOrder order);

Status GdipCreateLineBrush(const GpPointF* point1, const GpPointF* point2, ARGB color1, ARGB color2,
                           WrapMode wrapMode, GpBrush** brush);
Status GdipCreateLineBrushFromRect(const GpRectF* rect, ARGB color1, ARGB color2,
                                   LinearGradientMode mode, WrapMode wrapMode, GpBrush** brush);
Status GdipCreateLineBrushFromRectWithAngle(const GpRectF* rect, ARGB color1, ARGB color2,
                                            float angle, bool isAngleScalable, WrapMode wrapMode,
                                            GpBrush** brush);
Status GdipSetLineGammaCorrection(GpBrush* brush, bool useGammaCorrection);
Status GdipGetLineGammaCorrection(GpBrush* brush, bool* useGammaCorrection);
Status GdipSetLinePresetBlend(GpBrush* brush, const ARGB* colors, const float* positions,
                              int count);
Status GdipGetLineColors(GpBrush* brush, ARGB* colors);

Status GdipCreatePathGradientFromPath(GpPath* path, GpBrush** brush);
Status GdipSetPathGradientCenterColor(GpBrush* brush, ARGB color);
Status GdipGetPathGradientCenterColor(GpBrush* brush, ARGB* color);
Status GdipGetPathGradientPointCount(GpBrush* brush, int* count);
Status GdipSetPathGradientCenterPoint(GpBrush* brush, const GpPointF* point);
Status GdipGetPathGradientCenterPoint(GpBrush* brush, GpPointF* point);
Status GdipSetPathGradientWrapMode(GpBrush* brush, WrapMode mode);
Status GdipSetPathGradientGammaCorrection(GpBrush* brush, bool useGammaCorrection);
// Positions run from the outline (0) to the centre (1).
Status GdipSetPathGradientPresetBlend(GpBrush* brush, const ARGB* colors, const float* positions,
                                      int count);
Status GdipGetPathGradientSurroundColorCount(GpBrush* brush, int* count);
Status GdipGetPathGradientSurroundColorsWithCount(GpBrush* brush, ARGB* colors, int* count);
Status GdipSetPathGradientSurroundColorsWithCount(GpBrush* brush, const ARGB* colors, int* count);

// ---- Paths ----------------------------------------------------------------------------------

Status GdipCreatePath(FillMode fillMode, GpPath** path);
Status GdipClonePath(GpPath* path, GpPath** clone);
Status GdipDeletePath(GpPath* path);
Status GdipResetPath(GpPath* path);
Status GdipGetPointCount(GpPath* path, int* count);
Status GdipGetPathFillMode(GpPath* path, FillMode* fillMode);
Status GdipSetPathFillMode(GpPath* path, FillMode fillMode);
Status GdipStartPathFigure(GpPath* path);
Status GdipClosePathFigure(GpPath* path);
Status GdipAddPathLine(GpPath* path, float x1, float y1, float x2, float y2);
Status GdipAddPathLine2(GpPath* path, const GpPointF* points, int count);
Status GdipAddPathLine2I(GpPath* path, const GpPoint* points, int count);
// Degrees, clockwise in y-down coordinates; joined to the figure's last point by a line. An arc
// of zero width or height adds nothing and answers InvalidParameter.
Status GdipAddPathArc(GpPath* path, float x, float y, float width, float height, float startAngle,
                      float sweepAngle);
Status GdipAddPathBezier(GpPath* path, float x1, float y1, float x2, float y2, float x3, float y3,
                         float x4, float y4);
// A cardinal spline through the points (tension 0.5 by default).
Status GdipAddPathCurve(GpPath* path, const GpPointF* points, int count);
Status GdipAddPathCurve2(GpPath* path, const GpPointF* points, int count, float tension);
Status GdipAddPathCurveI(GpPath* path, const GpPoint* points, int count);
Status GdipAddPathCurve2I(GpPath* path, const GpPoint* points, int count, float tension);
Status GdipAddPathRectangle(GpPath* path, float x, float y, float width, float height);
Status GdipAddPathEllipse(GpPath* path, float x, float y, float width, float height);
Status GdipAddPathPie(GpPath* path, float x, float y, float width, float height, float startAngle,
                      float sweepAngle);
Status GdipAddPathPolygon(GpPath* path, const GpPointF* points, int count);
Status GdipAddPathPolygonI(GpPath* path, const GpPoint* points, int count);
Status GdipAddPathString(GpPath* path, const char16_t* text, int length, GpFontFamily* family,
                         int style, float emSize, const GpRectF* layoutRect,
                         GpStringFormat* format);
Status GdipGetPathWorldBounds(GpPath* path, GpRectF* bounds);
Status GdipIsVisiblePathPoint(GpPath* path, float x, float y, bool* result);

// ---- Regions --------------------------------------------------------------------------------

Status GdipCreateRegion(GpRegion** region);  // infinite
Status GdipCreateRegionRect(const GpRectF* rect, GpRegion** region);
Status GdipCreateRegionPath(GpPath* path, GpRegion** region);
Status GdipCloneRegion(GpRegion* region, GpRegion** clone);
Status GdipDeleteRegion(GpRegion* region);
Status GdipCombineRegionRect(GpRegion* region, const GpRectF* rect, CombineMode mode);
Status GdipCombineRegionPath(GpRegion* region, GpPath* path, CombineMode mode);
Status GdipCombineRegionRegion(GpRegion* region, GpRegion* other, CombineMode mode);
Status GdipIsVisibleRegionPoint(GpRegion* region, float x, float y, bool* result);

// ---- Matrices -------------------------------------------------------------------------------
// Elements m11, m12, m21, m22, dx, dy: a point (x, y) maps to
// (x * m11 + y * m21 + dx, x * m12 + y * m22 + dy).

Status GdipCreateMatrix(GpMatrix** matrix);
Status GdipCreateMatrix2(float m11, float m12, float m21, float m22, float dx, float dy,
                         GpMatrix** matrix);
// Maps rect onto the parallelogram of three points (top-left, top-right, bottom-left).
Status GdipCreateMatrix3(const GpRectF* rect, const GpPointF* dstplg, GpMatrix** matrix);
Status GdipCloneMatrix(GpMatrix* matrix, GpMatrix** clone);
Status GdipDeleteMatrix(GpMatrix* matrix);
Status GdipSetMatrixElements(GpMatrix* matrix, float m11, float m12, float m21, float m22, float dx,
                             float dy);
Status GdipGetMatrixElements(GpMatrix* matrix, float* elements6);
Status GdipMultiplyMatrix(GpMatrix* matrix, GpMatrix* other, MatrixOrder order);
Status GdipTranslateMatrix(GpMatrix* matrix, float offsetX, float offsetY, MatrixOrder order);
Status GdipScaleMatrix(GpMatrix* matrix, float scaleX, float scaleY, MatrixOrder order);
Status GdipRotateMatrix(GpMatrix* matrix, float angle, MatrixOrder order);
Status GdipShearMatrix(GpMatrix* matrix, float shearX, float shearY, MatrixOrder order);
Status GdipInvertMatrix(GpMatrix* matrix);
Status GdipTransformMatrixPoints(GpMatrix* matrix, GpPointF* points, int count);
Status GdipTransformMatrixPointsI(GpMatrix* matrix, GpPoint* points, int count);
Status GdipVectorTransformMatrixPoints(GpMatrix* matrix, GpPointF* points, int count);
Status GdipVectorTransformMatrixPointsI(GpMatrix* matrix, GpPoint* points, int count);
Status GdipIsMatrixInvertible(GpMatrix* matrix, bool* result);
Status GdipIsMatrixIdentity(GpMatrix* matrix, bool* result);

// ---- Images ---------------------------------------------------------------------------------

// Decodes PNG (alpha kept), BMP and JPEG bytes; anything else answers UnknownImageFormat and a
// null image. The bytes are not kept.
Status GdipLoadImageFromBytes(const uint8_t* data, size_t size, GpImage** image);
Status GdipLoadImageFromFile(const std::string& fileName, GpImage** image);
// A transparent bitmap of the size; formats other than 32-bit ones are held as 32-bit ARGB.
Status GdipCreateBitmapFromScan0(int width, int height, PixelFormat format, GpBitmap** bitmap);
Status GdipCloneImage(GpImage* image, GpImage** clone);
Status GdipDisposeImage(GpImage* image);
Status GdipGetImageRawFormat(GpImage* image, GpGuid* format);
Status GdipGetImagePixelFormat(GpImage* image, PixelFormat* format);
Status GdipGetImageWidth(GpImage* image, uint32_t* width);
Status GdipGetImageHeight(GpImage* image, uint32_t* height);
Status GdipBitmapGetPixel(GpBitmap* bitmap, int x, int y, ARGB* color);
Status GdipBitmapSetPixel(GpBitmap* bitmap, int x, int y, ARGB color);
// A new image of the given size (both above 0) showing the whole image, smoothly scaled.
Status GdipGetImageThumbnail(GpImage* image, uint32_t width, uint32_t height, GpImage** thumb);
Status GdipImageRotateFlip(GpImage* image, RotateFlipType type);
Status GdipGetImageEncoders(std::vector<ImageCodecInfo>* encoders);
// Encodes the image with the encoder named by clsid. The file is written whole or not at all.
// A multi-frame save flag answers NotImplemented: none of the encoders here keeps frames.
Status GdipSaveImageToFile(GpImage* image, const std::string& fileName, const GpGuid* clsid,
                           const EncoderParameters* params);
Status GdipSaveImageToStream(GpImage* image, std::vector<uint8_t>* stream, const GpGuid* clsid,
                             const EncoderParameters* params);
// Adding frames to a multi-frame file: no encoder here writes one, so NotImplemented.
Status GdipSaveAdd(GpImage* image, const EncoderParameters* params);
Status GdipSaveAddImage(GpImage* image, GpImage* newImage, const EncoderParameters* params);
// A new 32-bit platform bitmap of the image, laid over the background colour where the image
// is not opaque; the caller owns it.
Status GdipCreateHBITMAPFromBitmap(GpBitmap* bitmap, TBitmap** hbmReturn, ARGB background);
// Reads the pixels of a bitmap as 32-bit ARGB rows, stride 4 * width (platform users: tests,
// exports). InsufficientBuffer when the span is too small.
Status GdipBitmapReadPixels(GpBitmap* bitmap, uint32_t* pixels, size_t count);

Status GdipCreateImageAttributes(GpImageAttributes** attributes);
Status GdipCloneImageAttributes(GpImageAttributes* attributes, GpImageAttributes** clone);
Status GdipDisposeImageAttributes(GpImageAttributes* attributes);
// Each adjustment is kept per kind of object (ColorAdjustType). Images and textures are drawn
// with the bitmap kind's adjustments when any is set for it, else with the default kind's.
// They apply in this order: colour key, remap table, colour matrix, threshold, gamma, output
// channel. NoOp switches the kind's adjustments off while it is set.
Status GdipResetImageAttributes(GpImageAttributes* attributes, ColorAdjustType type);
// Clears the kind's colour matrix (the identity).
Status GdipSetImageAttributesToIdentity(GpImageAttributes* attributes, ColorAdjustType type);
// Pixels whose every channel lies between low and high (alpha ignored) are left out when drawn.
Status GdipSetImageAttributesColorKeys(GpImageAttributes* attributes, ColorAdjustType type,
                                       bool enable, ARGB colorLow, ARGB colorHigh);
// With ColorMatrixFlagsSkipGrays grey pixels (red = green = blue) keep their colour; with
// ColorMatrixFlagsAltGray they take grayMatrix instead.
Status GdipSetImageAttributesColorMatrix(GpImageAttributes* attributes, ColorAdjustType type,
                                         bool enable, const ColorMatrix* colorMatrix,
                                         const ColorMatrix* grayMatrix, ColorMatrixFlags flags);
// Each of red, green and blue becomes full at or above threshold (0..1), else none.
Status GdipSetImageAttributesThreshold(GpImageAttributes* attributes, ColorAdjustType type,
                                       bool enable, float threshold);
// Each of red, green and blue v (0..1) becomes v to the power gamma (0.1 .. 5).
Status GdipSetImageAttributesGamma(GpImageAttributes* attributes, ColorAdjustType type, bool enable,
                                   float gamma);
Status GdipSetImageAttributesNoOp(GpImageAttributes* attributes, ColorAdjustType type, bool enable);
// One ink of the colour's CMYK separation shown as grey: the more ink, the darker.
Status GdipSetImageAttributesOutputChannel(GpImageAttributes* attributes, ColorAdjustType type,
                                           bool enable, ColorChannelFlags channelFlags);
// Colour profiles have no counterpart here: NotImplemented when enabling.
Status GdipSetImageAttributesOutputChannelColorProfile(GpImageAttributes* attributes,
                                                       ColorAdjustType type, bool enable,
                                                       const std::string& colorProfileFilename);
Status GdipSetImageAttributesRemapTable(GpImageAttributes* attributes, ColorAdjustType type,
                                        bool enable, uint32_t mapSize, const ColorMap* map);
// How the area around an image is filled when it is laid as a pattern (kept for the callers
// that ask; drawing here always places one image).
Status GdipSetImageAttributesWrapMode(GpImageAttributes* attributes, WrapMode wrap, ARGB color,
                                      bool clamp);
// The palette's colours as the kind's adjustments change them.
Status GdipGetImageAttributesAdjustedPalette(GpImageAttributes* attributes, ColorPalette* palette,
                                             ColorAdjustType type);

// ---- Fonts and string formats ---------------------------------------------------------------

// FontFamilyNotFound (and a null family) for a family neither the system nor the font table
// knows.
Status GdipCreateFontFamilyFromName(const std::string& name, GpFontFamily** family);
Status GdipGetGenericFontFamilySansSerif(GpFontFamily** family);
Status GdipGetGenericFontFamilySerif(GpFontFamily** family);
Status GdipGetGenericFontFamilyMonospace(GpFontFamily** family);
Status GdipDeleteFontFamily(GpFontFamily* family);
Status GdipGetFamilyName(GpFontFamily* family, std::string* name);
// emSize in the unit (points at 96 dpi, or pixels).
Status GdipCreateFont(GpFontFamily* family, float emSize, int style, Unit_ unit, GpFont** font);
Status GdipDeleteFont(GpFont* font);
Status GdipGetFontSize(GpFont* font, float* size);
Status GdipGetFontStyle(GpFont* font, int* style);
// The font's line height in pixels.
Status GdipGetFontHeight(GpFont* font, float* height);

Status GdipCreateStringFormat(int formatFlags, uint16_t language, GpStringFormat** format);
Status GdipCloneStringFormat(GpStringFormat* format, GpStringFormat** clone);
Status GdipDeleteStringFormat(GpStringFormat* format);
Status GdipSetStringFormatAlign(GpStringFormat* format, StringAlignment align);
Status GdipGetStringFormatAlign(GpStringFormat* format, StringAlignment* align);
Status GdipSetStringFormatLineAlign(GpStringFormat* format, StringAlignment align);
Status GdipGetStringFormatLineAlign(GpStringFormat* format, StringAlignment* align);
Status GdipSetStringFormatFlags(GpStringFormat* format, int flags);
Status GdipGetStringFormatFlags(GpStringFormat* format, int* flags);
Status GdipSetStringFormatTrimming(GpStringFormat* format, StringTrimming trimming);
Status GdipGetStringFormatTrimming(GpStringFormat* format, StringTrimming* trimming);
Status GdipSetStringFormatHotkeyPrefix(GpStringFormat* format, HotkeyPrefix prefix);
Status GdipGetStringFormatHotkeyPrefix(GpStringFormat* format, HotkeyPrefix* prefix);

// ---- Text helpers ---------------------------------------------------------------------------

// UTF-8 to UTF-16 and back (invalid sequences become U+FFFD).
std::u16string GdipUtf8ToUtf16(const std::string& text);
std::string GdipUtf16ToUtf8(const std::u16string& text);
