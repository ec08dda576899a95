#pragma once
// A rich edit: a document of formatted paragraphs (the rich-text model of RtfDocument) that
// loads and saves its lines as rich text or plain text, takes new text in its selection
// attributes, draws itself and prints. The rich-text label keeps one hidden, and hands one to
// callers that want to build a document in code. Also the layout and drawing of a document on
// any canvas, which the label, the rich edit and printing share.

#include <cstdint>
#include <string>
#include <vector>

#include "controls/gdiplus/RtfDocument.h"
#include "platform/ui/Controls.h"

class TCanvas;

// ---- Layout and drawing of a document -------------------------------------------------------

struct TRtfLinePiece {
    const TRtfRun* Run;
    std::string Text;
    int X;  // from the left of the area
};

struct TRtfLine {
    std::vector<TRtfLinePiece> Pieces;
    int Top;     // from the top of the document
    int Ascent;  // baseline below Top
    int Height;  // Top + Height is where the next line may start
};

// The font of a run at a device resolution.
TFont RtfRunFont(const TRtfRun& run, int pixelsPerInch);

// Lays doc out in lines width pixels wide on canvas's device; word wrap breaks lines at spaces.
std::vector<TRtfLine> LayoutRtf(TCanvas* canvas, const TRtfDocument& doc, int width, bool wordWrap,
                                int pixelsPerInch);
// The height the laid-out lines take, spacing after the last paragraph included.
int RtfLinesHeight(const std::vector<TRtfLine>& lines);
// Draws lines [first, last) with the document's top at (left, top).
void DrawRtfLines(TCanvas* canvas, const std::vector<TRtfLine>& lines, size_t first, size_t last,
                  int left, int top, int pixelsPerInch);

// ---- The rich edit ---------------------------------------------------------------------------

// Character attributes: the face, size, style and colour that new text takes.
class TTextAttributes : public TPersistent {
  public:
    const std::string& Name() const { return format_.FontName; }
    void SetName(const std::string& v) { format_.FontName = v; }
    // Points; halves are kept.
    double Size() const { return format_.HalfPoints / 2.0; }
    void SetSize(double points);
    TFontStyles Style() const;
    void SetStyle(TFontStyles v);
    TColor Color() const { return format_.Color; }
    void SetColor(TColor v) { format_.Color = v; }
    const TRtfRun& Format() const { return format_; }
    void Assign(const TPersistent& source) override;

  private:
    TRtfRun format_ = [] {
        TRtfRun r;
        r.FontName = "Tahoma";
        r.HalfPoints = 16;
        return r;
    }();
};

class TRichEdit;

// The rich edit's lines: one per paragraph.
class TRichEditStrings {
  public:
    explicit TRichEditStrings(TRichEdit* edit) : edit_(edit) {}
    int Count() const;
    // The plain text of paragraph index; empty outside the lines.
    std::string Strings(int index) const;
    // Adds text as new paragraphs (one per line of it) in the selection attributes.
    void Add(const std::string& text);
    void Clear();
    // The plain text, lines joined by CR LF.
    std::string Text() const;
    // Rich text unless the edit is in plain-text mode or the bytes are not rich text, in which
    // case they are lines of text in the default attributes.
    void LoadFromStream(const std::vector<uint8_t>& bytes);
    // Rich text, or the plain text in plain-text mode.
    void SaveToStream(std::vector<uint8_t>& bytes) const;

  private:
    TRichEdit* edit_;
};

class TRichEdit : public TCustomControl {
  public:
    explicit TRichEdit(TComponent* owner = nullptr);
    ~TRichEdit() override;

    TRichEditStrings* Lines() { return &lines_; }
    TTextAttributes* SelAttributes() { return &selAttributes_; }
    TTextAttributes* DefAttributes() { return &defAttributes_; }
    bool PlainText() const { return plainText_; }
    void SetPlainText(bool v) { plainText_ = v; }
    bool WordWrap() const { return wordWrap_; }
    void SetWordWrap(bool v);
    TRtfDocument& Document() { return document_; }
    const TRtfDocument& Document() const { return document_; }
    // Tells the edit its document changed.
    void DocumentChanged() { Invalidate(); }

    // Prints the document on the program's printer, page after page, with caption as the
    // job's title. Raises the printer's error when there is no printer.
    void Print(const std::string& caption);

    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Paint() override;

  private:
    TRtfDocument document_;
    TRichEditStrings lines_{this};
    TTextAttributes selAttributes_, defAttributes_;
    bool plainText_ = false;
    bool wordWrap_ = true;
};
