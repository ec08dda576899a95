/*
 * Draws a tab strip over a raised body and shows one child TTabSheet at a time. The sheets are not
 * kept in a list: each query rebuilds them from the child controls, so their order and count
 * follow ControlList. LayoutPages is the step every change passes through: it replaces an active
 * sheet that is null or has a hidden tab, sizes every sheet to the body and shows only the active
 * one. Tab rectangles are recomputed from caption widths on each paint and each hit test.
 */
#include "platform/ui/PageControl.h"

#include <algorithm>

#include "platform/ui/Canvas.h"
#include "platform/ui/Imaging.h"

namespace {
constexpr int kTabHeight = 20;
constexpr int kTabPad = 12;
constexpr int kMinTabPad = 4;

int TextWidthIn(const TFont& font, const std::string& text) {
    TBitmap scratch(1, 1);
    scratch.Canvas()->Font()->Assign(font);
    return scratch.Canvas()->TextWidth(text);
}
}  // namespace

const TClassInfo& TPageControl::StaticClassInfo() {
    static const TClassInfo info = TClassBuilder<TPageControl>("TPageControl")
                                       .Inherit<TCustomControl>(TCustomControl::StaticClassInfo())
                                       .Creatable()
                                       .Int("ActivePageIndex", &TPageControl::ActivePageIndex,
                                            &TPageControl::SetActivePageIndex)
                                       .Event("OnChange", &TPageControl::OnChange)
                                       .Build();
    return info;
}
const TClassInfo& TPageControl::ClassInfo() const { return StaticClassInfo(); }

TPageControl::TPageControl(TComponent* owner) : TCustomControl(owner) {
    // csOpaque matches Paint, which fills the whole client area; TabStop lets the control take the
    // focus that arrow-key paging needs.
    SetBounds(0, 0, 289, 193);
    SetTabStop(true);
    SetControlStyle(ControlStyle() | csAcceptsControls | csOpaque);
}

std::vector<TTabSheet*> TPageControl::Sheets() const {
    std::vector<TTabSheet*> sheets;
    for (TControl* c : ControlList())
        if (auto* s = dynamic_cast<TTabSheet*>(c)) sheets.push_back(s);
    return sheets;
}

int TPageControl::PageCount() const { return static_cast<int>(Sheets().size()); }

TTabSheet* TPageControl::Pages(int index) const {
    const auto sheets = Sheets();
    if (index < 0 || index >= static_cast<int>(sheets.size()))
        throw EListError("List index out of bounds (" + std::to_string(index) + ")");
    return sheets[index];
}

int TPageControl::ActivePageIndex() const {
    const auto sheets = Sheets();
    auto it = std::find(sheets.begin(), sheets.end(), activePage_);
    return it == sheets.end() ? -1 : static_cast<int>(it - sheets.begin());
}

void TPageControl::SetActivePageIndex(int index) {
    // A description gives the index before the sheets it counts: it is taken once they are read.
    if (IsLoading()) {
        loadedPageIndex_ = index;
        return;
    }
    const auto sheets = Sheets();
    // Indices outside the sheet list are ignored, leaving the active page unchanged.
    if (index >= 0 && index < static_cast<int>(sheets.size())) SetActivePage(sheets[index]);
}

void TPageControl::SetActivePage(TTabSheet* page) {
    // Only sheets of this control are accepted; nullptr passes, and LayoutPages then picks a
    // replacement.
    if (page && page->Parent() != this) return;
    activePage_ = page;
    LayoutPages();
    Invalidate();
}

void TPageControl::LayoutPages() {
    const auto sheets = Sheets();
    // A missing active page, or one whose tab is hidden, is replaced by the first sheet with a
    // visible tab, or by the first sheet when every tab is hidden.
    if ((!activePage_ || !activePage_->TabVisible()) && !sheets.empty()) {
        activePage_ = sheets.front();
        for (TTabSheet* s : sheets)
            if (s->TabVisible()) {
                activePage_ = s;
                break;
            }
    }
    for (TTabSheet* s : sheets) {
        // Every sheet, shown or not, gets the body less a 3-pixel border: at the default 289x193
        // each sheet sits at (3,23) and measures 283x167; std::max keeps a tiny control from
        // giving negative sizes.
        s->TControl::SetBounds(3, kTabHeight + 3, std::max(0, Width() - 6),
                               std::max(0, Height() - kTabHeight - 6));
        s->SetVisible(s == activePage_);
    }
}

