// The rich edit: lines added in the selection attributes, rich and plain streams, drawing and
// printing into a PDF file page after page.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cstdlib>

#include "controls/gdiplus/RichEdit.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/Printers.h"

namespace {

// The default test font is pinned for the whole suite and unpinned after it.
class RichEdit : public ::testing::Test {
  protected:
    static void SetUpTestSuite() { ASSERT_TRUE(PinFontFile(DefaultTestFontFile())); }
    static void TearDownTestSuite() { UnpinFont(); }

    static std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }
    static std::string Text(const std::vector<uint8_t>& b) { return {b.begin(), b.end()}; }
    // Pages of a PDF file.
    static int PdfPages(const std::string& path, QByteArray* content = nullptr) {
        QFile f(QString::fromStdString(path));
        // Returns -1 when the file cannot be opened or does not start with %PDF. The content is
        // filled before the header check. The lookahead in the pattern keeps "/Pages" out of the
        // count.
        if (!f.open(QIODevice::ReadOnly)) return -1;
        const QByteArray pdf = f.readAll();
        if (content) *content = pdf;
        if (!pdf.startsWith("%PDF")) return -1;
        return int(QString::fromLatin1(pdf).count(QRegularExpression("/Type\\s*/Page(?!s)")));
    }

    TRichEdit edit;
};

TEST_F(RichEdit, AddedLinesTakeTheSelectionAttributes) {
    edit.SelAttributes()->SetName("Arial");
    edit.SelAttributes()->SetSize(14);
    edit.SelAttributes()->SetStyle(fsBold | fsItalic);
    edit.SelAttributes()->SetColor(clRed);
    // One Add with a CRLF inside makes two lines. The size in points is stored as half points (14
    // gives 28), and the defaults are Tahoma with 16 half points.
    edit.Lines()->Add("first\r\nsecond");
    // Assigning the default attributes resets the selection, so the third line is written plain.
    edit.SelAttributes()->Assign(*edit.DefAttributes());
    edit.Lines()->Add("third");
    ASSERT_EQ(edit.Lines()->Count(), 3);
    EXPECT_EQ(edit.Lines()->Strings(1), "second");
    // An index past the last line gives an empty string. The text ends every line with CRLF.
    EXPECT_EQ(edit.Lines()->Strings(7), "");
    EXPECT_EQ(edit.Lines()->Text(), "first\r\nsecond\r\nthird\r\n");
    const TRtfRun& red = edit.Document().Paragraphs[0].Runs[0];
    EXPECT_EQ(red.FontName, "Arial");
    EXPECT_EQ(red.HalfPoints, 28);
    EXPECT_TRUE(red.Bold && red.Italic && !red.Underline);
    EXPECT_EQ(red.Color, clRed);
    const TRtfRun& plain = edit.Document().Paragraphs[2].Runs[0];
    EXPECT_EQ(plain.FontName, "Tahoma");
    EXPECT_EQ(plain.HalfPoints, 16);
    EXPECT_FALSE(plain.Bold);
    edit.Lines()->Clear();
    EXPECT_EQ(edit.Lines()->Count(), 0);
}

TEST_F(RichEdit, RichStreamLoadsIntoAnotherEditUnchanged) {
    edit.SelAttributes()->SetColor(RGB(0, 0, 160));
    edit.SelAttributes()->SetSize(20);
    // The stream must carry the colour, the size, a character beyond ASCII, an empty line, braces
    // and a backslash. The whole document must then compare equal after loading.
    edit.Lines()->Add("Baud rate 115200 \xE2\x80\x94 8N1");
    edit.SelAttributes()->SetStyle(fsUnderline);
    edit.Lines()->Add("");
    edit.Lines()->Add("{braces} and \\backslash");
    std::vector<uint8_t> rtf;
    edit.Lines()->SaveToStream(rtf);
    // The saved stream starts with the {\rtf1 header.
    EXPECT_EQ(Text(rtf).rfind("{\\rtf1", 0), 0u);
    TRichEdit other;
    other.Lines()->LoadFromStream(rtf);
    EXPECT_TRUE(other.Document() == edit.Document());
}

