/*
 * Implements the parts of an advanced track bar (thumb, slider track, tick marks, min/max buttons
 * and value label), together with the name tables used to publish their enumerated properties.
 * Each part owns its pictures through unique_ptr and wires their change events either to a size
 * recalculation or to a plain change notification. Assign copies another part of the same kind,
 * and the order of its steps matters because size setters are ignored while a sizing picture holds
 * an image. Each class builds its property table once, lazily, in StaticClassInfo, and ClassInfo
 * returns that shared table.
 */
#include "controls/gdiplus/AdvTrackBarParts.h"

#include "controls/gdiplus/AdvTrackBar.h"
#include "controls/gdiplus/GDIPictureProps.h"

namespace {

// An owned picture whose changes run changed.
std::unique_ptr<TGDIPPicture> NewPicture(std::function<void()> changed) {
    auto p = std::make_unique<TGDIPPicture>();
    // The picture's sender argument is dropped, and the callback is moved into the handler, so
    // each picture keeps its own copy of the lambda it was given.
    p->OnChange = [changed = std::move(changed)](TObject*) { changed(); };
    return p;
}

// A null pointer counts the same as an empty picture, so callers need no separate null check.
bool HasImage(const TGDIPPicture* p) { return p && !p->Empty(); }

// A source without an image clears the target, but Clear is only called when the target has
// something to clear, so copying empty onto empty makes no call at all.
void CopyPicture(TGDIPPicture* to, const TGDIPPicture* from) {
    if (HasImage(from)) {
        to->Assign(*from);
    } else if (!to->Empty()) {
        to->Clear();
    }
}

// Marked noreturn, so each Assign below can dereference its cast result right after the null
// check. For example, assigning a label to a slider raises "Cannot assign a TTrackBarLabel to a
// TTrackBarSlider".
[[noreturn]] void AssignError(const TPersistent& source, const char* target) {
    throw EConvertError("Cannot assign a " + source.ClassName() + " to a " + target);
}

}  // namespace

// ---- enumeration names ----------------------------------------------------------------------

const TEnumNames& ThumbShapeNames() {
    // Each table is a function-local static built on first call and shared afterwards, pairing
    // every published name with its integer value; the tables below follow the same pattern.
    static const TEnumNames n = {
        {"tsPointer", 0},      {"tsRectangle", 1},     {"tsRoundRect", 2},      {"tsRound", 3},
        {"tsLine", 4},         {"tsPointerLeftUp", 5}, {"tsPointerRightUp", 6}, {"tsTriangle", 7},
        {"tsTriangleLeft", 8}, {"tsTriangleRight", 9}};
    return n;
}
const TEnumNames& ThumbPointerNames() {
    static const TEnumNames n = {{"tpLeft", 0}, {"tpCenter", 1}, {"tpRight", 2}};
    return n;
}
const TEnumNames& TickStyleNames() {
    static const TEnumNames n = {{"tsNone", 0}, {"tsAuto", 1}, {"tsManual", 2}};
    return n;
}
const TEnumNames& TickMarkNames() {
    static const TEnumNames n = {{"tmBottomRight", 0}, {"tmTopLeft", 1}, {"tmBoth", 2}};
    return n;
}
const TEnumNames& LabelPositionNames() {
    static const TEnumNames n = {{"lpTopCenter", 0},    {"lpTopLeft", 1},    {"lpTopRight", 2},
                                 {"lpBottomCenter", 3}, {"lpBottomLeft", 4}, {"lpBottomRight", 5}};
    return n;
}
const TEnumNames& TrackButtonShapeNames() {
    static const TEnumNames n = {{"bsRound", 0}, {"bsRectangle", 1}};
    return n;
}
const TEnumNames& TrackGradientDirectionNames() {
    static const TEnumNames n = {
        {"gdHorizontal", 0}, {"gdVertical", 1}, {"gdHorizontalInOut", 2}, {"gdVerticalInOut", 3}};
    return n;
}
const TEnumNames& GDIPGradientNames() {
    static const TEnumNames n = {
        {"ggRadial", 0}, {"ggVertical", 1}, {"ggDiagonalForward", 2}, {"ggDiagonalBackward", 3}};
    return n;
}
const TEnumNames& MoveOnClickNames() {
    static const TEnumNames n = {{"mcStep", 0}, {"mcMove", 1}, {"mcMoveSlide", 2}};
    return n;
}
const TEnumNames& TrackBarOrientationNames() {
    static const TEnumNames n = {{"trHorizontal", 0}, {"trVertical", 1}};
    return n;
}