void TPageControl::Loaded() {
    TCustomControl::Loaded();
    if (loadedPageIndex_ >= 0) {
        const int index = loadedPageIndex_;
        // Cleared before it is applied, so the stored index is used once.
        loadedPageIndex_ = -1;
        SetActivePageIndex(index);
    }
    // Runs even without a stored index, so sheets read from a description get their bounds and
    // visibility.
    LayoutPages();
}

void TPageControl::Resize() {
    TCustomControl::Resize();
    LayoutPages();
}

void TPageControl::Notification(TComponent* component, TOperation operation) {
    TCustomControl::Notification(component, operation);
    // Forgets a sheet being removed so activePage_ never points at a freed control; the next
    // LayoutPages chooses another.
    if (operation == opRemove && component == activePage_) activePage_ = nullptr;
}

TRect TPageControl::TabRect(int index) const {
    const auto sheets = Sheets();
    std::vector<int> textWidths(sheets.size(), 0);
    int textSum = 0, shown = 0;
    for (size_t i = 0; i < sheets.size(); ++i) {
        if (!sheets[i]->TabVisible()) continue;
        textWidths[i] = TextWidthIn(*Font(), sheets[i]->Caption());
        textSum += textWidths[i];
        ++shown;
    }
    // Tabs that would run past the right edge give up some of their padding to stay in one row.
    int pad = kTabPad;
    // Width 200 and three tabs with 60-pixel captions give 180 + 36 > 196, so pad = max(4, 16 / 3)
    // = 5 and each tab is 65 wide, the first spanning x 2 to 67. With pad at its floor of 4, the
    // row can be wider than the control.
    if (shown > 0 && textSum + shown * kTabPad > Width() - 4)
        pad = std::max(kMinTabPad, (Width() - 4 - textSum) / shown);
    int x = 2;
    for (int i = 0; i < static_cast<int>(sheets.size()); ++i) {
        if (!sheets[i]->TabVisible()) {
            // Hidden tabs take no space and yield an empty rectangle, as does an index past the
            // last sheet.
            if (i == index) return Rect(0, 0, 0, 0);
            continue;
        }
        const int width = textWidths[i] + pad;
        if (i == index) return Rect(x, 2, x + width, kTabHeight + 1);
        x += width;
    }
    return Rect(0, 0, 0, 0);
}

void TPageControl::Paint() {
    TCanvas* c = Canvas();
    c->Font()->Assign(*Font());
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(Rect(0, 0, Width(), Height()));
    // The body: raised, its top edge under the tabs.
    const TRect body = Rect(0, kTabHeight, Width(), Height());
    c->Pen()->SetColor(clBtnHighlight);
    c->Polyline({{body.Left, body.Bottom - 1}, {body.Left, body.Top}, {body.Right - 1, body.Top}});
    c->Pen()->SetColor(cl3DDkShadow);
    c->Polyline({{body.Right - 1, body.Top},
                 {body.Right - 1, body.Bottom - 1},
                 {body.Left - 1, body.Bottom - 1}});
    c->Pen()->SetColor(clBtnShadow);
    c->Polyline({{body.Right - 2, body.Top + 1},
                 {body.Right - 2, body.Bottom - 2},
                 {body.Left, body.Bottom - 2}});
    const auto sheets = Sheets();
    for (int i = 0; i < static_cast<int>(sheets.size()); ++i) {
        if (!sheets[i]->TabVisible()) continue;
        TRect t = TabRect(i);
        const bool active = sheets[i] == activePage_;
        // The active tab grows 2 pixels left, right and up and 1 down, so it stands out from its
        // neighbours and reaches further into the body's top edge.
        if (active) t = Rect(t.Left - 2, t.Top - 2, t.Right + 2, t.Bottom + 1);
        c->Brush()->SetColor(clBtnFace);
        c->FillRect(t);
        c->Pen()->SetColor(clBtnHighlight);
        c->Polyline({{t.Left, t.Bottom - 1},
                     {t.Left, t.Top + 2},
                     {t.Left + 2, t.Top},
                     {t.Right - 2, t.Top}});
        c->Pen()->SetColor(cl3DDkShadow);
        c->Polyline({{t.Right - 1, t.Top + 1}, {t.Right - 1, t.Bottom}});
        c->Pen()->SetColor(clBtnShadow);
        c->Polyline({{t.Right - 2, t.Top + 1}, {t.Right - 2, t.Bottom}});
        // With a clear brush the caption is drawn without a background fill; the solid style is
        // restored for the next tab's FillRect.
        c->Brush()->SetStyle(bsClear);
        TRect text = t;
        c->DrawText(sheets[i]->Caption(), text, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
        c->Brush()->SetStyle(bsSolid);
    }
}

void TPageControl::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    if (button != mbLeft) return;
    const auto sheets = Sheets();
    for (int i = 0; i < static_cast<int>(sheets.size()); ++i) {
        const TRect t = TabRect(i);
        // The hit test is half-open, matching the rectangle's exclusive right and bottom; hidden
        // tabs have empty rectangles and are never hit.
        if (x >= t.Left && x < t.Right && y >= t.Top && y < t.Bottom) {
            if (sheets[i] != activePage_) {
                SetActivePage(sheets[i]);
                // OnChange fires only for a user's change; clicking the active tab, or calling
                // SetActivePage from code, does not raise it.
                if (OnChange) OnChange(this);
            }
            return;
        }
    }
}

