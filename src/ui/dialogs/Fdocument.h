#pragma once
// What the six documentation windows share: a read-only document that scrolls by keys and wheel,
// stays centred when the window is widened, and comes back at its normal size after a close.
// Each window names its caption key, its content and its centring rule.

#include <cstdint>
#include <string>
#include <vector>

#include "platform/ui/Controls.h"
#include "platform/ui/Forms.h"

class TControl;

struct TDocumentLayout {
    const char* CaptionKey;
    // The size of the window's inside, as its description gives it.
    int NormalWidth, NormalHeight;
    // The content's left edge: Margin below the threshold width, centred above it.
    int Threshold, Margin;
};

// The left edge of the content at window width w.
int DocumentContentLeft(const TDocumentLayout& layout, int w);

class TDocumentForm : public TForm {
  public:
    TDocumentForm(TComponent* owner, const TDocumentLayout& layout, const std::string& form,
                  const char* content);

    void FormShow(TObject* Sender);
    void FormResize(TObject* Sender);
    void FormKeyDown(TObject* Sender, uint16_t& Key, TShiftState Shift);
    void FormMouseWheelUp(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    void FormMouseWheelDown(TObject* Sender, TShiftState Shift, TPoint MousePos, bool& Handled);
    void FormClose(TObject* Sender, TCloseAction& Action);

    const TDocumentLayout& Layout() const { return layout_; }
    // The control the centring moves first; the pictures of the column follow its left edge.
    TControl* Content() const { return content_; }
    const std::vector<TControl*>& Pictures() const { return pictures_; }

  private:
    TDocumentLayout layout_;
    int normalOuterWidth_ = 0, normalOuterHeight_ = 0;
    TControl* content_ = nullptr;
    std::vector<TControl*> pictures_;
};

class TfmIrCode : public TDocumentForm {
  public:
    explicit TfmIrCode(TComponent* owner = nullptr);
};
class TfmIrCodeEnglish : public TDocumentForm {
  public:
    explicit TfmIrCodeEnglish(TComponent* owner = nullptr);
};
class TfmWorkingStatus : public TDocumentForm {
  public:
    explicit TfmWorkingStatus(TComponent* owner = nullptr);
};
class TfmWorkingStatusEnglish : public TDocumentForm {
  public:
    explicit TfmWorkingStatusEnglish(TComponent* owner = nullptr);
};
class TfmRs232Code : public TDocumentForm {
  public:
    explicit TfmRs232Code(TComponent* owner = nullptr);
};
class TfmRs232CodeEnglish : public TDocumentForm {
  public:
    explicit TfmRs232CodeEnglish(TComponent* owner = nullptr);
};

extern TfmIrCode* fmIrCode;
extern TfmIrCodeEnglish* fmIrCodeEnglish;
extern TfmWorkingStatus* fmWorkingStatus;
extern TfmWorkingStatusEnglish* fmWorkingStatusEnglish;
extern TfmRs232Code* fmRs232Code;
extern TfmRs232CodeEnglish* fmRs232CodeEnglish;
