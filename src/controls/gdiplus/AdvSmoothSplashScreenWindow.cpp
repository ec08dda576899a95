// The splash's items, list lines and panels, its window and the component that shows it.

#include <algorithm>
#include <cmath>
#include <map>

#include "controls/gdiplus/AdvSmoothSplashScreen.h"
#include "controls/gdiplus/GDIPPictureContainer.h"
#include "controls/gdiplus/HtmlGdipSurface.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/ImgList.h"
#include "platform/ui/LayeredWindow.h"
#include "platform/ui/TypInfo.h"

namespace {

// Gives the byte form of a picture for the "Picture" property: an empty picture gives an empty
// vector and WriteData is not called.
std::vector<uint8_t> PictureData(const TGDIPPictureBase& p) {
    return p.Empty() ? std::vector<uint8_t>() : p.WriteData();
}

// Maps the stored alignment names to their values. The function-local static is built on the first
// call, and every later call returns the same table.
const TEnumNames& PanelAlignNames() {
    static const TEnumNames n = {
        {"alNone", alNone},   {"alTop", alTop},       {"alBottom", alBottom}, {"alLeft", alLeft},
        {"alRight", alRight}, {"alClient", alClient}, {"alCustom", alCustom}};
    return n;
}

// Maps the location names to their values. DrawTopLayers reads any non-custom location's column as
// value % 3 and its row as value / 3, so the grid placement relies on these values running row by
// row from top-left.
const TEnumNames& SplashLocationNames() {
    static const TEnumNames n = {
        {"cpTopLeft", cpTopLeft},           {"cpTopCenter", cpTopCenter},
        {"cpTopRight", cpTopRight},         {"cpCenterLeft", cpCenterLeft},
        {"cpCenterCenter", cpCenterCenter}, {"cpCenterRight", cpCenterRight},
        {"cpBottomLeft", cpBottomLeft},     {"cpBottomCenter", cpBottomCenter},
        {"cpBottomRight", cpBottomRight},   {"cpCustom", cpCustom}};
    return n;
}

// Pictures of a container as the HTML engine takes them, decoded once per drawing step, and
// the image list for its "IDX:" pictures.
class PictureCache {
  public:
    // Either pointer may be null. Each drawing pass makes its own cache, so a named picture is
    // decoded at most once per pass and is not kept between passes.
    PictureCache(TGDIPPictureContainer* container, const TCustomImageList* images)
        : container_(container), images_(images) {}
    const TCustomImageList* Images() const { return images_; }
    // With no container there is no lookup, and the engine gets a null one. The lambda captures
    // this, so the cache must outlive every use of the lookup; SplashHtml keeps both inside one
    // call.
    THtmlPictureLookup Lookup() {
        if (!container_) return nullptr;
        return [this](const std::string& name) -> const TGraphic* {
            // Names that failed before are cached as empty pictures, so a miss is answered here
            // without searching the container again.
            auto it = cache_.find(name);
            if (it != cache_.end()) return it->second->Graphic();
            auto pic = std::make_unique<TPicture>();
            // A name the container lacks, or an empty picture, leaves pic empty; it is still
            // cached below.
            if (TAdvGDIPPicture* p = container_->FindPicture(name); p && !p->Empty()) {
                try {
                    pic->LoadFromBytes(p->Data());
                } catch (const EInvalidGraphic&) {
                    pic->Clear();
                }
            }
            // The pointer is taken before the move. Moving the unique_ptr into the map keeps the
            // TPicture at the same address, so the returned graphic stays valid as long as the
            // cache.
            const TGraphic* g = pic->Graphic();
            cache_[name] = std::move(pic);
            return g;
        };
    }

  private:
    TGDIPPictureContainer* container_;
    const TCustomImageList* images_;
    std::map<std::string, std::unique_ptr<TPicture>> cache_;
};

// The engine with the splash's fixed choices: line spacing 2, word wrap, no mouse or links.
THtmlResult SplashHtml(TGPGraphics* g, const std::string& text, const TRect& bounds,
                       const TFont& font, TColor url, TColor shadow, int shadowOffset,
                       PictureCache& pictures, bool measureOnly) {
    // Callers use a measuring pass (measureOnly true) to read Width and Height from the result,
    // then draw with a second call into bounds built from those numbers.
    TGPHtmlSurface surface(g);
    THtmlParams p;
    p.Font = &font;
    p.Text = text;
    p.Bounds = bounds;
    p.LinkColor = url;
    p.ShadowColor = shadow;
    p.ShadowOffset = shadowOffset;
    p.LineSpacing = 2;
    p.MeasureOnly = measureOnly;
    // A null lookup when the splash has no picture container.
    p.Pictures = pictures.Lookup();
    p.Images = pictures.Images();
    THtmlResult r;
    DrawHtmlText(surface, p, r);
    return r;
}

}  // namespace

// ---- Items ----------------------------------------------------------------------------------

namespace {

// The item's index to its collection's OnDeleteItem, while it still holds its place.
void ReportDelete(TCollectionItem& item) {
    // Items of a plain TCollection fail the cast and report nothing. This runs from item
    // destructors, before the base removes the item, so Index() is still the item's own position.
    auto* c = dynamic_cast<TSplashCollection*>(item.Collection());
    if (c && c->OnDeleteItem) c->OnDeleteItem(c, item.Index());
}

}  // namespace

// A null item stands for a change to the whole collection. Only when that leaves the collection
// empty does OnChange fire here, so clearing the items or list lines still reaches the splash's
// Refresh.
void TSplashCollection::Update(TCollectionItem* item) {
    TCollection::Update(item);
    if (!item && Count() == 0 && OnChange) OnChange(this);
}

// The item owns a picture from construction on, so Assign and DrawItems dereference Picture()
// without a check.
TSplashItem::TSplashItem(TCollection* collection)
    : TCollectionItem(collection), picture_(std::make_unique<TAdvGDIPPicture>()) {}
TSplashItem::~TSplashItem() { ReportDelete(*this); }

// Calls without a matching BeginUpdate are ignored at zero. Only the outermost EndUpdate
// refreshes, and it does so once for the whole batch.
void TSplashItem::EndUpdate() {
    if (updateCount_ <= 0) return;
    if (--updateCount_ == 0) Refresh();
}

// Goes through the owning splash, whose Refresh redraws only while it is showing and not inside
// its own update block. Items whose collection has no splash owner do nothing.
void TSplashItem::Refresh() {
    if (!Collection()) return;
    if (auto* splash = dynamic_cast<TAdvSmoothSplashScreen*>(Collection()->Owner()))
        splash->Refresh();
}