// ---- thumb ----------------------------------------------------------------------------------

TTrackBarFace::TTrackBarFace(TColor border, TGDIPGradient gradientMirror, bool mirrorNotifies)
    : normal_{border, 0xEEDBC8, 0xF6DDC9, 0xEDD4C0, 0xF7E1D0},
      gradientMirror_(gradientMirror),
      mirrorNotifies_(mirrorNotifies) {}

// Goes through the five individual setters rather than assigning normal_ in one step;
// TTrackBarButtons::Assign uses this to route the border and main colours through those setters.
void TTrackBarFace::SetNormal(const TFaceColors& c) {
    SetBorderColor(c.Border);
    SetColor(c.Color);
    SetColorTo(c.ColorTo);
    SetColorMirror(c.ColorMirror);
    SetColorMirrorTo(c.ColorMirrorTo);
}
void TTrackBarFace::SetHot(const TFaceColors& c) {
    SetBorderColorHot(c.Border);
    SetColorHot(c.Color);
    SetColorHotTo(c.ColorTo);
    SetColorMirrorHot(c.ColorMirror);
    SetColorMirrorHotTo(c.ColorMirrorTo);
}
void TTrackBarFace::SetDown(const TFaceColors& c) {
    SetBorderColorDown(c.Border);
    SetColorDown(c.Color);
    SetColorDownTo(c.ColorTo);
    SetColorMirrorDown(c.ColorMirror);
    SetColorMirrorDownTo(c.ColorMirrorTo);
}

TTrackBarThumb::TTrackBarThumb() : TTrackBarFace(0x9D6F40, ggRadial, true) {
    // All four thumb pictures share one handler that recomputes the thumb size. The lambda
    // captures this, which holds because the pictures are members owned by the thumb.
    auto sized = [this] { UpdateSizeFromPicture(); };
    picture_ = NewPicture(sized);
    pictureHot_ = NewPicture(sized);
    pictureDown_ = NewPicture(sized);
    pictureDisabled_ = NewPicture(sized);
}
TTrackBarThumb::~TTrackBarThumb() = default;

void TTrackBarThumb::SetSize(int v) {
    // While the main picture has an image, the size comes from UpdateSizeFromPicture, so an
    // explicit value is dropped without notice.
    if (HasImage(picture_.get())) return;
    Notify(size_, v);
}

void TTrackBarThumb::SetWidth(int v) {
    if (HasImage(picture_.get())) return;
    Notify(width_, v);
}

// A thumb not attached to a track bar rejects every change, and the owning track bar can also veto
// the value through CanSetThumbPointer; in both cases no change is signalled.
void TTrackBarThumb::SetThumbPointer(TThumbPointer v) {
    if (v == thumbPointer_ || !AdvTrackBar) return;
    if (!AdvTrackBar->CanSetThumbPointer(this, v)) return;
    thumbPointer_ = v;
    Changed();
}

