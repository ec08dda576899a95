// The text side of the GDI+ object layer: string formats, font families, fonts, and measuring
// and drawing strings, also with framework fonts.

#include <cmath>

#include "controls/gdiplus/AdvGDIP.h"
#include "platform/ui/Canvas.h"

// ---- String formats -------------------------------------------------------------------------

TGPStringFormat::TGPStringFormat(int formatFlags, uint16_t language) {
    // The creation status is stored in lastResult, not returned, so callers read it after
    // construction to know whether nativeFormat is usable.
    lastResult = GdipCreateStringFormat(formatFlags, language, &nativeFormat);
}
TGPStringFormat::TGPStringFormat(const TGPStringFormat* format) {
    // A null source sends nullptr to the clone call, and whatever status GDI+ gives for that ends
    // up in lastResult.
    lastResult = GdipCloneStringFormat(format ? format->nativeFormat : nullptr, &nativeFormat);
}
// Adopts a native format that was already created, together with its status; the destructor
// deletes it, so this object becomes its only owner.
TGPStringFormat::TGPStringFormat(GpStringFormat* cloned, Status status) : nativeFormat(cloned) {
    lastResult = status;
}
// Deleting here means each wrapper must hold its own handle; two wrappers sharing one pointer
// would both delete it.
TGPStringFormat::~TGPStringFormat() { GdipDeleteStringFormat(nativeFormat); }

Status TGPStringFormat::SetAlignment(StringAlignment align) {
    return SetStatus(GdipSetStringFormatAlign(nativeFormat, align));
}
StringAlignment TGPStringFormat::GetAlignment() {
    return Query(GdipGetStringFormatAlign, nativeFormat, StringAlignmentNear);
}
Status TGPStringFormat::SetLineAlignment(StringAlignment align) {
    return SetStatus(GdipSetStringFormatLineAlign(nativeFormat, align));
}
StringAlignment TGPStringFormat::GetLineAlignment() {
    return Query(GdipGetStringFormatLineAlign, nativeFormat, StringAlignmentNear);
}
Status TGPStringFormat::SetFormatFlags(int flags) {
    return SetStatus(GdipSetStringFormatFlags(nativeFormat, flags));
}
int TGPStringFormat::GetFormatFlags() { return Query(GdipGetStringFormatFlags, nativeFormat, 0); }
Status TGPStringFormat::SetTrimming(StringTrimming trimming) {
    return SetStatus(GdipSetStringFormatTrimming(nativeFormat, trimming));
}
StringTrimming TGPStringFormat::GetTrimming() {
    return Query(GdipGetStringFormatTrimming, nativeFormat, StringTrimmingNone);
}
Status TGPStringFormat::SetHotkeyPrefix(HotkeyPrefix prefix) {
    return SetStatus(GdipSetStringFormatHotkeyPrefix(nativeFormat, prefix));
}
HotkeyPrefix TGPStringFormat::GetHotkeyPrefix() {
    return Query(GdipGetStringFormatHotkeyPrefix, nativeFormat, HotkeyPrefixNone);
}

// ---- Font families and fonts ----------------------------------------------------------------

TGPFontFamily::TGPFontFamily(const std::string& name, const TGPFontCollection*) {
    // The lookup is by name alone. A failed lookup shows up as a non-Ok lastResult, which the
    // name-based TGPFont constructor checks before it falls back.
    lastResult = GdipCreateFontFamilyFromName(name, &nativeFamily);
}
TGPFontFamily::TGPFontFamily(GpFontFamily* nativeOrig, Status status) : nativeFamily(nativeOrig) {
    lastResult = status;
}
TGPFontFamily::~TGPFontFamily() { GdipDeleteFontFamily(nativeFamily); }

namespace {
// Calls the given generic-family getter and wraps the handle and its status in a new heap object;
// the function-local statics below make each getter run once per program.
TGPFontFamily* CachedGeneric(Status (*make)(GpFontFamily**)) {
    GpFontFamily* f = nullptr;
    const Status s = make(&f);
    return new TGPFontFamily(f, s);
}
}  // namespace

TGPFontFamily* TGPFontFamily::GenericSansSerif() {
    // Lives until the program ends, as every caller may keep it.
    static TGPFontFamily* family = CachedGeneric(GdipGetGenericFontFamilySansSerif);
    return family;
}
TGPFontFamily* TGPFontFamily::GenericSerif() {
    // Same once-only, never-deleted pattern as GenericSansSerif.
    static TGPFontFamily* family = CachedGeneric(GdipGetGenericFontFamilySerif);
    return family;
}
TGPFontFamily* TGPFontFamily::GenericMonospace() {
    static TGPFontFamily* family = CachedGeneric(GdipGetGenericFontFamilyMonospace);
    return family;
}
std::string TGPFontFamily::GetFamilyName() {
    std::string name;
    SetStatus(GdipGetFamilyName(nativeFamily, &name));
    return name;
}