TSplashListItem::~TSplashListItem() { ReportDelete(*this); }

// Reaches the splash through the collection's OnChange, which the splash constructor wires to its
// Refresh.
void TSplashListItem::Refresh() {
    auto* c = dynamic_cast<TSplashCollection*>(Collection());
    if (c && c->OnChange) c->OnChange(c);
}

void TSplashListItem::EndUpdate() {
    if (updateCount_ <= 0) return;
    if (--updateCount_ == 0) Refresh();
}

// Copies text, tag, image index, picture bytes and position from another TSplashItem. Any other
// source goes to the base Assign.
void TSplashItem::Assign(const TPersistent& source) {
    const auto* o = dynamic_cast<const TSplashItem*>(&source);
    if (!o) return TCollectionItem::Assign(source);
    text_ = o->text_;
    tag_ = o->tag_;
    imageIndex_ = o->imageIndex_;
    picture_->Assign(*o->picture_);
    posX_ = o->posX_;
    posY_ = o->posY_;
}

// The property table used to store and load the item, built once. The ImageIndex default of -1
// matches DrawItems, which only uses list images at index 0 or above.
const TClassInfo& TSplashItem::StaticClassInfo() {
    using I = TSplashItem;
    static const TClassInfo info =
        TClassBuilder<I>("TSplashItem")
            .Str("Text", &I::Text, &I::SetText)
            .Int("ImageIndex", &I::ImageIndex, &I::SetImageIndex, -1)
            .Int("Tag", &I::Tag, &I::SetTag, 0)
            .Picture(
                "Picture", [](I& i) { return PictureData(*i.Picture()); },
                [](I& i, const std::vector<uint8_t>& v) { i.Picture()->ReadData(v); })
            .Int("PosX", &I::PosX, &I::SetPosX, 80)
            .Int("PosY", &I::PosY, &I::SetPosY, 130)
            .Object("Font", &I::Font, FontClassInfo())
            .Build();
    return info;
}
const TClassInfo& TSplashItem::ClassInfo() const { return StaticClassInfo(); }

// Copies the HTML text, tag and image index from another list line. Any other source goes to the
// base Assign.
void TSplashListItem::Assign(const TPersistent& source) {
    const auto* o = dynamic_cast<const TSplashListItem*>(&source);
    if (!o) return TCollectionItem::Assign(source);
    html_ = o->html_;
    tag_ = o->tag_;
    imageIndex_ = o->imageIndex_;
}

const TClassInfo& TSplashListItem::StaticClassInfo() {
    using I = TSplashListItem;
    static const TClassInfo info = TClassBuilder<I>("TSplashListItem")
                                       .Str("HTMLText", &I::HTMLText, &I::SetHTMLText)
                                       .Int("Tag", &I::Tag, &I::SetTag, 0)
                                       .Build();
    return info;
}
const TClassInfo& TSplashListItem::ClassInfo() const { return StaticClassInfo(); }

// Copies all four edges as plain fields; no change is reported.
void TListItemsRect::Assign(const TPersistent& source) {
    const auto* o = dynamic_cast<const TListItemsRect*>(&source);
    if (!o) return TPersistent::Assign(source);
    Left = o->Left, Top = o->Top, Width = o->Width, Height = o->Height;
}

// The table's setters take 64-bit values and narrow them to int.
const TClassInfo& TListItemsRect::StaticClassInfo() {
    using R = TListItemsRect;
    static const TClassInfo info =
        TClassBuilder<R>("TListItemsRect")
            .Int(
                "Left", [](R& r) { return r.Left; }, [](R& r, int64_t v) { r.Left = int(v); })
            .Int(
                "Top", [](R& r) { return r.Top; }, [](R& r, int64_t v) { r.Top = int(v); })
            .Int(
                "Width", [](R& r) { return r.Width; }, [](R& r, int64_t v) { r.Width = int(v); })
            .Int(
                "Height", [](R& r) { return r.Height; }, [](R& r, int64_t v) { r.Height = int(v); })
            .Build();
    return info;
}
const TClassInfo& TListItemsRect::ClassInfo() const { return StaticClassInfo(); }

// A new settings object starts with a Tahoma HTML font. The other defaults come from the member
// initialisers and the table below.
TSplashListItemsSettings::TSplashListItemsSettings() { font_.SetName("Tahoma"); }

// Copies every setting, including the font and the rectangle, and reports no change.
void TSplashListItemsSettings::Assign(const TPersistent& source) {
    const auto* o = dynamic_cast<const TSplashListItemsSettings*>(&source);
    if (!o) return TPersistent::Assign(source);
    shadowColor_ = o->shadowColor_;
    urlColor_ = o->urlColor_;
    shadowOffset_ = o->shadowOffset_;
    font_.Assign(o->font_);
    rect_.Assign(o->rect_);
    space_ = o->space_;
}

const TClassInfo& TSplashListItemsSettings::StaticClassInfo() {
    using S = TSplashListItemsSettings;
    static const TClassInfo info =
        TClassBuilder<S>("TSplashListItemsSettings")
            .Object("Rect", &S::Rect, TListItemsRect::StaticClassInfo())
            .Int("Space", &S::Space, &S::SetSpace, 8)
            .Object("HTMLFont", &S::HTMLFont, FontClassInfo())
            .Color("HTMLURLColor", &S::HTMLURLColor, &S::SetHTMLURLColor, 0xFF0000)
            .Color("HTMLShadowColor", &S::HTMLShadowColor, &S::SetHTMLShadowColor, 0x808080)
            .Int("HTMLShadowOffset", &S::HTMLShadowOffset, &S::SetHTMLShadowOffset, 5)
            .Build();
    return info;
}
const TClassInfo& TSplashListItemsSettings::ClassInfo() const { return StaticClassInfo(); }

// A font change is reported as a change of the whole text block. The top-layer panel turns that
// change into Changed(false).
TAdvSplashHTMLText::TAdvSplashHTMLText() {
    font_.OnChange = [this] {
        if (OnChange) OnChange(this);
    };
}

// An equal value returns at once, so setting the same text again reports nothing.
void TAdvSplashHTMLText::SetText(const std::string& v) {
    if (v == text_) return;
    Store(text_, v);
}

// Every field is copied before OnChange fires, so a listener sees the finished state.
void TAdvSplashHTMLText::Assign(const TPersistent& source) {
    const auto* o = dynamic_cast<const TAdvSplashHTMLText*>(&source);
    if (!o) return TPersistent::Assign(source);
    text_ = o->text_;
    location_ = o->location_;
    top_ = o->top_, left_ = o->left_;
    urlColor_ = o->urlColor_, shadowColor_ = o->shadowColor_;
    shadowOffset_ = o->shadowOffset_;
    font_.Assign(o->font_);
    if (OnChange) OnChange(this);
}

