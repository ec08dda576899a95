// Geometry, date-time and paper routines, and printing to a PDF file.

#include <gtest/gtest.h>

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <limits>
#include <string>

#include "controls/instrument/iGeometry.h"
#include "controls/instrument/iLedRectangle.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Forms.h"
#include "platform/ui/Printers.h"

namespace {

// Largest int32_t; the whole-unit conversions return it when the true count would not fit.
constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

TEST(iGeometry, PointsAndRectanglesSwapAndNormalise) {
    EXPECT_EQ(XYReversePoint(false, 3, 7), (TPoint{3, 7}));
    EXPECT_EQ(XYReversePoint(true, 3, 7), (TPoint{7, 3}));
    // Normalising orders each axis, so corners (10,40) and (5,20) give left 5, top 20, right 10,
    // bottom 40.
    EXPECT_EQ(MakeNormalizedRect(10, 40, 5, 20), Rect(5, 20, 10, 40));
    // With true, each corner's X and Y are exchanged before normalising: (10,20) and (5,40) become
    // (20,10) and (40,5), giving Rect(20,5,40,10).
    EXPECT_EQ(XYReverseRect(true, 10, 20, 5, 40), Rect(20, 5, 40, 10));
    EXPECT_EQ(XYReverseRect(false, 10, 20, 5, 40), Rect(5, 20, 10, 40));
    int a = 1, b = 2;
    SwapIntegers(a, b);
    EXPECT_EQ(a, 2);
    EXPECT_EQ(b, 1);
    const TDoublePoint p = MakeDoublePoint(1.5, -2);
    EXPECT_EQ(p.X, 1.5);
    EXPECT_EQ(p.Y, -2);
}

TEST(iGeometry, DateTimeInWholeUnitsSaturatesInsteadOfWrapping) {
    struct Case {
        const char* name;
        int32_t (*fn)(TDateTime);
        TDateTime value;
        int32_t expected;
    };
    // Each count is the day value times units per day. For example, 1.5 days × 86400 = 129600
    // seconds, and 24 days × 86,400,000 = 2,073,600,000 ms, just under 2,147,483,647. 25 days
    // gives 2,160,000,000 ms and so saturates.
    const Case cases[] = {
        {"seconds of 1.5 days", DateTimeToSeconds, 1.5, 129600},
        {"minutes of 0", DateTimeToMinutes, 0, 0},
        {"minutes of -1.5 days", DateTimeToMinutes, -1.5, 10000},
        {"hours of 2 d 3 h", DateTimeToHours, 2 + 3.0 / 24, 51},
        {"ms of 1 s", DateTimeToMilliseconds, 1.0 / 86400, 1000},
        {"ms of 24 days", DateTimeToMilliseconds, 24, 2073600000},
        // Beyond the 32-bit range: the largest value, never a wrapped small one.
        {"ms of 25 days", DateTimeToMilliseconds, 25, kMaxInt},
        {"ms of 50 days", DateTimeToMilliseconds, 50, kMaxInt},
        {"seconds of 30000 days", DateTimeToSeconds, 30000, kMaxInt},
        {"minutes of 2e6 days", DateTimeToMinutes, 2e6, 10000},
        {"hours of 1e8 days", DateTimeToHours, 1e8, kMaxInt},
        {"seconds of 1e300", DateTimeToSeconds, 1e300, kMaxInt},
    };
    // The row name is streamed so a failing case can be told apart from the others.
    for (const Case& c : cases) EXPECT_EQ(c.fn(c.value), c.expected) << c.name;
}

TEST(iGeometry, PaperSizesInInches) {
    struct Case {
        int code;
        double w, h;
    };
    // Inches are millimetres divided by 25.4, so code 9 gives 8.26772 × 25.4 = 210 by 11.6929 ×
    // 25.4 = 297. Codes 0, 1, 2 and 48 all give 8.5 by 11.
    const Case cases[] = {{1, 8.5, 11},          {2, 8.5, 11},          {48, 8.5, 11},
                          {0, 8.5, 11},          {4, 17, 11},           {5, 8.5, 14},
                          {9, 8.26772, 11.6929}, {8, 11.6929, 16.5354}, {11, 5.82677, 8.26772}};
    for (const Case& c : cases) {
        double w = 0, h = 0;
        GetPaperSizeInches(static_cast<int16_t>(c.code), w, h);
        EXPECT_NEAR(w, c.w, 1e-4) << c.code;
        EXPECT_NEAR(h, c.h, 1e-4) << c.code;
    }
    EXPECT_NEAR(MillimetersToInches(254), 10, 1e-12);
}

TEST(iGeometry, PrinterPaperSwapsInLandscape) {
    // Printer() hands back one shared printer, so the test ends by setting an empty output name
    // and the A4 paper code for whatever runs after it.
    TPrinter& printer = Printer();
    printer.SetOutputFileName("/tmp/unused.pdf");
    printer.SetPaperCode(DMPAPER_LEGAL);
    printer.SetOrientation(poLandscape);
    double w = 0, h = 0;
    // In landscape the legal sheet's 8.5 by 14 inches comes back with width and height exchanged.
    GetPrinterPaperSize(w, h);
    EXPECT_EQ(w, 14);
    EXPECT_EQ(h, 8.5);
    printer.SetOrientation(poPortrait);
    GetPrinterPaperSize(w, h);
    EXPECT_EQ(w, 8.5);
    printer.SetOutputFileName("");
    printer.SetPaperCode(DMPAPER_A4);
}

TEST(iGeometry, OwnerFormIsFoundThroughWindowedOwners) {
    TForm form;
    auto* panel = new TCustomControl(&form);
    auto* inner = new TCustomControl(panel);
    auto* led = new TiLedRectangle(inner);
    // The search climbs past both nested controls to the form that owns them.
    EXPECT_EQ(GetOwnerForm(led), &form);
    TCustomControl loose(nullptr);
    auto* child = new TiLedRectangle(&loose);
    // With no form above it, the topmost control reached is returned; a form itself has no owner
    // form and gives null.
    EXPECT_EQ(GetOwnerForm(child), &loose);
    EXPECT_EQ(GetOwnerForm(&form), nullptr);
}

// Provides the four members that GetActivePageIndex and SetActivePageIndex call; pages are told
// apart by address, and a null active page means none is chosen.
struct TFakePages {
    std::vector<int> pages{1, 2, 3};
    const int* active = nullptr;
    int PageCount() const { return static_cast<int>(pages.size()); }
    const int* Pages(int i) const { return &pages[i]; }
    const int* ActivePage() const { return active; }
    void SetActivePage(const int* p) { active = p; }
};

TEST(iGeometry, ActivePageIndex) {
    TFakePages pages;
    // With no active page the index is -1.
    EXPECT_EQ(GetActivePageIndex(pages), -1);
    SetActivePageIndex(pages, 2);
    EXPECT_EQ(GetActivePageIndex(pages), 2);
    SetActivePageIndex(pages, 3);  // past the end: nothing
    EXPECT_EQ(GetActivePageIndex(pages), 2);
    // A negative index raises EListError, unlike the index past the end, which is ignored.
    EXPECT_THROW(SetActivePageIndex(pages, -1), EListError);
}

TEST(iGeometry, PrintingAnLedToAPdfFileGivesOnePage) {
    // The directory and the PDF written into it are removed when dir goes out of scope.
    QTemporaryDir dir;
    const std::string path = dir.filePath("led.pdf").toStdString();
    TiLedRectangle led(nullptr);
    led.SetBounds(0, 0, 30, 12);
    led.SetActive(true);
    TPrinter printer;
    printer.SetOutputFileName(path);
    printer.SetTitle("LED");
    printer.BeginDoc();
    ASSERT_TRUE(printer.Printing());
    // 8.27 inches × 300 dots is about 2480 device units, comfortably above the bound.
    EXPECT_GT(printer.PageWidth(), 2000);  // A4 at 300 dpi
    led.iPaintToDC(100, 100, false, printer.Canvas());
    printer.EndDoc();
    EXPECT_FALSE(printer.Printing());
    QFile f(QString::fromStdString(path));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // The lookahead keeps /Type /Pages, the page-tree node, out of the count, so only page objects
    // are matched.
    const QRegularExpression page("/Type\\s*/Page(?!s)");
    // Latin-1 turns every byte into one character, so binary streams in the file cannot break the
    // search.
    EXPECT_EQ(QString::fromLatin1(pdf).count(page), 1);
    // Ending a document that is no longer printing raises EPrinter.
    EXPECT_THROW(printer.EndDoc(), EPrinter);
}

}  // namespace