TGPFont::TGPFont(const TGPFontFamily* family, float emSize, int style, Unit_ unit) {
    // A null family sends nullptr to GdipCreateFont, and the resulting status is kept in
    // lastResult.
    lastResult =
        GdipCreateFont(family ? family->Native() : nullptr, emSize, style, unit, &nativeFont);
}
TGPFont::TGPFont(const std::string& familyName, float emSize, TFontStyles style, Unit_ unit,
                 const TGPFontCollection* fontCollection) {
    // The family is a local that is destroyed when the constructor returns, after the font has
    // been created from it.
    TGPFontFamily family(familyName, fontCollection);
    lastResult = GdipCreateFont(family.Native(), emSize, style, unit, &nativeFont);
    // If the named family fails, the font is retried with the shared generic sans-serif family;
    // lastResult then reflects only that second attempt.
    if (lastResult != Ok) {
        lastResult = GdipCreateFont(TGPFontFamily::GenericSansSerif()->Native(), emSize, style,
                                    unit, &nativeFont);
    }
}
TGPFont::TGPFont(GpFont* font, Status status) : nativeFont(font) { lastResult = status; }
TGPFont::~TGPFont() { GdipDeleteFont(nativeFont); }
float TGPFont::GetSize() { return Query(GdipGetFontSize, nativeFont, 0); }
int TGPFont::GetStyle() { return Query(GdipGetFontStyle, nativeFont, 0); }
float TGPFont::GetHeight() { return Query(GdipGetFontHeight, nativeFont, 0); }

// ---- Text on graphics -----------------------------------------------------------------------

namespace {
// These unwrap the helpers and tolerate null: a null wrapper becomes a null native pointer instead
// of being dereferenced.
GpFont* F(const TGPFont* font) { return font ? font->Native() : nullptr; }
GpStringFormat* SF(const TGPStringFormat* f) { return f ? f->Native() : nullptr; }
GpBrush* Br(const TGPBrush* b) { return b ? b->Native() : nullptr; }
}  // namespace

Status TGPGraphics::MeasureString(const std::u16string& text, int length, const TGPFont* font,
                                  const TGPRectF& layoutRect, const TGPStringFormat* stringFormat,
                                  TGPRectF& boundingBox, int* codepointsFitted, int* linesFilled) {
    // length goes to GDI+ unchanged, where -1 means the text runs up to its terminator;
    // MeasureWhole relies on this.
    return SetStatus(GdipMeasureString(nativeGraphics, text.c_str(), length, F(font), &layoutRect,
                                       SF(stringFormat), &boundingBox, codepointsFitted,
                                       linesFilled));
}
Status TGPGraphics::MeasureString(const std::u16string& text, int length, const TGPFont* font,
                                  const TGPPointF& origin, const TGPStringFormat* stringFormat,
                                  TGPRectF& boundingBox) {
    // A zero width and height give GDI+ no layout limit, so text measured from a point is not
    // wrapped.
    const TGPRectF layout{origin.X, origin.Y, 0, 0};
    return MeasureString(text, length, font, layout, stringFormat, boundingBox);
}
Status TGPGraphics::MeasureString(const std::u16string& text, int length, const TGPFont* font,
                                  const TGPRectF& layoutRect, TGPRectF& boundingBox) {
    return MeasureString(text, length, font, layoutRect, nullptr, boundingBox);
}
Status TGPGraphics::DrawString(const std::u16string& text, int length, const TGPFont* font,
                               const TGPRectF& layoutRect, const TGPStringFormat* stringFormat,
                               const TGPBrush* brush) {
    return SetStatus(GdipDrawString(nativeGraphics, text.c_str(), length, F(font), &layoutRect,
                                    SF(stringFormat), Br(brush)));
}
Status TGPGraphics::DrawString(const std::u16string& text, int length, const TGPFont* font,
                               const TGPPointF& origin, const TGPStringFormat* stringFormat,
                               const TGPBrush* brush) {
    const TGPRectF layout{origin.X, origin.Y, 0, 0};
    return DrawString(text, length, font, layout, stringFormat, brush);
}
Status TGPGraphics::DrawString(const std::u16string& text, int length, const TGPFont* font,
                               const TGPPointF& origin, const TGPBrush* brush) {
    return DrawString(text, length, font, origin, nullptr, brush);
}
Status TGPGraphics::MeasureString(const std::string& text, int length, const TGPFont* font,
                                  const TGPRectF& layoutRect, const TGPStringFormat* stringFormat,
                                  TGPRectF& boundingBox) {
    // After conversion, length counts UTF-16 units, not UTF-8 bytes: "é" is 2 bytes but 1 unit.
    return MeasureString(GdipUtf8ToUtf16(text), length, font, layoutRect, stringFormat,
                         boundingBox);
}
Status TGPGraphics::DrawString(const std::string& text, int length, const TGPFont* font,
                               const TGPRectF& layoutRect, const TGPStringFormat* stringFormat,
                               const TGPBrush* brush) {
    return DrawString(GdipUtf8ToUtf16(text), length, font, layoutRect, stringFormat, brush);
}
Status TGPGraphics::DrawString(const std::string& text, int length, const TGPFont* font,
                               const TGPPointF& origin, const TGPStringFormat* stringFormat,
                               const TGPBrush* brush) {
    return DrawString(GdipUtf8ToUtf16(text), length, font, origin, stringFormat, brush);
}