// A new block defaults to the centre-left location with no custom offset.
const TClassInfo& TAdvSplashHTMLText::StaticClassInfo() {
    using H = TAdvSplashHTMLText;
    static const TClassInfo info =
        TClassBuilder<H>("TAdvSplashHTMLText")
            .Str("Text", &H::Text, &H::SetText)
            .Enum("Location", &H::Location, &H::SetLocation, SplashLocationNames(), cpCenterLeft)
            .Int("Top", &H::Top, &H::SetTop, 0)
            .Int("Left", &H::Left, &H::SetLeft, 0)
            .Color("URLColor", &H::URLColor, &H::SetURLColor, 0xFF0000)
            .Color("ShadowColor", &H::ShadowColor, &H::SetShadowColor, 0x808080)
            .Int("ShadowOffset", &H::ShadowOffset, &H::SetShadowOffset, 5)
            .Object("Font", &H::Font, FontClassInfo())
            .Build();
    return info;
}
const TClassInfo& TAdvSplashHTMLText::ClassInfo() const { return StaticClassInfo(); }

// Changes to the panel's HTML text or its fill both become Changed(false) on the panel. The splash
// sets the panel collection's OnUpdate to its Refresh, so these changes reach a redraw.
TAdvSplashTopLayerItem::TAdvSplashTopLayerItem(TCollection* collection)
    : TCollectionItem(collection),
      html_(std::make_unique<TAdvSplashHTMLText>()),
      fill_(std::make_unique<TGDIPFill>()) {
    html_->OnChange = [this](TObject*) { Changed(false); };
    fill_->OnChange = [this](TObject*) { Changed(false); };
}

// The callbacks are cleared first, so a change raised while html_ and fill_ are destroyed cannot
// call Changed on an item that is half torn down.
TAdvSplashTopLayerItem::~TAdvSplashTopLayerItem() {
    html_->OnChange = nullptr;
    fill_->OnChange = nullptr;
}

// Places the panel inside area a. Top and bottom panels span the full width at their own height;
// left and right panels span the full height at their own width. Example: with a =
// {10,10,580,380}, alBottom with height 100 gives {10,290,580,100}, and alRight with width 100
// gives x = 10+580-100 = 490. Other alignments offset Left and Top from the area's origin.
TGPRectF TAdvSplashTopLayerItem::PanelRect(const TGPRectF& a) const {
    const float w = float(width_), h = float(height_);
    switch (align_) {
        case alTop:
            return {a.X, a.Y, a.Width, h};
        case alBottom:
            return {a.X, a.Y + a.Height - h, a.Width, h};
        case alLeft:
            return {a.X, a.Y, w, a.Height};
        case alRight:
            return {a.X + a.Width - w, a.Y, w, a.Height};
        case alClient:
            return {a.X, a.Y, a.Width, a.Height};
        default:
            return {a.X + left_, a.Y + top_, w, h};  // custom, and none placed the same way
    }
}

// Copies every property, then reports a single Changed(false) for the whole copy.
void TAdvSplashTopLayerItem::Assign(const TPersistent& source) {
    const auto* o = dynamic_cast<const TAdvSplashTopLayerItem*>(&source);
    if (!o) return TCollectionItem::Assign(source);
    html_->Assign(*o->html_);
    visible_ = o->visible_;
    top_ = o->top_, left_ = o->left_, height_ = o->height_, width_ = o->width_;
    fill_->Assign(*o->fill_);
    align_ = o->align_;
    Changed(false);
}

// A new panel is visible, 100 by 100, at the custom alignment.
const TClassInfo& TAdvSplashTopLayerItem::StaticClassInfo() {
    using T = TAdvSplashTopLayerItem;
    static const TClassInfo info =
        TClassBuilder<T>("TAdvSplashTopLayerItem")
            .Bool("Visible", &T::Visible, &T::SetVisible, true)
            .Int("Top", &T::Top, &T::SetTop, 0)
            .Int("Left", &T::Left, &T::SetLeft, 0)
            .Int("Width", &T::Width, &T::SetWidth, 100)
            .Int("Height", &T::Height, &T::SetHeight, 100)
            .Object("HTMLText", &T::HTMLText, TAdvSplashHTMLText::StaticClassInfo())
            .Object("Fill", &T::Fill, TGDIPFill::StaticClassInfo())
            .Enum("Align", &T::Align, &T::SetAlign, PanelAlignNames(), alCustom)
            .Build();
    return info;
}
const TClassInfo& TAdvSplashTopLayerItem::ClassInfo() const { return StaticClassInfo(); }

// ---- Window ---------------------------------------------------------------------------------

TSplashScreenWindow::TSplashScreenWindow(TAdvSmoothSplashScreen* splash)
    : splash_(splash),
      window_(std::make_unique<TLayeredWindow>()),
      buffer_(std::make_unique<TBitmap>()),
      progressBar_(std::make_unique<TAdvSplashProgressBar>()),
      fadeTimer_(std::make_unique<TTimer>()) {
    // The timer stays off until Fade starts it.
    fadeTimer_->SetEnabled(false);
    // Each tick moves opacity one step toward the target and clamps so it cannot pass the target.
    // Example: going from 255 to 10 in steps of -20 gives 235, 215, … 15, then max(10, -5) = 10,
    // and the fade ends.
    fadeTimer_->SetOnTimer([this](void*) {
        const int next = fadeStep_ > 0 ? std::min(fadeTarget_, opacity_ + fadeStep_)
                                       : std::max(fadeTarget_, opacity_ + fadeStep_);
        SetOpacity(next);
        if (next == fadeTarget_) {
            fadeTimer_->SetEnabled(false);
            if (fadeDone_) {
                // The callback is moved out and the field cleared before the call, because done
                // may destroy this window, and nothing runs after it. Clearing the field also
                // stops a stale callback from running again after a later Fade.
                auto done = std::move(fadeDone_);
                fadeDone_ = nullptr;
                done();  // may free this window
            }
        }
    });
    // A click on the layered window is reported as a click of the splash component.
    window_->OnClick = [this] {
        if (splash_->OnClick) splash_->OnClick(splash_);
    };
    // Taken once: a window already made keeps its style.
    window_->SetStayOnTop(splash_->StayOnTop());
    // Sizing needs the component's settings, so the window is placed as soon as it is made.
    Place();
}