void TPageControl::KeyDown(uint16_t& key, TShiftState shift) {
    TCustomControl::KeyDown(key, shift);
    const int n = PageCount();
    if (n == 0 || (key != VK_LEFT && key != VK_RIGHT)) return;
    const int i = ActivePageIndex();
    // There is no wrap-around: at either end next equals i and nothing happens. With no active
    // page (i = -1), either arrow selects sheet 0. Steps count hidden-tab sheets too; landing on
    // one, LayoutPages moves activation to the first visible tab.
    const int next = key == VK_RIGHT ? std::min(n - 1, i + 1) : std::max(0, i - 1);
    if (next != i) {
        SetActivePageIndex(next);
        if (OnChange) OnChange(this);
    }
}

// ---- sheets ----

const TClassInfo& TTabSheet::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TTabSheet>("TTabSheet")
            .Inherit<TCustomControl>(TCustomControl::StaticClassInfo())
            .Creatable()
            .Bool("TabVisible", &TTabSheet::TabVisible, &TTabSheet::SetTabVisible, true)
            .Build();
    return info;
}
const TClassInfo& TTabSheet::ClassInfo() const { return StaticClassInfo(); }

void TTabSheet::SetTabVisible(bool v) {
    if (v == tabVisible_) return;
    tabVisible_ = v;
    TPageControl* pc = PageControl();
    if (!pc) return;
    // Hiding the active sheet's tab hands activation to the first sheet whose tab still shows; if
    // none does, the active page is left unchanged.
    if (!v && pc->ActivePage() == this)
        for (int i = 0; i < pc->PageCount(); ++i)
            if (pc->Pages(i)->TabVisible()) {
                pc->SetActivePage(pc->Pages(i));
                break;
            }
    pc->Invalidate();
}

TTabSheet::TTabSheet(TComponent* owner) : TCustomControl(owner) {
    SetControlStyle(ControlStyle() | csAcceptsControls);
    SetColor(clBtnFace);
}

TPageControl* TTabSheet::PageControl() const { return dynamic_cast<TPageControl*>(Parent()); }

int TTabSheet::PageIndex() const {
    TPageControl* p = PageControl();
    if (!p) return -1;
    const auto sheets = p->Sheets();
    auto it = std::find(sheets.begin(), sheets.end(), this);
    return it == sheets.end() ? -1 : static_cast<int>(it - sheets.begin());
}

void TTabSheet::SetParent(TWinControl* parent) {
    // The old page control must be read before the base SetParent changes Parent(). The old
    // control then drops this sheet as active and lays out its remaining sheets, and the new one
    // lays out with this sheet included.
    TPageControl* old = PageControl();
    TCustomControl::SetParent(parent);
    if (old && old->activePage_ == this) old->activePage_ = nullptr;
    if (old) old->LayoutPages();
    if (TPageControl* p = PageControl()) p->LayoutPages();
}