TGPFont* TGPGraphics::MakeFont(const TFont& font) {
    auto family = std::make_unique<TGPFontFamily>(font.Name());
    const Status s = family->LastResult();
    // Only the two not-found statuses switch to Arial; any other failure keeps the family as
    // created and passes it on to the font.
    if (s == FontFamilyNotFound || s == FontStyleNotFound)
        family = std::make_unique<TGPFontFamily>("Arial");
    int style = 0;
    if (font.Style() & fsBold) style |= FontStyleBold;
    if (font.Style() & fsItalic) style |= FontStyleItalic;
    if (font.Style() & fsUnderline) style |= FontStyleUnderline;
    // Negative framework sizes are made positive, so -12 becomes a 12-point font. The caller owns
    // the returned font; both MeasureWhole and DrawText hold it in a unique_ptr.
    return new TGPFont(family.get(), float(std::abs(font.Size())), style, UnitPoint);
}

namespace {
// The measured box of a whole text in a large layout, as the width and height helpers use it.
TGPRectF MeasureWhole(TGPGraphics& g, const std::string& text, const TFont& font) {
    std::unique_ptr<TGPFont> gpfont(g.MakeFont(font));
    TGPRectF box;
    // A 10000-square layout at the origin lets ordinary text fit without wrapping, and length -1
    // measures the whole string; the measuring status is not checked.
    g.MeasureString(text, -1, gpfont.get(), TGPRectF{0, 0, 10000, 10000}, nullptr, box);
    return box;
}
}  // namespace

int TGPGraphics::TextWidth(const std::string& text, const TFont& font) {
    // nearbyint uses the current rounding mode, which is ties-to-even by default, so a width of
    // 12.5 gives 12 and 13.5 gives 14.
    return int(std::nearbyint(MeasureWhole(*this, text, font).Width));
}
int TGPGraphics::TextHeight(const std::string& text, const TFont& font) {
    return int(std::nearbyint(MeasureWhole(*this, text, font).Height));
}

int TGPGraphics::DrawText(const std::string& text, int len, TRect& rect, const TFont& font,
                          unsigned style, TColor bkColor) {
    std::unique_ptr<TGPFont> gpfont(MakeFont(font));
    const std::u16string wide = GdipUtf8ToUtf16(text);
    // With DT_CALCRECT the text is only measured, and rect is adjusted to fit it; nothing is
    // drawn.
    const bool calcOnly = (style & DT_CALCRECT) != 0;
    // The text is measured for calculation and also whenever a background must be filled, because
    // the fill uses the measured box.
    if (calcOnly || bkColor != clNone) {
        std::u16string s = wide;
        const int size = std::abs(font.Size());
        // shrink is taken off the measured width: 2 for sizes up to 8, and for size 10, 2 +
        // nearbyint(2/1.5 = 1.33) = 3; for size 14, 2 + nearbyint(4) = 6.
        int shrink = 2;
        if (size > 8) shrink = 2 + int(std::nearbyint((size - 8) / 1.5));
        // A trailing space would measure as nothing: measure an "i" in its place.
        if (s.size() > 1 && s.back() == u' ') s.back() = u'i';
        // The layout is 1000 units wider than rect so the text does not wrap at the rect's edge;
        // the height stays the rect's own.
        const TGPRectF layout{float(rect.Left), float(rect.Top),
                              float(rect.Right - rect.Left + 1000), float(rect.Bottom - rect.Top)};
        TGPRectF box;
        MeasureString(s, len, gpfont.get(), layout, nullptr, box);
        // rect is rebuilt from the measured box. Example: box width 57.3 with shrink 3 gives
        // nearbyint(54.3) = 54, so Right = Left + 54.
        rect.Right = int(std::nearbyint(box.Width - shrink)) + rect.Left;
        rect.Bottom = int(std::nearbyint(box.Height)) + rect.Top;
        if (bkColor != clNone) {
            // The fill starts one unit right of Left and is box.Width - shrink + 1 wide, so it
            // ends at Left + box.Width - shrink + 1.
            TGPSolidBrush back(ColorToOpaqueARGB(bkColor));
            FillRectangle(&back, float(rect.Left + 1), float(rect.Top), box.Width - shrink + 1,
                          box.Height);
        }
    }
    if (!calcOnly) {
        TGPSolidBrush brush(ColorToOpaqueARGB(font.Color()));
        // The text is drawn from a point, with no layout limit, so rect neither wraps nor clips
        // it; the unmodified wide string is used.
        DrawString(wide, len, gpfont.get(), TGPPointF{float(rect.Left), float(rect.Top)}, &brush);
    }
    // When neither measuring nor a background applies, rect is unchanged, and this returns its
    // original height.
    return rect.Bottom - rect.Top;
}