// Writes the fields directly, because SetSize and SetWidth would refuse while the picture is
// loaded. With a 20x12 picture, a horizontal bar gets size 12 and width 20, and a vertical bar
// gets size 20 and width 12. Without an owner or an image, the sizes stay as they are.
void TTrackBarThumb::UpdateSizeFromPicture() {
    if (HasImage(picture_.get()) && AdvTrackBar) {
        picture_->GetImageSizes();
        if (AdvTrackBar->Orientation() == trVertical) {
            width_ = picture_->Height();
            size_ = picture_->Width();
        } else {
            size_ = picture_->Height();
            width_ = picture_->Width();
        }
    }
    // Runs even when the picture was just cleared, so listeners still hear about the change.
    Changed();
}

// Unlike the other parts, a thumb silently ignores a source of another type instead of throwing.
// The colour sets and gradients are copied straight into the fields.
void TTrackBarThumb::Assign(const TPersistent& source) {
    auto* s = dynamic_cast<const TTrackBarThumb*>(&source);
    if (!s) return;  // a thumb ignores other sources
    normal_ = s->normal_;
    hot_ = s->hot_;
    down_ = s->down_;
    disabled_ = s->disabled_;
    steps_ = s->steps_;
    gradient_ = s->gradient_;
    gradientMirror_ = s->gradientMirror_;
    // Pictures first: a copied picture then decides Width and Size below.
    CopyPicture(picture_.get(), s->picture_.get());
    CopyPicture(pictureHot_.get(), s->pictureHot_.get());
    CopyPicture(pictureDown_.get(), s->pictureDown_.get());
    CopyPicture(pictureDisabled_.get(), s->pictureDisabled_.get());
    // If the source's main picture had an image, these two setters do nothing, and the sizes are
    // whatever the picture handler derived; that derivation needs an owning track bar. With no
    // image, the source's values are taken.
    SetWidth(s->width_);
    SetShape(s->shape_);
    SetStyle(s->style_);
    SetSize(s->size_);
    // Applied last, and subject to the same owner check and veto as any other call.
    SetThumbPointer(s->thumbPointer_);
}

const TClassInfo& TTrackBarThumb::StaticClassInfo() {
    // The immediately invoked lambda builds the table only once; later calls return the same
    // object.
    static const TClassInfo info = [] {
        using T = TTrackBarThumb;
        TClassBuilder<T> b("TTrackBarThumb");
        AddFaceProps(b, false);
        // The disabled colours are added here on top of the shared face properties, because the
        // buttons table below has no disabled state.
        b.Color("ColorDisabled", &T::ColorDisabled, &T::SetColorDisabled)
            .Color("ColorDisabledTo", &T::ColorDisabledTo, &T::SetColorDisabledTo)
            .Color("ColorMirrorDisabled", &T::ColorMirrorDisabled, &T::SetColorMirrorDisabled)
            .Color("ColorMirrorDisabledTo", &T::ColorMirrorDisabledTo, &T::SetColorMirrorDisabledTo)
            .Color("BorderColorDisabled", &T::BorderColorDisabled, &T::SetBorderColorDisabled);
        AddPictureProp(b, "Picture", &T::Picture);
        AddPictureProp(b, "PictureHot", &T::PictureHot);
        AddPictureProp(b, "PictureDown", &T::PictureDown);
        AddPictureProp(b, "PictureDisabled", &T::PictureDisabled);
        b.Enum("Shape", &T::Shape, &T::SetShape, ThumbShapeNames())
            .Bool("ShowAtMinMax", &T::ShowAtMinMax, &T::SetShowAtMinMax, true)
            .Int("Size", &T::Size, &T::SetSize, 15)
            .Int("Width", &T::Width, &T::SetWidth, 10)
            .Enum("ThumbPointer", &T::ThumbPointer, &T::SetThumbPointer, ThumbPointerNames(),
                  tpCenter);
        return b.Build();
    }();
    return info;
}
// Every instance reports the one static table, so property lookups never depend on the object's
// own state.
const TClassInfo& TTrackBarThumb::ClassInfo() const { return StaticClassInfo(); }

// ---- slider ---------------------------------------------------------------------------------

