/*
 * Implements copying, the emptiness test and the property table for a hint description. The
 * picture and notes list exist from construction onward, so Assign and SetNotes copy into them
 * instead of replacing them. StaticClassInfo builds its table once and exposes Title, Notes,
 * Picture and ShowHelp by name, storing the picture as bytes.
 */
#include "controls/gdiplus/AdvHintInfo.h"

#include "platform/ui/TypInfo.h"

TAdvHintInfo::TAdvHintInfo()
    : picture_(std::make_unique<TGDIPPicture>()), notes_(std::make_unique<TStringList>()) {}

TAdvHintInfo::~TAdvHintInfo() = default;

void TAdvHintInfo::SetNotes(const TStrings& lines) { notes_->Assign(lines); }

// Only the title and notes count, so a hint that has just a picture, wide strings or ShowHelp set
// still reports empty.
bool TAdvHintInfo::IsEmpty() const { return title_.empty() && notes_->Text().empty(); }

void TAdvHintInfo::Assign(const TPersistent& source) {
    const auto* other = dynamic_cast<const TAdvHintInfo*>(&source);
    if (!other) return;
    title_ = other->title_;
    notes_->Assign(*other->notes_);
    showHelp_ = other->showHelp_;
    picture_->Assign(*other->picture_);
    wideTitle_ = other->wideTitle_;
    wideNotes_ = other->wideNotes_;
}

const TClassInfo& TAdvHintInfo::StaticClassInfo() {
    using H = TAdvHintInfo;
    static const TClassInfo info =
        TClassBuilder<H>("TAdvHintInfo")
            .Str("Title", &H::Title, &H::SetTitle)
            .Strings("Notes", &H::Notes)
            .Picture(
                "Picture",
                [](H& h) {
                    return h.Picture()->Empty() ? std::vector<uint8_t>() : h.Picture()->WriteData();
                },
                [](H& h, const std::vector<uint8_t>& v) { h.Picture()->ReadData(v); })
            .Bool("ShowHelp", &H::ShowHelp, &H::SetShowHelp, false)
            .Build();
    return info;
}
const TClassInfo& TAdvHintInfo::ClassInfo() const { return StaticClassInfo(); }