TSplashScreenWindow::~TSplashScreenWindow() {
    fadeTimer_->SetEnabled(false);
    window_->Hide();
}

// Sizes the buffer and the window, and clips the window to the fill's rounding. Example: with
// AutoAdaptPictureSize, a 400×300 picture and a border of width 3 (half border 2) give a 404×304
// window. Otherwise the window takes the component's Width and Height.
void TSplashScreenWindow::Place() {
    const TGDIPFill& fill = *splash_->Fill();
    if (splash_->AutoAdaptPictureSize() && !fill.Picture()->Empty()) {
        fill.Picture()->GetImageSizes();
        const int h = HalfBorderOf(fill);
        width_ = fill.Picture()->Width() + 2 * h;
        height_ = fill.Picture()->Height() + 2 * h;
    } else {
        width_ = splash_->Width();
        height_ = splash_->Height();
    }
    // A zero or negative size becomes 1, so the bitmap and the window always get at least one
    // pixel.
    width_ = std::max(1, width_);
    height_ = std::max(1, height_);
    buffer_->SetPixelFormat(pf32bit);
    buffer_->SetSize(width_, height_);
    window_->SetBounds(splash_->DisplayPosX(), splash_->DisplayPosY(), width_, height_);
    // Centring overrides the fixed position set on the line above.
    if (splash_->DisplayLocation() == dlCenter) window_->CenterOnScreen();
    // d is the corner diameter. For the one-sided types a plain rectangle is joined to the rounded
    // one to square off the other corners. Example: rounding 10 gives d = 20, and for rtTop the
    // rectangle {0,20,R,B} squares the bottom corners, leaving only the top ones round.
    if (fill.Rounding() > 0 && fill.RoundingType() != rtNone) {
        const int d = 2 * fill.Rounding();
        const int R = width_, B = height_;
        TRegion region;
        switch (fill.RoundingType()) {
            case rtTop:
                region = TRegion::FromRoundRect({0, 0, R + 1, B}, d, d);
                region.Combine(TRegion::FromRect({0, d, R, B}), RGN_OR);
                break;
            case rtBottom:
                region = TRegion::FromRoundRect({0, 0, R + 1, B}, d, d);
                region.Combine(TRegion::FromRect({0, 0, R, B - d}), RGN_OR);
                break;
            case rtLeft:
                region = TRegion::FromRoundRect({0, 0, R, B + 1}, d, d);
                region.Combine(TRegion::FromRect({d, 0, R, B}), RGN_OR);
                break;
            case rtRight:
                region = TRegion::FromRoundRect({0, 0, R, B + 1}, d, d);
                region.Combine(TRegion::FromRect({0, 0, R - d, B}), RGN_OR);
                break;
            default:
                region = TRegion::FromRoundRect({0, 0, R, B}, d, d);
                break;
        }
        window_->SetRegion(region);
    }
}

// Half the border width, rounded up: width 1 gives 1, 3 gives 2, 4 gives 2, and 0 gives 0.
int TSplashScreenWindow::HalfBorderOf(const TGDIPFill& fill) {
    return fill.BorderWidth() == 1 ? 1 : (fill.BorderWidth() + 1) / 2;
}

// Right and Bottom are inclusive pixel edges. A coloured border takes half its width from every
// side. Example: 600×400 with border width 3 gives {2,2,597,397}.
TRect TSplashScreenWindow::LayerArea() const {
    TRect a{0, 0, width_ - 1, height_ - 1};
    const TGDIPFill& fill = *splash_->Fill();
    if (fill.BorderColor() != clNone) {
        const int h = HalfBorderOf(fill);
        a = {a.Left + h, a.Top + h, a.Right - h, a.Bottom - h};
    }
    return a;
}

TRect TSplashScreenWindow::HeadingArea() const {
    const TRect a = LayerArea();
    const TGDIPFill& fill = *splash_->Fill();
    const int s = fill.ShadowColor() != clNone ? fill.ShadowOffset() : 0;
    // The area keeps its own origin: only its far edges give way to the shadow.
    return {a.Left, a.Top, a.Right - s, a.Bottom - s};
}

bool TSplashScreenWindow::Visible() const { return window_->Visible(); }

// Only re-blends the existing buffer at the new opacity; nothing is redrawn.
void TSplashScreenWindow::SetOpacity(int v) {
    opacity_ = std::clamp(v, 0, 255);
    Push();
}

// The step's sign comes from where the target lies, not from the caller's sign. Example: opacity
// 5, target 255, step -5 becomes +5, so the fade takes 50 ticks.
void TSplashScreenWindow::Fade(int step, int waitMs, int target, std::function<void()> done) {
    fadeTarget_ = std::clamp(target, 0, 255);
    fadeStep_ = fadeTarget_ >= opacity_ ? std::abs(step) : -std::abs(step);
    fadeDone_ = std::move(done);
    // With nothing to animate, the fade finishes at once and done runs synchronously, before Fade
    // returns.
    if (opacity_ == fadeTarget_ || step == 0) {
        SetOpacity(fadeTarget_);
        if (fadeDone_) {
            auto d = std::move(fadeDone_);
            fadeDone_ = nullptr;
            d();
        }
        return;
    }
    // The interval is at least 1 ms, so a zero or negative wait still gives a running timer.
    fadeTimer_->SetInterval(static_cast<uint32_t>(std::max(1, waitMs)));
    fadeTimer_->SetEnabled(true);
}

bool TSplashScreenWindow::Fading() const { return fadeTimer_->Enabled(); }

// The graphics object sits in its own scope so that it is destroyed before the canvas painter is
// released. Only then does Push hand the finished buffer to the window.
void TSplashScreenWindow::Refresh() {
    TCanvas* c = buffer_->Canvas();
    {
        TGPGraphics g(c);
        g.Clear(0);
        Draw(&g);
    }
    c->ReleasePainter();
    Push();
}

// Hands the layered window the whole buffer at the current opacity.
void TSplashScreenWindow::Push() { window_->Update(*buffer_, opacity_); }

// Paint order decides overlap: the fill first, then headings, list lines, panels, items, and the
// progress bar on top.
void TSplashScreenWindow::Draw(TGPGraphics* g) {
    static constexpr TextRenderingHint kHints[] = {TextRenderingHintAntiAlias,
                                                   TextRenderingHintAntiAliasGridFit,
                                                   TextRenderingHintClearTypeGridFit};
    // kHints is indexed by the TextRendering value, so its three entries must keep the order of
    // tAntiAlias, tAntiAliasGridFit and tClearType.
    g->SetTextRenderingHint(kHints[splash_->TextRendering()]);
    g->SetSmoothingMode(SmoothingModeAntiAlias);
    // Filled over width-1 by height-1, matching the inclusive edges used by LayerArea.
    splash_->Fill()->Fill(g, TGPRectF{0, 0, float(width_ - 1), float(height_ - 1)});
    DrawHeadings(g);
    DrawListItems(g);
    DrawTopLayers(g);
    DrawItems(g);
    DrawProgress(g);
}

