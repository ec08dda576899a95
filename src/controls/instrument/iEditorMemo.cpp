/*
 * Multi-line editor field that takes the user's text only when focus leaves it. DoExit calls
 * Commit, which compares the trimmed text with originalText_; on a difference it records the text,
 * fires OnUpdate and, unless blocking_ is set, reports EditorUserChange. SetAsString and Disable
 * both reset originalText_ inside SetBlocked, and Escape goes back through SetAsString.
 */
#include "controls/instrument/iEditorMemo.h"

#include "controls/instrument/iEditorBasicComponents.h"

const TClassInfo& TiComponentEditorMemo::StaticClassInfo() {
    static const TClassInfo info = TClassBuilder<TiComponentEditorMemo>("TiComponentEditorMemo")
                                       .Inherit<TMemo>(TMemo::StaticClassInfo())
                                       .Creatable()
                                       .Event("OnUpdate", &TiComponentEditorMemo::OnUpdate)
                                       .Build();
    return info;
}
const TClassInfo& TiComponentEditorMemo::ClassInfo() const { return StaticClassInfo(); }

TiComponentEditorMemo::TiComponentEditorMemo(TComponent* owner) : TMemo(owner) {
    SetScrollBars(ssVertical);
}

std::string TiComponentEditorMemo::AsString() const {
    // Trailing CR and LF characters are stripped, so "a\r\n" and "a" compare equal in Commit.
    std::string text = Text();
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

void TiComponentEditorMemo::SetAsString(const std::string& v) {
    SetBlocked(
        blocking_,
        [&] {
            SetText(v);
            // The baseline is read back through AsString after SetText, so it has the same trimmed
            // form Commit compares against.
            originalText_ = AsString();
        },
        OnUpdate, OnChange);
}

void TiComponentEditorMemo::Commit() {
    const std::string text = AsString();
    if (text == originalText_) return;
    originalText_ = text;
    if (OnUpdate) OnUpdate(this);
    if (!blocking_) EditorUserChange(this);
}

void TiComponentEditorMemo::Disable() {
    SetBlocked(
        blocking_,
        [&] {
            TMemo::SetEnabled(false);
            SetText("");
            originalText_.clear();
        },
        OnUpdate, OnChange);
}

void TiComponentEditorMemo::Enable() { SetEnabled(true); }

void TiComponentEditorMemo::KeyDown(uint16_t& key, TShiftState shift) {
    if (key == VK_ESCAPE) {
        // Escape is consumed here and never reaches TMemo::KeyDown.
        key = 0;
        SetAsString(originalText_);
        return;
    }
    TMemo::KeyDown(key, shift);
}

void TiComponentEditorMemo::DoExit() {
    // Commit runs before the inherited exit handling, so the taken text and OnUpdate come first.
    Commit();
    TMemo::DoExit();
}
