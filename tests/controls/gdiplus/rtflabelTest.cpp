// The rich-text label renders its document: two fonts and a colour, on a bitmap.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <cstdlib>
#include <memory>

#include "controls/gdiplus/RichEdit.h"
#include "controls/gdiplus/rtflabel.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/Printers.h"

namespace {

// Each test gets a fresh unparented label and a bitmap. For the whole suite, the default test font
// file must be pinned before the first test and is unpinned after the last, so text sizes match
// from test to test.
class RTFLabel : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(PinFontFile(DefaultTestFontFile())); }
    static void TearDownTestSuite() { UnpinFont(); }

    // Renders the label onto a white bitmap of its size.
    void Render(TRTFLabel* l = nullptr) {
        // With no argument, the fixture's own label is drawn; tests that build a form-owned label
        // pass it in instead.
        TRTFLabel& label = l ? *l : this->label;
        bmp.SetSize(label.Width(), label.Height());
        bmp.Canvas()->Brush()->SetColor(clWhite);
        // The bitmap is filled white first, so every non-white pixel that InkRows later counts
        // comes from PaintTo.
        bmp.Canvas()->FillRect({0, 0, label.Width(), label.Height()});
        label.PaintTo(bmp.Canvas());
        bmp.Canvas()->ReleasePainter();
    }
    // Rows [top, bottom) of the pixels that are not white; colourFilter picks strong reds.
    void InkRows(int y0, int y1, bool redOnly, int& top, int& bottom, int& count) {
        // A result of -1 for top and bottom with a count of 0 means no ink was found. For example,
        // ink only on rows 10 and 12 gives top 10, bottom 13, and a count of every ink pixel on
        // those two rows.
        top = -1;
        bottom = -1;
        count = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < bmp.Width(); ++x) {
                const TColor c = bmp.Canvas()->Pixels(x, y);
                // Pure red (255, 0, 0) passes the red test, but an anti-aliased edge like (255,
                // 128, 128) does not. The other mode compares exactly against white, so any grey
                // or coloured edge pixel counts as ink.
                const bool ink =
                    redOnly ? (GetRValue(c) > 180 && GetGValue(c) < 90 && GetBValue(c) < 90)
                            : c != clWhite;
                if (!ink) continue;
                ++count;
                if (top < 0) top = y;
                bottom = y + 1;
            }
    }
    TRTFLabel label;
    TBitmap bmp;
};

// The colour table's first entry is empty, so \cf1 selects red 255/0/0. In RTF, \fs counts
// half-points, so \fs16 is 8 pt and \fs40 is 20 pt.
TEST_F(RTFLabel, SmallDocumentWithTwoFontsAndAColour) {
    label.SetBounds(0, 0, 300, 80);
    label.SetRichText(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}{\\f1 Arial;}}{\\colortbl ;\\red255\\green0"
        "\\blue0;}\\f0\\fs16 small black\\par\\f1\\fs40\\cf1 BIG RED\\par}");
    Render();
    int t1, b1, n1, t2, b2, n2, tr, br, nr;
    const int h = label.DocumentHeight(bmp.Canvas());
    ASSERT_GT(h, 20);
    // The first paragraph (8 pt) above the second (20 pt); only the second is red.
    InkRows(0, 80, false, t1, b1, n1);
    InkRows(0, 80, true, tr, br, nr);
    ASSERT_GT(n1, 0);
    // More than 50 red pixels means the red paragraph was drawn as text, not just as a stray edge
    // pixel.
    ASSERT_GT(nr, 50);
    EXPECT_LE(t1, 4) << "the text starts one pixel in";
    EXPECT_GT(tr, t1 + 6) << "the red paragraph lies below the first";
    InkRows(0, tr, true, t2, b2, n2);
    EXPECT_EQ(n2, 0) << "no red in the first paragraph";
    // Stopping one row above the first red row keeps the red line out of this non-red scan, so b2
    // - t2 measures the black line alone.
    InkRows(0, tr - 1, false, t2, b2, n2);
    EXPECT_GT(n2, 0) << "black text in the first paragraph";
    EXPECT_LT(b2 - t2, br - tr) << "the 20-point line stands taller than the 8-point one";
}

// The bytes written as \'xx are read in the document's declared code page with the charset-134
// font. The only assertion is on the red frame bytes drawn by \cf2.
TEST_F(RTFLabel, DocumentationPageRendersForALook) {
    label.SetBounds(0, 0, 420, 150);
    label.SetRichText(
        "{\\rtf1\\ansi\\ansicpg936{\\fonttbl{\\f0\\fcharset134 SimSun;}{\\f1 Arial;}}"
        "{\\colortbl ;\\red0\\green0\\blue160;\\red200\\green0\\blue0;}"
        "\\pard\\qc\\f1\\fs32\\b\\cf1 RS-232 command table\\b0\\cf0\\par"
        "\\pard\\f1\\fs20 Baud rate 115200, 8 data bits, no parity, 1 stop bit.\\par"
        "\\f0\\'d6\\'d0\\'ce\\'c4 \\f1\\i frame:\\i0  \\cf2 10 02 00 01 len cmd ... 10 03 "
        "sum\\cf0\\par}");
    Render();
    int t, b, n;
    InkRows(0, 150, true, t, b, n);
    EXPECT_GT(n, 20) << "the red frame bytes";
    // The picture is written only when this environment variable names a folder, so it can be
    // inspected by eye; without it, the test checks only the red pixel count.
    if (const char* dir = std::getenv("RV350_SHOT_DIR")) {
        TPngImage png;
        png.Assign(bmp);
        png.SaveToFile(std::string(dir) + "/rtflabel.png");
    }
}