void TSplashScreenWindow::DrawHeadings(TGPGraphics* g) {
    TBasicProgramInfo& info = *splash_->BasicProgramInfo();
    const int hint = splash_->TextRendering();
    TRect a = HeadingArea();
    // The area shrinks by half the rounding on each side, and by 5 more on the right. Example:
    // rounding 10 takes 5 from each side and 10 from the right.
    const int shrink = splash_->Fill()->Rounding() / 2;
    a = {a.Left + shrink, a.Top + shrink, a.Right - shrink - 5, a.Bottom - shrink};
    TSplashHeadingText& name = *info.ProgramName();
    TSplashHeadingText& version = *info.ProgramVersion();
    const TSize n = DrawSplashText(g, name.Text(), 0, 0, *name.Font(), name.Style(hint), true);
    const TSize v =
        DrawSplashText(g, version.Text(), 0, 0, *version.Font(), version.Style(hint), true);
    TSplashTextStyle copyStyle;
    copyStyle.ColorStart = copyStyle.ColorEnd = info.CopyRightFont()->Color();
    copyStyle.RenderingHint = hint;
    const TSize c =
        DrawSplashText(g, info.CopyRight(), 0, 0, *info.CopyRightFont(), copyStyle, true);
    const THeadingPlaces p =
        PlaceHeadings(a, name.Location(), n, {name.PosX(), name.PosY()}, version.Location(), v,
                      {version.PosX(), version.PosY()}, info.CopyRightLocation(), c,
                      {info.CopyRightPosX(), info.CopyRightPosY()});
    DrawSplashText(g, name.Text(), p.Name.x, p.Name.y, *name.Font(), name.Style(hint), false);
    DrawSplashText(g, version.Text(), p.Version.x, p.Version.y, *version.Font(),
                   version.Style(hint), false);
    DrawSplashText(g, info.CopyRight(), p.CopyRight.x, p.CopyRight.y, *info.CopyRightFont(),
                   copyStyle, false);
}

// Stacks the lines top-down in the settings rectangle with Space between them and stores each
// line's rectangle on the line. When the stack runs past the bottom, the oldest lines are dropped.
void TSplashScreenWindow::DrawListItems(TGPGraphics* g) {
    TSplashListItemsSettings& s = *splash_->ListItemsSettings();
    TCollection& lines = *splash_->ListItems();
    const int count = lines.Count();
    if (count == 0) return;
    PictureCache pictures(splash_->PictureContainer(), splash_->Images());
    const TRect R = s.Rect()->GetRect();
    TRect running{R.Left, R.Top, R.Right, R.Top};
    std::vector<TSplashListItem*> items;
    for (int i = 0; i < count; ++i) {
        auto* line = static_cast<TSplashListItem*>(lines.Items(i));
        items.push_back(line);
        int h = 0;
        // Each line is measured against the full rectangle size. An empty line gets height 0 but
        // still takes a Space gap.
        if (!line->HTMLText().empty())
            h = SplashHtml(g, line->HTMLText(), {0, 0, s.Rect()->Width, s.Rect()->Height},
                           *s.HTMLFont(), s.HTMLURLColor(), s.HTMLShadowColor(),
                           s.HTMLShadowOffset(), pictures, true)
                    .Height;
        running.Top = running.Bottom;
        running.Bottom = running.Top + h;
        line->SetDisplayRect(running);
        running.Bottom += s.Space();
    }
    // When the lines overflow, the oldest drop out at the top, like a scrolling log.
    int first = 0;
    if (items.back()->DisplayRect().Bottom > R.Bottom) {
        int overflow = items.back()->DisplayRect().Bottom - R.Bottom;
        for (int i = 0; i < count; ++i) {
            TRect d = items[i]->DisplayRect();
            const int h = d.Bottom - d.Top;
            // A dropped line keeps -1 as its top and bottom, marking it as not shown.
            items[i]->SetDisplayRect({d.Left, -1, d.Right, -1});
            overflow -= h + s.Space();
            if (overflow <= 0) {
                // The last line is always kept, even when it alone overflows.
                first = std::min(count - 1, i + 1);
                break;
            }
        }
    }
    if (first < count) {
        // Moves the first kept line up to the rectangle's top, and the rest with it. In the
        // example the shift is 128-100 = 28, which gives 100–120 and 128–148.
        const int shift = items[first]->DisplayRect().Top - s.Rect()->Top;
        for (int i = first; i < count; ++i) {
            TRect d = items[i]->DisplayRect();
            items[i]->SetDisplayRect({d.Left, d.Top - shift, d.Right, d.Bottom - shift});
        }
    }
    for (int i = first; i < count; ++i) {
        if (items[i]->HTMLText().empty()) continue;
        const TRect d = items[i]->DisplayRect();
        // The drawing bounds start at the line's top but take the rectangle's full width and
        // height, not the measured line height.
        SplashHtml(g, items[i]->HTMLText(),
                   {d.Left, d.Top, d.Left + s.Rect()->Width, d.Top + s.Rect()->Height},
                   *s.HTMLFont(), s.HTMLURLColor(), s.HTMLShadowColor(), s.HTMLShadowOffset(),
                   pictures, false);
    }
}

