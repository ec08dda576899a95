#pragma once

#include <string>

#include "platform/ui/StdCtrls.h"

// A multi-line text field of the editor windows, for texts such as a label's caption. Like the
// editor's one-line edit, a value set from code fires nothing, and the user's text is taken when
// the field is left (Enter starts a new line here); Escape brings the last taken text back.
class TiComponentEditorMemo : public TMemo {
  public:
    explicit TiComponentEditorMemo(TComponent* owner = nullptr);

    // The lines joined with CR LF, without a line break after the last one.
    std::string AsString() const;
    void SetAsString(const std::string& v);
    // A text that differs from the last taken one is taken: OnUpdate, then the window's
    // UserChange.
    void Commit();

    void Disable();
    void Enable();

    TNotifyEvent OnUpdate;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void KeyDown(uint16_t& key, TShiftState shift) override;
    void DoExit() override;

  private:
    bool blocking_ = false;
    std::string originalText_;
};