TTrackBarSlider::TTrackBarSlider() {
    // Every slider picture triggers the size recalculation, even though only the main picture is
    // measured.
    auto sized = [this] { UpdateSizeFromPicture(); };
    picture_ = NewPicture(sized);
    pictureDisabled_ = NewPicture(sized);
    pictureCompleted_ = NewPicture(sized);
    pictureCompletedDisabled_ = NewPicture(sized);
}
TTrackBarSlider::~TTrackBarSlider() = default;

// Only the track thickness follows the picture. With a 100x6 image, a horizontal bar gets size 6
// and a vertical bar gets size 100. Without an owner the bar is treated as horizontal, unlike the
// thumb, which then skips the update.
void TTrackBarSlider::UpdateSizeFromPicture() {
    if (HasImage(picture_.get())) {
        picture_->GetImageSizes();
        bool vertical = AdvTrackBar && AdvTrackBar->Orientation() == trVertical;
        size_ = vertical ? picture_->Width() : picture_->Height();
        // Once a picture is loaded, the border colour is set to clNone.
        SetBorderColor(clNone);
    }
    Changed();
}

void TTrackBarSlider::Assign(const TPersistent& source) {
    auto* s = dynamic_cast<const TTrackBarSlider*>(&source);
    if (!s) AssignError(source, "TTrackBarSlider");
    // Colours and size are written directly, so no change notification fires for them. The picture
    // copies come afterwards, so once a copied main image's handler runs, it overwrites size_ and
    // sets the border colour to clNone.
    borderColor_ = s->borderColor_, borderColorDisabled_ = s->borderColorDisabled_;
    color_ = s->color_, colorTo_ = s->colorTo_;
    colorDisabled_ = s->colorDisabled_, colorDisabledTo_ = s->colorDisabledTo_;
    colorCompleted_ = s->colorCompleted_, colorCompletedTo_ = s->colorCompletedTo_;
    colorCompletedDisabled_ = s->colorCompletedDisabled_;
    colorCompletedDisabledTo_ = s->colorCompletedDisabledTo_;
    size_ = s->size_;
    rounded_ = s->rounded_;
    SetBorder3D(s->border3D_);
    SetVisible(s->visible_);
    CopyPicture(picture_.get(), s->picture_.get());
    CopyPicture(pictureDisabled_.get(), s->pictureDisabled_.get());
    pictureStretched_ = s->pictureStretched_;
    CopyPicture(pictureCompleted_.get(), s->pictureCompleted_.get());
    CopyPicture(pictureCompletedDisabled_.get(), s->pictureCompletedDisabled_.get());
    // Offset goes through its setter last, after all pictures are in place.
    SetOffset(s->offset_);
}

const TClassInfo& TTrackBarSlider::StaticClassInfo() {
    static const TClassInfo info = [] {
        using T = TTrackBarSlider;
        TClassBuilder<T> b("TTrackBarSlider");
        // Unlike the thumb and buttons, the slider registers every colour itself rather than
        // through AddFaceProps.
        b.Bool("Border3D", &T::Border3D, &T::SetBorder3D, true)
            .Color("BorderColor", &T::BorderColor, &T::SetBorderColor)
            .Color("BorderColorDisabled", &T::BorderColorDisabled, &T::SetBorderColorDisabled)
            .Color("Color", &T::Color, &T::SetColor)
            .Color("ColorTo", &T::ColorTo, &T::SetColorTo)
            .Color("ColorDisabled", &T::ColorDisabled, &T::SetColorDisabled)
            .Color("ColorDisabledTo", &T::ColorDisabledTo, &T::SetColorDisabledTo)
            .Color("ColorCompleted", &T::ColorCompleted, &T::SetColorCompleted)
            .Color("ColorCompletedTo", &T::ColorCompletedTo, &T::SetColorCompletedTo)
            .Color("ColorCompletedDisabled", &T::ColorCompletedDisabled,
                   &T::SetColorCompletedDisabled)
            .Color("ColorCompletedDisabledTo", &T::ColorCompletedDisabledTo,
                   &T::SetColorCompletedDisabledTo)
            .Enum("Direction", &T::Direction, &T::SetDirection, TrackGradientDirectionNames());
        AddPictureProp(b, "Picture", &T::Picture);
        AddPictureProp(b, "PictureDisabled", &T::PictureDisabled);
        AddPictureProp(b, "PictureCompleted", &T::PictureCompleted);
        AddPictureProp(b, "PictureCompletedDisabled", &T::PictureCompletedDisabled);
        b.Bool("PictureStretched", &T::PictureStretched, &T::SetPictureStretched, false)
            .Bool("Rounded", &T::Rounded, &T::SetRounded, false)
            .Int("Size", &T::Size, &T::SetSize, 2)
            .Bool("Visible", &T::Visible, &T::SetVisible, true)
            .Int("Offset", &T::Offset, &T::SetOffset, 10);
        return b.Build();
    }();
    return info;
}
const TClassInfo& TTrackBarSlider::ClassInfo() const { return StaticClassInfo(); }