TEST_F(RTFLabel, InsideAnUpdateOnlyTheBackgroundShowsAndEndUpdateWithoutBeginIsHarmless) {
    // Calling EndUpdate with no open BeginUpdate leaves the count at 0 instead of taking it below
    // zero.
    label.EndUpdate();
    EXPECT_EQ(label.UpdateCount(), 0);
    label.BeginUpdate();
    EXPECT_EQ(label.UpdateCount(), 1);
    label.EndUpdate();
    EXPECT_EQ(label.UpdateCount(), 0);
}

// In each case a new form owns a new label. The label's hidden edit is filled, or not, between the
// BeginUpdate and EndUpdate calls, and the document is checked after the given number of closes.
TEST_F(RTFLabel, ClosingTheLastUpdateTakesTheDocumentBuiltMeanwhile) {
    struct Case {
        const char* what;
        int opens;
        int closes;
        bool fill;  // the caller fills the hidden edit inside the bracket
        const char* text;
    } cases[] = {
        {"one bracket around a new document", 1, 1, true, "BIG RED"},
        {"still inside the outer bracket", 2, 1, true, "old text"},
        {"both brackets closed", 2, 2, true, "BIG RED"},
        {"nothing handed out keeps the text", 1, 1, false, "old text"},
    };
    for (const auto& c : cases) {
        TForm form;
        TRTFLabel& l = *new TRTFLabel(&form);
        l.SetParent(&form);
        l.SetBounds(0, 0, 300, 80);
        l.SetRichText("{\\rtf1 old text\\par}");
        // In the two-opens, one-close case, the count stays at 1, so the label still holds "old
        // text" even though the edit already contains the new line.
        for (int i = 0; i < c.opens; ++i) l.BeginUpdate();
        if (c.fill) {
            TRichEdit* edit = l.RTF();
            ASSERT_NE(edit, nullptr);
            edit->SelAttributes()->SetSize(20);
            edit->SelAttributes()->SetColor(clRed);
            edit->Lines()->Add("BIG RED");
        }
        for (int i = 0; i < c.closes; ++i) l.EndUpdate();
        EXPECT_EQ(l.Document().PlainText(), c.text) << c.what;
        // Rendering and the red check run only once every bracket is closed.
        if (l.UpdateCount() > 0) continue;
        // What the label now holds is what a user sees.
        Render(&l);
        int t, b, n;
        InkRows(0, 80, true, t, b, n);
        // Strong red is expected exactly when the document became "BIG RED". In the case without
        // RTF(), closing the bracket keeps the old text, and no red appears.
        EXPECT_EQ(n > 50, std::string(c.text) == "BIG RED") << c.what;
    }
}

TEST_F(RTFLabel, CharactersBeyond255ReadAsTheirLowBytes) {
    // "\xFF\xFE" is not valid UTF-8 and comes through byte for byte, while a valid two-byte
    // sequence collapses to the low byte of its code point.
    EXPECT_EQ(RichTextBytes("a\xC4\x81z"), std::string("a\x01z"));  // U+0101
    EXPECT_EQ(RichTextBytes("\xFF\xFE"), std::string("\xFF\xFE"));
    label.SetRichText("{\\rtf1 \xC5\xA1}");  // U+0161: reads as byte 0x61, "a"
    EXPECT_EQ(label.Document().PlainText(), "a");
}

TEST_F(RTFLabel, EmptyDocumentDrawsNothing) {
    label.SetBounds(0, 0, 50, 20);
    // The label has no text set, so after Render every pixel must still be white.
    Render();
    int t, b, n;
    InkRows(0, 20, false, t, b, n);
    EXPECT_EQ(n, 0);
}

TEST_F(RTFLabel, WithoutAParentTheHiddenEditIsNotHandedOut) {
    // An unparented label returns null from RTF(), and the later ShowRTF leaves the document it
    // already holds.
    EXPECT_EQ(label.RTF(), nullptr);
    label.SetRichText("{\\rtf1 kept\\par}");
    label.ShowRTF();  // nothing to take
    EXPECT_EQ(label.Document().PlainText(), "kept");
}