// Fills each visible panel, then measures its HTML text within the panel's size and draws it at
// its location.
void TSplashScreenWindow::DrawTopLayers(TGPGraphics* g) {
    const TRect la = LayerArea();
    // Width and height are taken as right minus left, measured between the inclusive edges.
    const TGPRectF area{float(la.Left), float(la.Top), float(la.Right - la.Left),
                        float(la.Bottom - la.Top)};
    PictureCache pictures(splash_->PictureContainer(), splash_->Images());
    TCollection& panels = *splash_->TopLayerItems();
    for (int i = 0; i < panels.Count(); ++i) {
        auto* panel = static_cast<TAdvSplashTopLayerItem*>(panels.Items(i));
        if (!panel->Visible()) continue;
        TGDIPFill& fill = *panel->Fill();
        if (fill.Rounding() > 0 && fill.RoundingType() != rtNone)
            g->SetSmoothingMode(SmoothingModeAntiAlias);
        TGPRectF r = panel->PanelRect(area);
        // Without a drawn border the panel is filled one pixel taller.
        if (fill.BorderColor() == clNone || fill.BorderWidth() == 0) r.Height += 1;
        fill.Fill(g, r);
        TAdvSplashHTMLText& html = *panel->HTMLText();
        if (html.Text().empty()) continue;
        const int rw = int(std::lround(r.Width)), rh = int(std::lround(r.Height));
        const THtmlResult m =
            SplashHtml(g, html.Text(), {0, 0, rw, rh}, *html.Font(), html.URLColor(),
                       html.ShadowColor(), html.ShadowOffset(), pictures, true);
        const int w = m.Width, h = m.Height;
        int x = 0, y = 0;
        if (html.Location() == cpCustom) {
            // Custom Left and Top are used as they are, with no panel offset added.
            x = html.Left();
            y = html.Top();
        } else {
            // Example: a 200×100 panel with text 80×20 at cpCenterCenter (column 1, row 1) gives x
            // = 60 and y = 40, which are then offset by the panel's origin.
            const int col = html.Location() % 3, row = html.Location() / 3;
            x = col == 0 ? 0 : col == 1 ? (rw - w) / 2 : rw - w;
            y = row == 0 ? 0 : row == 1 ? (rh - h) / 2 : rh - h;
            x += int(std::lround(r.X));
            y += int(std::lround(r.Y));
        }
        SplashHtml(g, html.Text(), {x, y, x + w, y + h}, *html.Font(), html.URLColor(),
                   html.ShadowColor(), html.ShadowOffset(), pictures, false);
    }
}

namespace {

// An item's picture at its own size: a PNG with its own alpha, any other image with the colour
// of its bottom-left pixel transparent. Answers the width drawn (0 when nothing decodes).
int DrawItemPicture(TGPGraphics* g, const TAdvGDIPPicture& picture, int x, int y) {
    // Decode yields an owned image, or null when the bytes do not decode.
    std::unique_ptr<TGPImage> img(picture.Decode());
    if (!img) return 0;
    const int w = int(img->GetWidth()), h = int(img->GetHeight());
    if (img->GetFormat() == ifPNG) {
        g->DrawImageRect(img.get(), x, y, w, h);
        return w;
    }
    // The bytes are loaded again as a bitmap only to read the bottom-left pixel at (0, h-1).
    // Giving SetColorKey that colour as both low and high bounds makes only that exact colour
    // transparent.
    TGPBitmap bmp(picture.Data());
    ARGB key = 0;
    bmp.GetPixel(0, h - 1, key);
    TGPImageAttributes attr;
    attr.SetColorKey(key, key, ColorAdjustTypeDefault);
    g->DrawImage(img.get(), TGPRectF{float(x), float(y), float(w), float(h)}, 0, 0, float(w),
                 float(h), UnitPixel, &attr);
    return w;
}

}  // namespace

// Each item draws its picture, or else its image-list image, at PosX/PosY, and then its text to
// the right. Example: PosX 80, a picture 32 wide and PictureGap 5 put the text at 117.
void TSplashScreenWindow::DrawItems(TGPGraphics* g) {
    TCollection& items = *splash_->Items();
    const TCustomImageList* images = splash_->Images();
    for (int i = 0; i < items.Count(); ++i) {
        auto* item = static_cast<TSplashItem*>(items.Items(i));
        int x = item->PosX();
        if (!item->Picture()->Empty()) {
            x += DrawItemPicture(g, *item->Picture(), item->PosX(), item->PosY()) +
                 splash_->PictureGap();
        } else if (images && item->ImageIndex() >= 0) {
            // The list's image goes into the window's own picture, so the window shows it.
            TBitmap image;
            if (images->GetBitmap(item->ImageIndex(), image)) {
                TGPHtmlSurface(g).DrawPicture(
                    image, TRect{item->PosX(), item->PosY(), item->PosX() + images->Width(),
                                 item->PosY() + images->Height()});
            }
            // The list's width is added even when GetBitmap fails, so the text position does not
            // depend on whether the image loaded.
            x += images->Width() + splash_->PictureGap();
        }
        if (!item->Text().empty()) {
            TSplashTextStyle style;
            style.ColorStart = style.ColorEnd = item->Font()->Color();
            style.RenderingHint = splash_->TextRendering();
            DrawSplashText(g, item->Text(), x, item->PosY(), *item->Font(), style, false);
        }
    }
}

void TSplashScreenWindow::DrawProgress(TGPGraphics* g) {
    // Visibility comes from the component's settings, while the drawing uses the window's own bar,
    // which Show and CopyProgressToWindow keep in step with those settings.
    if (!splash_->ProgressBar()->Visible()) return;
    TAdvSplashProgressBar& bar = *progressBar_;
    bar.Appearance()->Draw(
        g, {bar.Left(), bar.Top(), bar.Left() + bar.Width(), bar.Top() + bar.Height()},
        bar.Minimum(), bar.Maximum(), bar.Position());
}

// ---- The component --------------------------------------------------------------------------