// ---- tick marks -----------------------------------------------------------------------------

TTrackBarTick::TTrackBarTick() {
    // Tick text starts in Tahoma, and font edits are forwarded as a change of the tick part.
    font_.SetName("Tahoma");
    font_.OnChange = [this] { Changed(); };
    // Tick pictures only signal a change; unlike the thumb and slider, nothing here derives a size
    // from them.
    auto changed = [this] { Changed(); };
    picture_ = NewPicture(changed);
    pictureDisabled_ = NewPicture(changed);
}
TTrackBarTick::~TTrackBarTick() = default;

void TTrackBarTick::Assign(const TPersistent& source) {
    auto* s = dynamic_cast<const TTrackBarTick*>(&source);
    if (!s) AssignError(source, "TTrackBarTick");
    // Nearly every value goes through its setter. The two show-image fields are the exception and
    // are written directly.
    SetColor(s->color_);
    SetColorDisabled(s->colorDisabled_);
    SetSize(s->size_);
    SetPosition(s->position_);
    SetStyle(s->style_);
    CopyPicture(picture_.get(), s->picture_.get());
    CopyPicture(pictureDisabled_.get(), s->pictureDisabled_.get());
    font_.Assign(s->font_);
    SetShowText(s->showText_);
    SetLine3D(s->line3D_);
    showImageAtThumbOnly_ = s->showImageAtThumbOnly_;
    showImageAtSteps_ = s->showImageAtSteps_;
    SetSpacing(s->spacing_);
}

const TClassInfo& TTrackBarTick::StaticClassInfo() {
    static const TClassInfo info = [] {
        using T = TTrackBarTick;
        TClassBuilder<T> b("TTrackBarTick");
        // Font is published as a nested object through an accessor rather than a getter/setter
        // pair, so streaming edits the owned font in place.
        b.Color("Color", &T::Color, &T::SetColor)
            .Color("ColorDisabled", &T::ColorDisabled, &T::SetColorDisabled)
            .Object(
                "Font", [](T& t) { return t.Font(); }, FontClassInfo())
            .Bool("Line3D", &T::Line3D, &T::SetLine3D, false);
        AddPictureProp(b, "Picture", &T::Picture);
        AddPictureProp(b, "PictureDisabled", &T::PictureDisabled);
        b.Enum("Position", &T::Position, &T::SetPosition, TickMarkNames(), tmBottomRight)
            .Bool("RotateFontVert", &T::RotateFontVert, &T::SetRotateFontVert, true)
            .Enum("Style", &T::Style, &T::SetStyle, TickStyleNames(), tsAuto)
            .Bool("ShowText", &T::ShowText, &T::SetShowText, false)
            .Bool("ShowImageAtThumbOnly", &T::ShowImageAtThumbOnly, &T::SetShowImageAtThumbOnly,
                  false)
            .Int("ShowImageAtSteps", &T::ShowImageAtSteps, &T::SetShowImageAtSteps, 1)
            .Int("Spacing", &T::Spacing, &T::SetSpacing, 8)
            .Int("Size", &T::Size, &T::SetSize, 4);
        return b.Build();
    }();
    return info;
}
const TClassInfo& TTrackBarTick::ClassInfo() const { return StaticClassInfo(); }

