/*
 * Implements the rich-text label. It keeps its rich text as a string, reads that into a
 * TRtfDocument whenever it changes, and paints the document itself with the shared layout code. A
 * hidden TRichEdit owned by the label serves callers: RTF hands it out cleared, the caller fills
 * it, and ShowRTF or the closing EndUpdate copies it back into the label as rich text. Printing
 * goes the other way and loads the label's text into the edit. Attach gives the edit the label's
 * parent when it is used, and Detach removes it.
 */
#include "controls/gdiplus/rtflabel.h"

#include <algorithm>
#include <cmath>

#include "controls/gdiplus/RichEdit.h"
#include "platform/core/Utf8.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/FontMetrics.h"

namespace {

// One pixel between the label's edges and the text.
constexpr int kMargin = 1;

}  // namespace

// Each code point becomes one byte, its low eight bits, because ReadRtf takes one byte per
// character: U+00E9 becomes the byte 0xE9.
std::string RichTextBytes(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    uint32_t cp = 0;
    while (i < text.size()) {
        NextUtf8(text, i, cp);  // a stray byte stands for itself
        out += static_cast<char>(cp & 0xFF);
    }
    return out;
}

const TClassInfo& TRTFLabel::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TRTFLabel>("TRTFLabel")
            .Inherit<TLabel>(TLabel::StaticClassInfo())
            .Creatable()
            .Str("RichText", &TRTFLabel::RichText, &TRTFLabel::SetRichText)
            .Bool("WordWrap", &TRTFLabel::RichWordWrap, &TRTFLabel::SetRichWordWrap, false)
            .Str("Version", &TRTFLabel::Version, &TRTFLabel::SetVersion)
            .Build();
    return info;
}
const TClassInfo& TRTFLabel::ClassInfo() const { return StaticClassInfo(); }

// FreeNotification makes Notification set richEdit_ to null if the edit is destroyed first, so the
// later checks see that.
TRTFLabel::TRTFLabel(TComponent* owner) : TLabel(owner), richEdit_(new TRichEdit(this)) {
    SetAutoSize(false);
    SetColor(clWindow);
    SetCaption("");
    richEdit_->SetVisible(false);
    richEdit_->FreeNotification(this);
}

TRTFLabel::~TRTFLabel() = default;

void TRTFLabel::Notification(TComponent* component, TOperation operation) {
    TLabel::Notification(component, operation);
    if (operation == opRemove && component == richEdit_) richEdit_ = nullptr;
}

void TRTFLabel::Loaded() {
    TLabel::Loaded();
    if (richEdit_) {
        richEdit_->SetBounds(0, 0, 10, 10);
        richEdit_->SetWordWrap(false);
    }
    SetCaption("");
}

void TRTFLabel::Attach() {
    if (richEdit_->Parent() != Parent()) richEdit_->SetParent(Parent());
}

void TRTFLabel::Detach() {
    if (richEdit_) richEdit_->SetParent(nullptr);
}

// Clears the edit, resets its selection attributes to the defaults and marks it as handed out, so
// that EndUpdate takes it back.
TRichEdit* TRTFLabel::RTF() {
    if (!Parent() || !richEdit_) return nullptr;
    Attach();
    richEdit_->Lines()->Clear();
    richEdit_->SelAttributes()->Assign(*richEdit_->DefAttributes());
    handedOut_ = true;
    return richEdit_;
}

void TRTFLabel::ShowRTF() {
    if (!Parent() || !richEdit_) return;
    Attach();
    TakeFrom(*richEdit_);
    Detach();
    handedOut_ = false;
}

void TRTFLabel::CopyFromRichEdit(TRichEdit* edit) {
    if (edit) TakeFrom(*edit);
}

// Saves in rich-text mode whatever the edit's own setting, then restores that setting.
void TRTFLabel::TakeFrom(TRichEdit& edit) {
    const bool plain = edit.PlainText();
    edit.SetPlainText(false);
    std::vector<uint8_t> bytes;
    edit.Lines()->SaveToStream(bytes);
    edit.SetPlainText(plain);
    // The writer's bytes are all below 128, so they stand as characters of their own.
    SetRichText(std::string(bytes.begin(), bytes.end()));
    Repaint();
}

void TRTFLabel::CopyToRichEdit(TRichEdit* edit) {
    if (!edit) return;
    const std::string bytes = RichTextBytes(richText_);
    edit->SetPlainText(false);
    edit->Lines()->LoadFromStream(std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

void TRTFLabel::Print(const std::string& caption) {
    if (!Parent() || !richEdit_) return;
    Attach();
    // The guard detaches the edit even when printing raises, as it does with no printer.
    struct Unparent {
        TRTFLabel* label;
        ~Unparent() { label->Detach(); }
    } unparent{this};
    CopyToRichEdit(richEdit_);
    richEdit_->Print(caption);
}

void TRTFLabel::SetRichText(const std::string& text) {
    // Equal text returns early, which skips a reparse and a repaint.
    if (text == richText_) return;
    richText_ = text;
    document_ = ReadRtf(RichTextBytes(text));
    Invalidate();
}

void TRTFLabel::SetRichWordWrap(bool v) {
    if (v == richWordWrap_) return;
    richWordWrap_ = v;
    // Loading leaves the edit unwrapped: Loaded sets it so after the description is read.
    if (Parent() && richEdit_ && !IsLoading()) richEdit_->SetWordWrap(v);
    Invalidate();
}

void TRTFLabel::EndUpdate() {
    if (updateCount_ <= 0) return;
    if (--updateCount_ > 0) return;
    // A document built in the hidden edit during the bracket becomes the label's. Without one
    // handed out the edit holds nothing of the caller's, and taking it would wipe the text.
    if (handedOut_)
        ShowRTF();
    else
        Repaint();
}

void TRTFLabel::Paint() {
    TCanvas* c = Canvas();
    if (!Transparent()) {
        c->Brush()->SetColor(Color());
        c->Brush()->SetStyle(bsSolid);
        c->FillRect(ClientRect());
    }
    // The background is filled even during an update, but the text waits; painting_ stops a nested
    // paint from rendering again.
    if (updateCount_ > 0 || painting_) return;
    painting_ = true;
    Render(c, true);
    painting_ = false;
}

void TRTFLabel::PaintTo(TCanvas* canvas) { Render(canvas, true); }

int TRTFLabel::DocumentHeight(TCanvas* canvas) { return Render(canvas, false); }

// Lays out to the width minus both margins, at least one pixel, at screen resolution, and returns
// the height with both margins included, so DocumentHeight measures without drawing.
int TRTFLabel::Render(TCanvas* canvas, bool draw) {
    const int ppi = kScreenPixelsPerInch;
    const auto lines =
        LayoutRtf(canvas, document_, std::max(1, Width() - 2 * kMargin), richWordWrap_, ppi);
    if (draw) DrawRtfLines(canvas, lines, 0, lines.size(), kMargin, kMargin, ppi);
    return kMargin + RtfLinesHeight(lines) + kMargin;
}