const TClassInfo& TAdvSmoothSplashScreen::StaticClassInfo() {
    using S = TAdvSmoothSplashScreen;
    // The enum tables are function-local statics, built once together with the class table.
    static const TEnumNames styles = {{"dsNormal", dsNormal}, {"dsFadeInOut", dsFadeInOut}};
    static const TEnumNames places = {{"dlFixedPos", dlFixedPos}, {"dlCenter", dlCenter}};
    static const TEnumNames hints = {{"tAntiAlias", tAntiAlias},
                                     {"tAntiAliasGridFit", tAntiAliasGridFit},
                                     {"tClearType", tClearType}};
    static const TClassInfo info =
        TClassBuilder<S>("TAdvSmoothSplashScreen")
            .Inherit<TComponent>(TComponent::StaticClassInfo())
            .Creatable()
            .Str("Version", &S::Version, &S::SetVersion)
            .Bool("StayOnTop", &S::StayOnTop, &S::SetStayOnTop, true)
            .Bool("AutoShow", &S::AutoShow, &S::SetAutoShow, true)
            .Bool("AutoAdaptPictureSize", &S::AutoAdaptPictureSize, &S::SetAutoAdaptPictureSize,
                  true)
            .Object("BasicProgramInfo", &S::BasicProgramInfo, TBasicProgramInfo::StaticClassInfo())
            .Bool("CloseOnMainFormShow", &S::CloseOnMainFormShow, &S::SetCloseOnMainFormShow, true)
            .Bool("CloseOnTimeout", &S::CloseOnTimeout, &S::SetCloseOnTimeout, false)
            .Object("Fill", &S::Fill, TGDIPFill::StaticClassInfo())
            .Int("TimeOut", &S::TimeOut, &S::SetTimeOut, 1000)
            .Object("ProgressBar", &S::ProgressBar, TGDIPSplashProgress::StaticClassInfo())
            .Collection("Items", &S::Items)
            .Int("PictureGap", &S::PictureGap, &S::SetPictureGap, 5)
            .Collection("ListItems", &S::ListItems)
            .Object("ListItemsSettings", &S::ListItemsSettings,
                    TSplashListItemsSettings::StaticClassInfo())
            .Reference(
                "PictureContainer", &S::PictureContainer,
                [](S& s, TComponent* c) {
                    // A referenced component that is not a picture container sets the reference to
                    // null.
                    s.SetPictureContainer(dynamic_cast<TGDIPPictureContainer*>(c));
                },
                TGDIPPictureContainer::StaticClassInfo())
            .Enum("DisplayStyle", &S::DisplayStyle, &S::SetDisplayStyle, styles, dsFadeInOut)
            .Enum("DisplayLocation", &S::DisplayLocation, &S::SetDisplayLocation, places, dlCenter)
            .Int("DisplayPosX", &S::DisplayPosX, &S::SetDisplayPosX, 0)
            .Int("DisplayPosY", &S::DisplayPosY, &S::SetDisplayPosY, 0)
            .Int("Width", &S::Width, &S::SetWidth, 600)
            .Int("Height", &S::Height, &S::SetHeight, 400)
            .Collection("TopLayerItems", &S::TopLayerItems)
            .Int("MaxOpacity", &S::MaxOpacity, &S::SetMaxOpacity, 255)
            .Enum("TextRendering", &S::TextRendering, &S::SetTextRendering, hints, tClearType)
            .Event("OnProgressChange", &S::OnProgressChange)
            .Event("OnClick", &S::OnClick)
            .Event("OnBeforeShow", &S::OnBeforeShow)
            .Event("OnClose", &S::OnClose)
            .Build();
    return info;
}
const TClassInfo& TAdvSmoothSplashScreen::ClassInfo() const { return StaticClassInfo(); }

TAdvSmoothSplashScreen::TAdvSmoothSplashScreen(TComponent* owner)
    : TComponent(owner),
      programInfo_(std::make_unique<TBasicProgramInfo>()),
      fill_(std::make_unique<TGDIPFill>()),
      progress_(std::make_unique<TGDIPSplashProgress>()),
      items_(std::make_unique<TSplashCollection>(CollectionItemFactory<TSplashItem>(), this)),
      listItems_(
          std::make_unique<TSplashCollection>(CollectionItemFactory<TSplashListItem>(), this)),
      listSettings_(std::make_unique<TSplashListItemsSettings>()),
      topLayers_(
          std::make_unique<TCollection>(CollectionItemFactory<TAdvSplashTopLayerItem>(), this)),
      closeTimer_(std::make_unique<TTimer>()),
      focusTimer_(std::make_unique<TTimer>()) {
    // Items and list lines reach Refresh through OnChange, and panels through the collection's
    // OnUpdate.
    items_->OnChange = [this](TObject*) { Refresh(); };
    listItems_->OnChange = [this](TObject*) { Refresh(); };
    topLayers_->OnUpdate = [this](TCollectionItem*) { Refresh(); };
    programInfo_->OnChange = [this](TObject*) {
        // Program-info changes made while the component is loading draw nothing; Loaded shows the
        // splash afterwards, and that draws everything.
        if (!IsLoading()) Refresh();
    };
    // Settings changes are copied into the open window's own bar.
    progress_->OnChange = [this](TObject*) { CopyProgressToWindow(); };
    closeTimer_->SetEnabled(false);
    // This interval is replaced on every Show, where it is raised to at least 1 ms.
    closeTimer_->SetInterval(static_cast<uint32_t>(timeOut_));
    closeTimer_->SetOnTimer([this](void*) {
        // showing_ is read before Hide clears it, so focus moves only when this tick actually
        // closed a shown splash.
        const bool wasShowing = showing_;
        Hide();
        if (focusParentForm_ && mainForm_ && wasShowing) focusTimer_->SetEnabled(true);
    });
    focusTimer_->SetEnabled(false);
    // Focus moves 20 ms later, in a single shot: the handler turns the timer off first.
    focusTimer_->SetInterval(20);
    focusTimer_->SetOnTimer([this](void*) {
        focusTimer_->SetEnabled(false);
        // A form given to SetFocusToForm wins over the main form, and it is used only once.
        FocusForm(focusTarget_ ? focusTarget_ : mainForm_);
        focusTarget_ = nullptr;
    });
}

TAdvSmoothSplashScreen::~TAdvSmoothSplashScreen() {
    // An open window draws from this component's objects: close it before they go.
    closeTimer_->SetEnabled(false);
    focusTimer_->SetEnabled(false);
    // A main window that owns the splash is already coming down: its handler goes with it.
    if (mainForm_ && !mainForm_->InTeardown()) RemoveHook();
    // A window still fading out goes here without OnClose being raised.
    closing_.reset();
    window_.reset();
    showing_ = false;
}

// Shows the splash once loading is complete, when AutoShow is set.
void TAdvSmoothSplashScreen::Loaded() {
    TComponent::Loaded();
    // The program carries no version resource, so the stored texts stay as they are.
    if (autoShow_) Show();
}

// Only removals matter. Each stored pointer to the removed component is cleared, and for the main
// form the hook is marked gone without restoring its handler.
void TAdvSmoothSplashScreen::Notification(TComponent* component, TOperation operation) {
    TComponent::Notification(component, operation);
    if (operation != opRemove) return;
    if (component == pictureContainer_) pictureContainer_ = nullptr;
    if (component == images_) images_ = nullptr;
    if (component == mainForm_) {
        mainForm_ = nullptr;
        hooked_ = false;
    }
}

// Registers for the free notice, so Notification clears the pointer when the container goes.
void TAdvSmoothSplashScreen::SetPictureContainer(TGDIPPictureContainer* c) {
    pictureContainer_ = c;
    if (c) c->FreeNotification(this);
}

void TAdvSmoothSplashScreen::SetImages(TCustomImageList* images) {
    images_ = images;
    if (images) images->FreeNotification(this);
}

void TAdvSmoothSplashScreen::SetTextRendering(TAdvSmoothSplashScreenTextRenderingHint v) {
    if (v == textRendering_) return;
    textRendering_ = v;
    Refresh();
}