// ---- min/max buttons ------------------------------------------------------------------------

TTrackBarButtons::TTrackBarButtons() : TTrackBarFace(0x8D572F, ggVertical, false) {
    // Only the normal min and max pictures are wired to the size recalculation. The hot and
    // pressed ones are created without a handler.
    auto sized = [this] { UpdateSizeFromPicture(); };
    minPicture_ = NewPicture(sized);
    maxPicture_ = NewPicture(sized);
    // The hot and pressed pictures take effect at the next paint.
    minPictureHot_ = std::make_unique<TGDIPPicture>();
    minPictureDown_ = std::make_unique<TGDIPPicture>();
    maxPictureHot_ = std::make_unique<TGDIPPicture>();
    maxPictureDown_ = std::make_unique<TGDIPPicture>();
}
TTrackBarButtons::~TTrackBarButtons() = default;

void TTrackBarButtons::SetSize(int v) {
    // An image in either normal picture fixes the button size, so explicit values are dropped
    // while one is present.
    if (HasImage(minPicture_.get()) || HasImage(maxPicture_.get())) return;
    Notify(size_, v);
}

void TTrackBarButtons::UpdateSizeFromPicture() {
    // The min picture wins when both have images; the max picture is used only when the min one is
    // empty.
    TGDIPPicture* p = HasImage(minPicture_.get())   ? minPicture_.get()
                      : HasImage(maxPicture_.get()) ? maxPicture_.get()
                                                    : nullptr;
    if (p && AdvTrackBar) {
        p->GetImageSizes();
        // The axis is opposite to the slider's. A 24x16 button picture gives size 24 on a
        // horizontal bar and 16 on a vertical one.
        size_ = AdvTrackBar->Orientation() == trVertical ? p->Height() : p->Width();
    }
    Changed();
}

void TTrackBarButtons::Assign(const TPersistent& source) {
    auto* s = dynamic_cast<const TTrackBarButtons*>(&source);
    if (!s) AssignError(source, "TTrackBarButtons");
    // The border and the normal, hot and pressed colours notify; the mirror colours are copied.
    SetNormal({s->normal_.Border, s->normal_.Color, s->normal_.ColorTo, normal_.ColorMirror,
               normal_.ColorMirrorTo});
    SetHot({s->hot_.Border, s->hot_.Color, s->hot_.ColorTo, hot_.ColorMirror, hot_.ColorMirrorTo});
    SetDown({s->down_.Border, s->down_.Color, s->down_.ColorTo, down_.ColorMirror,
             down_.ColorMirrorTo});
    // The pairs hold pointers, so writing through "to" updates this part's colour sets even though
    // the structured binding copies the pair.
    for (auto [to, from] : {std::pair{&normal_, &s->normal_}, std::pair{&hot_, &s->hot_},
                            std::pair{&down_, &s->down_}}) {
        to->ColorMirror = from->ColorMirror;
        to->ColorMirrorTo = from->ColorMirrorTo;
    }
    // All six pictures are copied, but only the min and max normal ones can change the size
    // through their handlers.
    CopyPicture(minPicture_.get(), s->minPicture_.get());
    CopyPicture(minPictureHot_.get(), s->minPictureHot_.get());
    CopyPicture(minPictureDown_.get(), s->minPictureDown_.get());
    CopyPicture(maxPicture_.get(), s->maxPicture_.get());
    CopyPicture(maxPictureHot_.get(), s->maxPictureHot_.get());
    CopyPicture(maxPictureDown_.get(), s->maxPictureDown_.get());
    SetVisible(s->visible_);
    // Called after the pictures, so a copied image takes precedence over the source's stored size.
    SetSize(s->size_);
    SetShape(s->shape_);
    SetCornerRadius(s->cornerRadius_);
    repeatClick_ = s->repeatClick_;
    repeatPause_ = s->repeatPause_;
    SetRotateText(s->rotateText_);
    initRepeatPause_ = s->initRepeatPause_;
    SetSpacing(s->spacing_);
    step_ = s->step_;
}