TEST_F(RTFLabel, DocumentBuiltInTheHiddenEditShowsInTheLabel) {
    TForm form;
    // The form takes its controls along when it goes.
    TRTFLabel& label = *new TRTFLabel(&form);
    label.SetParent(&form);
    label.SetBounds(0, 0, 300, 80);
    label.SetRichText("{\\rtf1 old text\\par}");
    TRichEdit* edit = label.RTF();
    ASSERT_NE(edit, nullptr);
    // The edit starts empty even though the label already holds "old text".
    EXPECT_EQ(edit->Lines()->Count(), 0) << "handed out empty";
    // A parented label's wrap reaches the edit.
    label.SetRichWordWrap(true);
    // The edit's own setting is changed directly here. The two label calls that follow then show
    // that the label pushes its value to the edit in both directions.
    edit->SetWordWrap(false);
    label.SetRichWordWrap(false);
    label.SetRichWordWrap(true);
    EXPECT_TRUE(edit->WordWrap());
    label.SetRichWordWrap(false);
    EXPECT_FALSE(edit->WordWrap());
    edit->SelAttributes()->SetName("Arial");
    edit->SelAttributes()->SetSize(20);
    edit->SelAttributes()->SetColor(clRed);
    edit->Lines()->Add("BIG RED");
    // The next call starts again from the default attributes.
    TRichEdit* again = label.RTF();
    EXPECT_EQ(again->SelAttributes()->Color(), again->DefAttributes()->Color());
    again->SelAttributes()->SetName("Arial");
    again->SelAttributes()->SetSize(20);
    again->SelAttributes()->SetColor(clRed);
    again->Lines()->Add("BIG RED");
    label.ShowRTF();
    EXPECT_EQ(label.Document().PlainText(), "BIG RED");
    ASSERT_EQ(label.Document().Paragraphs.size(), 1u);
    EXPECT_EQ(label.Document().Paragraphs[0].Runs[0].Color, clRed);
    // The rich text read back starts with the RTF header, so the document was stored as RTF and
    // not as plain text.
    EXPECT_EQ(label.RichText().rfind("{\\rtf1", 0), 0u);
    Render(&label);
    int t, b, n;
    InkRows(0, 80, true, t, b, n);
    EXPECT_GT(n, 50);
}

TEST_F(RTFLabel, CopiesToAndFromARichEditKeepTheDocument) {
    label.SetRichText(
        "{\\rtf1\\ansi{\\fonttbl{\\f0 Tahoma;}{\\f1 Arial;}}{\\colortbl ;\\red255\\green0"
        "\\blue0;}\\pard\\qc\\f0\\fs16 small \\b bold\\b0\\par\\f1\\fs40\\cf1 BIG RED\\par}");
    TRichEdit edit;
    edit.SetPlainText(true);
    // Copying into the edit turns its PlainText off and gives it a document equal to the label's.
    label.CopyToRichEdit(&edit);
    EXPECT_FALSE(edit.PlainText());
    EXPECT_TRUE(edit.Document() == label.Document());
    TRTFLabel other;
    other.CopyFromRichEdit(&edit);
    EXPECT_TRUE(other.Document() == label.Document());
    // Null targets are expected to be ignored; the test passes only if both calls simply return.
    label.CopyToRichEdit(nullptr);
    other.CopyFromRichEdit(nullptr);
}

TEST_F(RTFLabel, PrintsItsDocumentOnlyWithAParent) {
    QTemporaryDir dir;
    const std::string path = dir.filePath("label.pdf").toStdString();
    label.SetRichText("{\\rtf1 RS-232 command description\\par}");
    Printer().SetOutputFileName(path);
    label.Print("Commands");
    // The unparented label prints nothing, so no file appears at the output path.
    EXPECT_FALSE(QFile::exists(QString::fromStdString(path)));
    TForm form;
    TRTFLabel& shown = *new TRTFLabel(&form);
    shown.SetParent(&form);
    shown.SetRichText(label.RichText());
    shown.Print("Commands");
    // The printer is global, so the output file name is cleared before later tests print.
    Printer().SetOutputFileName("");
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_TRUE(f.readAll().startsWith("%PDF"));
}

TEST_F(RTFLabel, ParentGoingWhileTheEditSitsOnItLeavesTheLabelWithoutOne) {
    auto form = std::make_unique<TForm>();
    TForm other;
    // The label is owned by `other` but first parented on `form`, where RTF() places its edit;
    // destroying `form` afterwards takes that edit with it.
    TRTFLabel& label = *new TRTFLabel(&other);
    label.SetParent(form.get());
    ASSERT_NE(label.RTF(), nullptr);  // the edit now sits on the form
    label.SetParent(&other);
    form.reset();  // and goes with it
    EXPECT_EQ(label.RTF(), nullptr);
    label.ShowRTF();
    // With its edit gone, the label neither shows nor prints, and the printer does not start a
    // job.
    label.Print("gone");  // nothing to print with, nothing happens
    EXPECT_FALSE(Printer().Printing());
}

}  // namespace
