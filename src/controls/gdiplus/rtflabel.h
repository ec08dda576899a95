#pragma once
// A label that shows a formatted document: the documentation windows carry their whole text as
// rich text in RichText, which the label reads into its own model once per change and draws at
// every paint, one pixel in from its edges. The label's own caption stays empty.

#include <string>

#include "controls/gdiplus/RtfDocument.h"
#include "platform/ui/StdCtrls.h"

class TCanvas;
class TRichEdit;

class TRTFLabel : public TLabel {
  public:
    explicit TRTFLabel(TComponent* owner = nullptr);
    ~TRTFLabel() override;

    // The document, one character per byte of rich text.
    const std::string& RichText() const { return richText_; }
    void SetRichText(const std::string& text);
    // Breaks lines at spaces to fit the width; off for the documentation windows.
    bool RichWordWrap() const { return richWordWrap_; }
    void SetRichWordWrap(bool v);
    std::string Version() const { return "1.3.1.0"; }
    void SetVersion(const std::string&) {}

    // While an update is open only the background is painted. Closing the last one takes the
    // document filled in through RTF() meanwhile (ShowRTF); with none handed out it repaints.
    void BeginUpdate() { ++updateCount_; }
    void EndUpdate();
    int UpdateCount() const { return updateCount_; }

    // The hidden rich edit, emptied and in its default attributes, for the caller to fill;
    // ShowRTF then takes what it holds. nullptr while the label has no parent.
    TRichEdit* RTF();
    // Takes the hidden rich edit's document as the label's rich text and repaints.
    void ShowRTF();
    // Takes edit's document as the label's rich text and repaints.
    void CopyFromRichEdit(TRichEdit* edit);
    // Loads the label's rich text into edit.
    void CopyToRichEdit(TRichEdit* edit);
    // Prints the document with caption as the job's title; nothing while the label has no
    // parent. The printer's error goes to the caller.
    void Print(const std::string& caption);

    // Draws the document on canvas over the label's client rectangle.
    void PaintTo(TCanvas* canvas);
    const TRtfDocument& Document() const { return document_; }
    // The height the document needs, margins included.
    int DocumentHeight(TCanvas* canvas);

    void Loaded() override;
    void Notification(TComponent* component, TOperation operation) override;

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Paint() override;

  private:
    int Render(TCanvas* canvas, bool draw);
    // The rich edit sits on the label's parent only while an operation needs it.
    void Attach();
    void Detach();
    void TakeFrom(TRichEdit& edit);

    std::string richText_;
    TRtfDocument document_;
    // Owned by the label; a parent that goes while the edit sits on it takes the edit along.
    TRichEdit* richEdit_ = nullptr;
    bool richWordWrap_ = false;
    int updateCount_ = 0;
    // RTF() handed the edit out and ShowRTF has not taken it back yet.
    bool handedOut_ = false;
    bool painting_ = false;
};

// The characters of text as bytes: each character gives its low-order eight bits, so a document
// typed with characters beyond 255 reads like its low bytes. Bytes that are not UTF-8 count as
// characters of their own.
std::string RichTextBytes(const std::string& text);