const TClassInfo& TTrackBarButtons::StaticClassInfo() {
    static const TClassInfo info = [] {
        using T = TTrackBarButtons;
        TClassBuilder<T> b("TTrackBarButtons");
        // The true flag here and the false flag in the thumb table are the only difference in how
        // the two parts register their shared face properties.
        AddFaceProps(b, true);
        AddPictureProp(b, "MinPicture", &T::MinPicture);
        AddPictureProp(b, "MinPictureHot", &T::MinPictureHot);
        AddPictureProp(b, "MinPictureDown", &T::MinPictureDown);
        AddPictureProp(b, "MaxPicture", &T::MaxPicture);
        AddPictureProp(b, "MaxPictureHot", &T::MaxPictureHot);
        AddPictureProp(b, "MaxPictureDown", &T::MaxPictureDown);
        b.Int("InitRepeatPause", &T::InitRepeatPause, &T::SetInitRepeatPause, 400)
            .Int("RepeatPause", &T::RepeatPause, &T::SetRepeatPause, 100)
            .Bool("RepeatClick", &T::RepeatClick, &T::SetRepeatClick, true)
            .Bool("RotateText", &T::RotateText, &T::SetRotateText, true)
            .Bool("Visible", &T::Visible, &T::SetVisible, false)
            .Int("Size", &T::Size, &T::SetSize, 20)
            .Enum("Shape", &T::Shape, &T::SetShape, TrackButtonShapeNames(), bsRound)
            .Int("Spacing", &T::Spacing, &T::SetSpacing, 2)
            .Int("Step", &T::Step, &T::SetStep, 1);
        return b.Build();
    }();
    return info;
}
const TClassInfo& TTrackBarButtons::ClassInfo() const { return StaticClassInfo(); }

// ---- label ----------------------------------------------------------------------------------

TTrackBarLabel::TTrackBarLabel() {
    // The label font starts in Tahoma, and font edits are forwarded as a change of the label.
    font_.SetName("Tahoma");
    font_.OnChange = [this] { Changed(); };
}

void TTrackBarLabel::Assign(const TPersistent& source) {
    auto* s = dynamic_cast<const TTrackBarLabel*>(&source);
    if (!s) AssignError(source, "TTrackBarLabel");
    // Visible and Format bypass their setters, so only Position signals a change during the copy.
    visible_ = s->visible_;
    format_ = s->format_;
    font_.Assign(s->font_);
    SetPosition(s->position_);
}

const TClassInfo& TTrackBarLabel::StaticClassInfo() {
    static const TClassInfo info = [] {
        using T = TTrackBarLabel;
        // Built as a single chained expression, because the label adds no picture properties that
        // need separate helper calls.
        return TClassBuilder<T>("TTrackBarLabel")
            .Bool("Visible", &T::Visible, &T::SetVisible, false)
            .Enum("Position", &T::Position, &T::SetPosition, LabelPositionNames(), lpTopCenter)
            .Object(
                "Font", [](T& t) { return t.Font(); }, FontClassInfo())
            .Str("Format", &T::Format, &T::SetFormat)
            .Int("Spacing", &T::Spacing, &T::SetSpacing, 4)
            .Build();
    }();
    return info;
}
const TClassInfo& TTrackBarLabel::ClassInfo() const { return StaticClassInfo(); }
