/*
 * Shows the help and code reference documents in scrollable windows that share one base class,
 * each subclass only naming its layout, form description and content control. The constructor
 * loads the description, remembers the window's outer size and collects the content and its
 * pictures. Showing and resizing place them by DocumentContentLeft, keys and the wheel scroll the
 * window, and closing puts the normal size back for the next showing.
 */
#include "ui/dialogs/Fdocument.h"

#include "ui/dialogs/DialogHost.h"

TfmIrCode* fmIrCode = nullptr;
TfmIrCodeEnglish* fmIrCodeEnglish = nullptr;
TfmWorkingStatus* fmWorkingStatus = nullptr;
TfmWorkingStatusEnglish* fmWorkingStatusEnglish = nullptr;
TfmRs232Code* fmRs232Code = nullptr;
TfmRs232CodeEnglish* fmRs232CodeEnglish = nullptr;

namespace {

// Windows virtual-key codes for Page Up, Page Down and the four arrow keys.
constexpr uint16_t kVkPageUp = 33, kVkPageDown = 34, kVkLeft = 37, kVkUp = 38, kVkRight = 39,
                   kVkDown = 40;
// Scroll units moved per arrow key or wheel notch.
constexpr int kLineStep = 30;

// The English infrared page has its own layout; the working-status and RS-232 pages share one
// between their two languages.
constexpr TDocumentLayout kIrCode{"SID_INFRARED_CODE", 733, 666, 730, 50};
constexpr TDocumentLayout kIrCodeEnglish{"SID_INFRARED_CODE", 733, 710, 730, 50};
constexpr TDocumentLayout kWorkingStatus{"SID_WORK_STATUS_HELP", 700, 677, 600, 10};
constexpr TDocumentLayout kRs232Code{"SID_RS232_CODE", 755, 666, 750, 50};

}  // namespace

// Narrower than Threshold, the content sits at Margin; wider, it is centred in the extra width.
// With Threshold 600 and Margin 10, width 800 gives (800 - 600) / 2 + 10 = 110 and width 500 gives
// 10.
int DocumentContentLeft(const TDocumentLayout& layout, int w) {
    if (w < layout.Threshold) return layout.Margin;
    return (w - layout.Threshold) / 2 + layout.Margin;
}

TDocumentForm::TDocumentForm(TComponent* owner, const TDocumentLayout& layout,
                             const std::string& form, const char* content)
    : TForm(owner), layout_(layout) {
    RegisterHandler("FormShow", &TDocumentForm::FormShow);
    RegisterHandler("FormResize", &TDocumentForm::FormResize);
    RegisterHandler("FormKeyDown", &TDocumentForm::FormKeyDown);
    RegisterHandler("FormMouseWheelUp", &TDocumentForm::FormMouseWheelUp);
    RegisterHandler("FormMouseWheelDown", &TDocumentForm::FormMouseWheelDown);
    RegisterHandler("FormClose", &TDocumentForm::FormClose);
    RegisterDialogControls();
    LoadDescription(":/forms/" + form);
    // The description gives the inner size; the window's outer size around it is what a close
    // puts back, so the next showing has the same room for the document.
    normalOuterWidth_ = Width();
    normalOuterHeight_ = Height();
    content_ = FindComponent<TControl>(content);
    // Pictures are numbered from 1 and the search stops at the first missing number, so a gap
    // leaves every later picture out of the resizing.
    for (int i = 1;; ++i) {
        auto* p = FindComponent<TControl>("AdvOfficeImage" + std::to_string(i));
        if (!p) break;
        pictures_.push_back(p);
    }
}

void TDocumentForm::FormShow(TObject*) {
    SetCaption(DialogHost().GetLanguageText(layout_.CaptionKey));
    // Every showing starts with the content where the window's width puts it, the first as
    // well as one after the user had widened the window.
    FormResize(nullptr);
}

void TDocumentForm::FormResize(TObject*) {
    if (!content_) return;
    content_->SetLeft(DocumentContentLeft(layout_, Width()));
    // Pictures keep the content's left edge, so they move with it.
    for (TControl* p : pictures_) p->SetLeft(content_->Left());
}

void TDocumentForm::FormKeyDown(TObject*, uint16_t& Key, TShiftState) {
    switch (Key) {
        case kVkPageUp:
            // Page keys move by the window's current height.
            SetVertScrollPosition(VertScrollPosition() - Height());
            break;
        case kVkPageDown:
            SetVertScrollPosition(VertScrollPosition() + Height());
            break;
        case kVkUp:
            SetVertScrollPosition(VertScrollPosition() - kLineStep);
            break;
        case kVkDown:
            SetVertScrollPosition(VertScrollPosition() + kLineStep);
            break;
        case kVkLeft:
            SetHorzScrollPosition(HorzScrollPosition() - kLineStep);
            break;
        case kVkRight:
            SetHorzScrollPosition(HorzScrollPosition() + kLineStep);
            break;
        default:
            break;
    }
}

void TDocumentForm::FormMouseWheelUp(TObject*, TShiftState, TPoint, bool&) {
    SetVertScrollPosition(VertScrollPosition() - kLineStep);
}

void TDocumentForm::FormMouseWheelDown(TObject*, TShiftState, TPoint, bool&) {
    SetVertScrollPosition(VertScrollPosition() + kLineStep);
}

void TDocumentForm::FormClose(TObject*, TCloseAction&) {
    // The next showing starts at the normal size, whatever the user made of this one.
    SetWindowState(wsNormal);
    // Left and Top are kept, so the window reopens where the user left it with only its size
    // reset.
    SetBounds(Left(), Top(), normalOuterWidth_, normalOuterHeight_);
}

TfmIrCode::TfmIrCode(TComponent* owner)
    : TDocumentForm(owner, kIrCode, "Fircode.form", "RTFLabel") {}
TfmIrCodeEnglish::TfmIrCodeEnglish(TComponent* owner)
    : TDocumentForm(owner, kIrCodeEnglish, "Fircodeenglish.form", "RTFLabel") {}
TfmWorkingStatus::TfmWorkingStatus(TComponent* owner)
    : TDocumentForm(owner, kWorkingStatus, "Fworkingstatus.form", "RTFLabel") {}
TfmWorkingStatusEnglish::TfmWorkingStatusEnglish(TComponent* owner)
    : TDocumentForm(owner, kWorkingStatus, "Fworkingstatusenglish.form", "RTFLabel") {}
TfmRs232Code::TfmRs232Code(TComponent* owner)
    : TDocumentForm(owner, kRs232Code, "Frs232code.form", "RTFLabel") {}
TfmRs232CodeEnglish::TfmRs232CodeEnglish(TComponent* owner)
    : TDocumentForm(owner, kRs232Code, "Frs232codeenglish.form", "RTFLabel") {}