// A style is applied to the component's fill only.
void TAdvSmoothSplashScreen::SetComponentStyle(TTMSStyle style) {
    SetSplashFillStyle(*fill_, style);
}

// Chains into the main form's OnShow and keeps its previous handler. The hooked_ guard stops a
// second install from saving this splash's own handler as the previous one.
void TAdvSmoothSplashScreen::InstallHook() {
    if (!closeOnMainFormShow_ || !mainForm_ || hooked_) return;
    oldMainFormShow_ = mainForm_->OnShow;
    mainForm_->OnShow = [this](TObject* sender) { MainFormShow(sender); };
    mainForm_->FreeNotification(this);
    hooked_ = true;
}

// Puts back the handler that InstallHook saved.
void TAdvSmoothSplashScreen::RemoveHook() {
    if (!hooked_ || !mainForm_) return;
    mainForm_->OnShow = oldMainFormShow_;
    oldMainFormShow_ = nullptr;
    hooked_ = false;
}

// Unhooks the old form before switching, and hooks the new one only while the splash is showing.
void TAdvSmoothSplashScreen::SetMainForm(TForm* form) {
    RemoveHook();
    mainForm_ = form;
    if (showing_) InstallHook();
}

void TAdvSmoothSplashScreen::MainFormShow(TObject* sender) {
    // The old handler is copied first, because Hide calls RemoveHook, which clears
    // oldMainFormShow_.
    const TNotifyEvent old = oldMainFormShow_;
    Hide();
    if (old) old(sender);
    if (focusParentForm_ && mainForm_) focusTimer_->SetEnabled(true);
}

void TAdvSmoothSplashScreen::Show() { Show(displayPosX_, displayPosY_); }

// Does nothing while already showing. The owner form is taken as main form, but the application's
// main form overrides it when one exists.
void TAdvSmoothSplashScreen::Show(int, int) {
    if (showing_) return;
    if (OnBeforeShow) OnBeforeShow(this);
    if (auto* form = dynamic_cast<TForm*>(Owner())) mainForm_ = form;
    if (Application && Application->MainForm()) mainForm_ = Application->MainForm();
    InstallHook();
    // A window still fading out from the last Hide goes now; its close is told first.
    FinishClosing();
    window_ = std::make_unique<TSplashScreenWindow>(this);
    window_->progressBar_->Appearance()->Assign(*progress_);
    window_->progressBar_->OnPositionChanged = [this](TObject*, double v) {
        if (OnProgressPositionChanged) OnProgressPositionChanged(this, v);
    };
    window_->progressBar_->OnChange = [this](TObject*) {
        if (OnProgressChange) OnProgressChange(this);
    };
    const bool fade = displayStyle_ == dsFadeInOut;
    // A fading window starts almost invisible, at 5.
    window_->opacity_ = fade ? 5 : 255;
    showing_ = true;
    // The buffer is drawn before the window appears, so the first frame is not blank.
    window_->Refresh();
    window_->Window().Show();
    // Partly transparent fills fade to full opacity, others to MaxOpacity. Without a fade the
    // window shows at full opacity at once: an opaque fill stays opaque whatever MaxOpacity is.
    const bool layered = fill_->Opacity() < 255 || fill_->OpacityTo() < 255;
    // Example: an opaque fill with MaxOpacity 255 rises from 5 in steps of 5 every 5 ms, which
    // takes 50 ticks.
    if (fade) window_->Fade(layered ? 20 : 5, 5, layered ? 255 : maxOpacity_);
    closeTimer_->SetInterval(static_cast<uint32_t>(std::max(1, timeOut_)));
    // The timer is reset on every show, but it runs only with CloseOnTimeout set.
    closeTimer_->SetEnabled(closeOnTimeout_);
}

// Does nothing unless showing. The timer and the main-form hook are dropped before the window
// goes.
void TAdvSmoothSplashScreen::Hide() {
    if (!showing_) return;
    closeTimer_->SetEnabled(false);
    showing_ = false;
    RemoveHook();
    if (displayStyle_ == dsFadeInOut && window_ && window_->Visible()) {
        // The fade runs on after Hide returns; the window goes when it ends, and only then is
        // the close told.
        closing_ = std::move(window_);
        // Fades down to 10 in steps of 20 every 5 ms, and the callback then frees the window and
        // raises OnClose.
        closing_->Fade(20, 5, 10, [this] { FinishClosing(); });
        return;
    }
    // Without a fade, the window goes at once and the close is reported right away.
    window_.reset();
    if (OnClose) OnClose(this);
}

// Does nothing when no window is fading out, so OnClose is raised at most once per close.
void TAdvSmoothSplashScreen::FinishClosing() {
    if (!closing_) return;
    closing_.reset();
    if (OnClose) OnClose(this);
}

// Redraws only an open window, and not while an update block is open; EndUpdate redraws once when
// the block closes.
void TAdvSmoothSplashScreen::Refresh() {
    if (showing_ && window_ && updateCount_ == 0) window_->Refresh();
}

// Unmatched calls are ignored at zero, and only the outermost call redraws.
void TAdvSmoothSplashScreen::EndUpdate() {
    if (updateCount_ <= 0) return;
    if (--updateCount_ == 0) Refresh();
}

// The window's bar takes a fresh copy of the settings, and the window is redrawn with it.
void TAdvSmoothSplashScreen::CopyProgressToWindow() {
    if (!showing_ || !window_) return;
    TAdvSplashProgressBar& bar = *window_->progressBar_;
    bar.Appearance()->Assign(*progress_);
    window_->Refresh();
}

// The wait is multiplied by 3 to give the timer's milliseconds; example: wait 5 gives 15 ms. The
// direction comes from max against the current opacity, so a max below the current opacity fades
// down.
void TAdvSmoothSplashScreen::FadeIn(int step, int wait, int max) {
    if (window_ && window_->Visible()) window_->Fade(step, 3 * wait, max);
}

// Same as FadeIn: the direction comes from min against the current opacity, and the wait is
// multiplied by 3.
void TAdvSmoothSplashScreen::FadeOut(int step, int wait, int min) {
    if (window_ && window_->Visible()) window_->Fade(step, 3 * wait, min);
}

// Focus moves on the focus timer's 20 ms tick instead of at once.
void TAdvSmoothSplashScreen::SetFocusToForm(TForm* form) {
    focusTarget_ = form;
    focusTimer_->SetEnabled(true);
}

// A null or hidden form is left alone.
void TAdvSmoothSplashScreen::FocusForm(TForm* form) {
    // Bring the window forward by raising and activating it; no input is made up for it.
    if (form && form->Visible()) form->SetFocus();
}