TEST_F(RichEdit, PlainTextModeAndBytesThatAreNotRichTextGiveLines) {
    struct Case {
        const char* Name;
        bool Plain;
        std::string Bytes;
        std::vector<std::string> Lines;
    } const kCases[] = {
        {"plain mode", true, "{\\rtf1 not read}\r\nb", {"{\\rtf1 not read}", "b"}},
        {"not rich text", false, "one\ntwo\r\n", {"one", "two"}},
        {"empty", false, "", {}},
        {"rich text", false, "{\\rtf1 x\\par y}", {"x", "y"}},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Name);
        // Plain mode reads even an RTF header as text. Bytes that are not rich text split at LF or
        // CRLF, empty bytes give no lines, and \par splits rich text.
        edit.SetPlainText(c.Plain);
        edit.Lines()->LoadFromStream(Bytes(c.Bytes));
        ASSERT_EQ(edit.Lines()->Count(), int(c.Lines.size()));
        for (size_t i = 0; i < c.Lines.size(); ++i)
            EXPECT_EQ(edit.Lines()->Strings(int(i)), c.Lines[i]);
    }
    edit.SetPlainText(true);
    // In plain mode, saving writes the lines with CRLF, and the loaded text takes the default face
    // Tahoma.
    edit.Lines()->LoadFromStream(Bytes("a\r\nb"));
    std::vector<uint8_t> out;
    edit.Lines()->SaveToStream(out);
    EXPECT_EQ(Text(out), "a\r\nb\r\n");
    EXPECT_EQ(edit.Document().Paragraphs[0].Runs[0].FontName, "Tahoma");
}

TEST_F(RichEdit, PrintsPageAfterPageIntoAPdfFile) {
    QTemporaryDir dir;
    struct Case {
        int Lines;
        int Pages;
    } const kCases[] = {{3, 1}, {200, 4}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.Lines);
        const std::string path = dir.filePath(QString("doc%1.pdf").arg(c.Lines)).toStdString();
        edit.Lines()->Clear();
        edit.SelAttributes()->SetSize(12);
        for (int i = 0; i < c.Lines; ++i) edit.Lines()->Add("Line " + std::to_string(i));
        edit.SelAttributes()->SetColor(clRed);
        edit.SelAttributes()->SetStyle(fsBold);
        edit.Lines()->Add("Last line, in bold red");
        edit.SelAttributes()->Assign(*edit.DefAttributes());
        // While the output file name is set, the job is written to that PDF. Clearing it
        // afterwards keeps later tests from writing there.
        Printer().SetOutputFileName(path);
        edit.Print("Command table");
        Printer().SetOutputFileName("");
        EXPECT_FALSE(Printer().Printing());
        QByteArray pdf;
        const int pages = PdfPages(path, &pdf);
        if (const char* shots = std::getenv("RV350_SHOT_DIR"); shots && c.Lines == 3)
            QFile::copy(QString::fromStdString(path), QString(shots) + "/richedit_print.pdf");
        // 12-point lines are 16 pixels at 96 per inch: about 60 on an A4 page.
        EXPECT_GE(pages, c.Pages);
        // 3 lines fit one page, and 201 lines at about 60 per page need 4. One extra page is
        // allowed.
        EXPECT_LE(pages, c.Pages + 1);
        // The job's title must appear in the PDF, either as the plain string or as the given hex
        // byte sequence.
        EXPECT_TRUE(pdf.contains("Command table") ||
                    pdf.contains(QByteArray::fromHex("0043006f006d006d0061006e0064")))
            << "the job's title";
    }
}

TEST_F(RichEdit, LaidOutDocumentDrawsInItsColours) {
    edit.SetBounds(0, 0, 120, 40);
    edit.SelAttributes()->SetColor(clRed);
    edit.SelAttributes()->SetSize(16);
    edit.Lines()->Add("RED");
    TBitmap bmp(120, 40);
    bmp.Canvas()->Brush()->SetColor(clWhite);
    bmp.Canvas()->FillRect({0, 0, 120, 40});
    // The document is laid out 118 wide at 96 per inch into exactly one line. The total height of
    // the lines must then equal that line's height.
    const auto lines = LayoutRtf(bmp.Canvas(), edit.Document(), 118, true, 96);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(RtfLinesHeight(lines), lines[0].Height);
    DrawRtfLines(bmp.Canvas(), lines, 0, 1, 1, 1, 96);
    int red = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 120; ++x) {
            const TColor p = bmp.Canvas()->Pixels(x, y);
            // A pixel counts as red when its red channel is above 180 and both the green and blue
            // channels are below 90.
            red += GetRValue(p) > 180 && GetGValue(p) < 90 && GetBValue(p) < 90;
        }
    bmp.Canvas()->ReleasePainter();
    EXPECT_GT(red, 40);
}

TEST_F(RichEdit, WithoutAPrinterPrintingRaisesThePrintersErrorAndLeavesNoJob) {
    // The test runs only where no printer is installed. There, Print throws EPrinter, and no job
    // is left printing.
    if (!Printer().Printers().empty()) GTEST_SKIP() << "this machine has a printer";
    edit.Lines()->Add("text");
    Printer().SetOutputFileName("");
    EXPECT_THROW(edit.Print("none"), EPrinter);
    EXPECT_FALSE(Printer().Printing());
}

}  // namespace
