// Printing into PDF files, picture files and the clipboard of the plot: page counts, decoded
// sizes and pixels, and that the plot comes back as it was however an output ends.

#include <gtest/gtest.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <tuple>
#include <vector>

#include "EmfRecords.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotToolBar.h"
#include "controls/instrument/iTypes.h"
#include "controls/instrument/iXYPlotChannel.h"
#include "platform/ui/ClipbrdPicture.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ImageCodecs.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/Metafile.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/Printers.h"

namespace {

// Reads the whole file as raw bytes. A path that cannot be opened yields an empty vector, which
// the image-kind checks then reject.
std::vector<uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Returns -1 when the file cannot be opened or does not begin with "%PDF". Otherwise it counts
// page objects by matching "/Type /Page" with any or no whitespace, and the negative lookahead
// skips the "/Type /Pages" tree nodes. The bytes go through Latin-1 so that each byte becomes
// exactly one character before matching.
int PdfPageCount(const std::string& path) {
    QFile f(QString::fromStdString(path));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray pdf = f.readAll();
    if (!pdf.startsWith("%PDF")) return -1;
    return int(QString::fromLatin1(pdf).count(QRegularExpression("/Type\\s*/Page(?!s)")));
}

// A plot with a second toolbar that starts hidden, a rising line and X from 0 to 10.
class PlotOutput : public ::testing::Test {
  protected:
    // After SetUp the plot has two toolbars: the first is visible and the added one is hidden, so
    // ToolBarsShown() gives {true, false}. Tracking is off so that adding the eleven points (0,0)
    // to (10,50) leaves X at Min 0, Span 10. The dialog is off, so PrintChart writes straight to
    // out.pdf on A4.
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        plot.SetBounds(0, 0, 400, 240);
        plot.GetToolBar(plot.AddToolBar())->SetVisible(false);
        TiPlotAxis* x = plot.GetXAxis(0);
        x->SetTrackingEnabled(false);
        x->SetMin(0);
        x->SetSpan(10);
        for (int i = 0; i <= 10; ++i) plot.GetChannel(0)->AddXY(i, i * 5);
        plot.SetPrintShowDialog(false);
        Printer().SetPaperCode(DMPAPER_A4);
        Printer().SetOutputFileName(Path("out.pdf"));
    }
    // The printer and the dialog runner outlive each test. Without these resets, the next test
    // would inherit this test's output file, orientation, paper and runner.
    void TearDown() override {
        SetPrintDialogRunner(nullptr);
        Printer().SetOutputFileName("");
        Printer().SetOrientation(poPortrait);
        Printer().SetPaperCode(DMPAPER_A4);
    }
    std::string Path(const char* name) const { return dir.filePath(name).toStdString(); }
    // Entry i is toolbar i's visibility, in index order, so vectors from before and after an
    // output can be compared directly.
    std::vector<bool> ToolBarsShown() const {
        std::vector<bool> shown;
        for (int i = 0; i < plot.ToolBarCount(); ++i)
            shown.push_back(plot.GetToolBar(i)->Visible());
        return shown;
    }
    // The plot as drawn with its toolbars hidden, the way every output shows it.
    std::unique_ptr<TBitmap> ExpectedPicture() {
        // The visibilities are saved before hiding and restored afterwards, so building the
        // reference picture leaves the toolbars as the test arranged them.
        const std::vector<bool> shown = ToolBarsShown();
        for (int i = 0; i < plot.ToolBarCount(); ++i) plot.GetToolBar(i)->SetVisible(false);
        auto bitmap = plot.PaintToBitmap();
        for (int i = 0; i < plot.ToolBarCount(); ++i) plot.GetToolBar(i)->SetVisible(shown[i]);
        return bitmap;
    }

    QTemporaryDir dir;
    TiXYPlot plot;
};

TEST_F(PlotOutput, PrintsOnePagePerSpanOfTheRangeTheHandlerAsksFor) {
    struct Case {
        const char* name;
        double spans;  // PrintXStop set by OnBeforePrint, in spans from Min; 0 leaves it
        int pages;
    };
    const Case cases[] = {
        {"visible range", 0, 1}, {"three spans", 3, 3}, {"two and a half", 2.5, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string pdf = Path((std::string(c.name) + ".pdf").c_str());
        Printer().SetOutputFileName(pdf);
        std::vector<std::pair<int, bool>> pages;
        std::vector<bool> shownWhilePrinting;
        // The handlers capture the case by reference and are reassigned on every pass, so each
        // case sees only its own range.
        plot.OnBeforePrint = [&](TObject* sender) {
            EXPECT_EQ(sender, &plot);
            shownWhilePrinting = ToolBarsShown();
            if (c.spans > 0) plot.SetPrintXStop(plot.PrintXStart() + c.spans * 10);
        };
        std::vector<double> minima;
        plot.OnBeforePrintPage = [&](TObject*, int page, bool last) {
            pages.push_back({page, last});
            // Recording the axis Min at each page shows the plot stepping its X axis one span per
            // page: 0, 10, 20.
            minima.push_back(plot.GetXAxis(0)->Min());
        };
        plot.PrintChart();
        EXPECT_EQ(PdfPageCount(pdf), c.pages);
        // When RV350_SHOTS names a directory, each case's PDF is copied there as plot_print.pdf. A
        // later case does not replace an existing copy, because QFile::copy does not overwrite.
        if (const char* shots = std::getenv("RV350_SHOTS"))
            QFile::copy(QString::fromStdString(pdf), QString(shots) + "/plot_print.pdf");
        ASSERT_EQ(int(pages.size()), c.pages);
        for (int i = 0; i < c.pages; ++i) {
            EXPECT_EQ(pages[i].first, i + 1);
            EXPECT_EQ(pages[i].second, i == c.pages - 1);
            EXPECT_DOUBLE_EQ(minima[i], i * 10.0);
        }
        // Both toolbars were hidden while the handler ran, including the one that is normally
        // shown.
        EXPECT_EQ(shownWhilePrinting, (std::vector<bool>{false, false}));
        // Each toolbar shows as before and the axis its range.
        EXPECT_EQ(ToolBarsShown(), (std::vector<bool>{true, false}));
        EXPECT_DOUBLE_EQ(plot.GetXAxis(0)->Min(), 0);
        EXPECT_DOUBLE_EQ(plot.GetXAxis(0)->Span(), 10);
        EXPECT_FALSE(Printer().Printing());
    }
    // The paper asked of the printer: landscape A4.
    EXPECT_NEAR(plot.PrinterPaperWidthInches(), 297 / 25.4, 1e-9);
    EXPECT_NEAR(plot.PrinterPaperHeightCentimeters(), 21.0, 1e-9);
    // The paper width in pixels is at 300 per inch, rounded half to even. For example, 297 / 25.4
    // × 300 ≈ 3507.87 gives 3508.
    EXPECT_EQ(plot.PrinterPaperWidthPixels(), RoundHalfEven(297 / 25.4 * 300));
}

// A fresh plot, not the fixture's, so it can be stripped down. Each loop deletes index 0 until the
// count reaches zero, which removes every toolbar or every X axis.
TEST_F(PlotOutput, PlotsWithoutToolbarOrXAxisPrintOnePage) {
    struct Case {
        const char* name;
        bool dropToolBars, dropXAxis;
    };
    for (const Case& c : {Case{"no toolbar", true, false}, Case{"no x axis", false, true}}) {
        SCOPED_TRACE(c.name);
        TiXYPlot bare;
        bare.SetBounds(0, 0, 300, 200);
        bare.SetPrintShowDialog(false);
        while (c.dropToolBars && bare.ToolBarCount() > 0) bare.DeleteToolBar(0);
        while (c.dropXAxis && bare.XAxisCount() > 0) bare.DeleteXAxis(0);
        const std::string pdf = Path((std::string(c.name) + ".pdf").c_str());
        Printer().SetOutputFileName(pdf);
        bare.PrintChart();
        EXPECT_EQ(PdfPageCount(pdf), 1);
        // Copying a plot with nothing removed from it must also work, and the pasted bitmap keeps
        // the plot's width of 300.
        bare.CopyToClipBoard();
        TBitmap pasted;
        ASSERT_TRUE(ClipboardGetBitmap(pasted));
        EXPECT_EQ(pasted.Width(), 300);
    }
}

// Before opening, the dialog runner sees the plot's landscape orientation and the default title.
// Returning false cancels the print: no PDF appears and the toolbars are restored.
TEST_F(PlotOutput, ACancelledDialogPrintsNothingAndAConfirmedOneUsesItsChoices) {
    plot.SetPrintShowDialog(true);
    int asked = 0;
    SetPrintDialogRunner([&](TPrinter& p) {
        ++asked;
        EXPECT_EQ(p.Orientation(), poLandscape);
        EXPECT_EQ(p.Title(), "Untitled");
        return false;
    });
    plot.PrintChart();
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(QFile::exists(QString::fromStdString(Path("out.pdf"))));
    EXPECT_EQ(ToolBarsShown(), (std::vector<bool>{true, false}));

    // A confirmed dialog's changes are used: portrait Letter is reported as 8.5 × 11 inches
    // afterwards.
    SetPrintDialogRunner([&](TPrinter& p) {
        p.SetOrientation(poPortrait);
        p.SetPaperCode(DMPAPER_LETTER);
        return true;
    });
    plot.PrintChart();
    EXPECT_EQ(PdfPageCount(Path("out.pdf")), 1);
    EXPECT_DOUBLE_EQ(plot.PrinterPaperWidthInches(), 8.5);
    EXPECT_DOUBLE_EQ(plot.PrinterPaperHeightInches(), 11);
}

// Each fault makes PrintChart throw an EiError whose text is "Error Printing : " followed by the
// cause. Even so, the printer is left idle, toolbar 0 is visible again, and the width and X span
// are unchanged.
TEST_F(PlotOutput, FaultsAreRefusedWithAClearErrorAndThePlotComesBack) {
    struct Case {
        const char* name;
        std::function<void(TiXYPlot&)> arrange;
        const char* message;
    };
    const Case cases[] = {
        {"plot without size", [](TiXYPlot& p) { p.SetBounds(0, 0, 0, 0); },
         "Error Printing : The plot has no size to print"},
        {"margins wider than the paper", [](TiXYPlot& p) { p.SetPrintMarginLeft(20); },
         "Error Printing : The print margins leave no room on the paper"},
        {"handler that raises",
         [](TiXYPlot& p) { p.OnBeforePrint = [](TObject*) { throw EiError("no ink"); }; },
         "Error Printing : no ink"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TiXYPlot faulty;
        faulty.SetBounds(0, 0, 300, 200);
        faulty.SetPrintShowDialog(false);
        // Tracking is off so that the span read before printing can be compared with the span
        // after.
        faulty.GetXAxis(0)->SetTrackingEnabled(false);
        c.arrange(faulty);
        const int width = faulty.Width();
        const double span = faulty.GetXAxis(0)->Span();
        try {
            faulty.PrintChart();
            // Reaching this line means PrintChart returned without throwing, which is itself the
            // failure.
            ADD_FAILURE() << "printed";
        } catch (const EiError& e) {
            EXPECT_STREQ(e.what(), c.message);
        }
        EXPECT_FALSE(Printer().Printing());
        EXPECT_TRUE(faulty.GetToolBar(0)->Visible());
        EXPECT_EQ(faulty.Width(), width);
        EXPECT_DOUBLE_EQ(faulty.GetXAxis(0)->Span(), span);
    }
}

TEST_F(PlotOutput, WithoutAnyPrinterPrintingAndSizingSayWhy) {
    // The test only runs on machines with no printer installed. Clearing the output file then
    // leaves PrintChart no target.
    if (!Printer().Printers().empty()) GTEST_SKIP() << "this machine has a printer";
    Printer().SetOutputFileName("");
    const int height = plot.Height();
    try {
        plot.PrintChart();
        ADD_FAILURE() << "printed";
    } catch (const EiError& e) {
        // rfind with position 0 tests that the message starts with the prefix; the cause after it
        // depends on the platform.
        EXPECT_EQ(std::string(e.what()).rfind("Error Printing : ", 0), 0u) << e.what();
    }
    EXPECT_EQ(ToolBarsShown(), (std::vector<bool>{true, false}));
    try {
        // PrintSizeToFillPage also fails without a printer, with a fixed message, and leaves the
        // height as it was.
        plot.PrintSizeToFillPage();
        ADD_FAILURE() << "sized";
    } catch (const EiError& e) {
        EXPECT_STREQ(e.what(), "Could not initialize printer DeviceMode Structure");
    }
    EXPECT_EQ(plot.Height(), height);
}

TEST_F(PlotOutput, PageSizingAsksThePrinterInsteadOfDividingByNothing) {
    // Before any print the paper fields are 0: the plot asks the printer.
    Printer().SetPaperCode(DMPAPER_LETTER);
    plot.SetPrintOrientation(poLandscape);
    plot.PrintSizeToFillPage();
    // Only the height follows the paper's proportions; the width stays 400. Landscape Letter gives
    // int(400 × 8.5 / 11) = int(309.09) = 309. Portrait gives int(400 × 11 / 8.5) = int(517.6) =
    // 517.
    EXPECT_EQ(plot.Height(), int(400 * 8.5 / 11));
    plot.SetPrintOrientation(poPortrait);
    plot.PrintSizeToFillPage();
    EXPECT_EQ(plot.Height(), int(400 * 11 / 8.5));

    plot.SetPrintMarginTop(6);
    plot.SetPrintMarginBottom(6);
    // With margins of 6 at the top and bottom, the adjustment throws and leaves the span at 10.
    EXPECT_THROW(plot.PrintAdjustXSpanToMinutesPerMillimeter(1), EiError);
    EXPECT_DOUBLE_EQ(plot.GetXAxis(0)->Span(), 10);
    plot.SetPrintMarginTop(1);
    plot.SetPrintMarginBottom(1);
    TiPlotAxis* x = plot.GetXAxis(0);
    // The layout is recalculated so that the axis pixel ends reflect the plot's new height before
    // the expected span is computed from them.
    plot.ReCalcLayout();
    const double length = std::abs(x->MaxPixels() - x->MinPixels());
    // Guards against a collapsed axis, which would make the span comparison meaningless.
    ASSERT_GT(length, 100);
    plot.PrintAdjustXSpanToMinutesPerMillimeter(1);
    // The expected span is computed from the axis length in pixels and the current plot height.
    EXPECT_NEAR(x->Span(), length * 9 / plot.Height() * 25.4 / 1440, 1e-12);

    TiXYPlot noAxis;
    while (noAxis.XAxisCount() > 0) noAxis.DeleteXAxis(0);
    EXPECT_THROW(noAxis.PrintAdjustXSpanToMinutesPerMillimeter(1), EiError);
}

// A name's own extension, in any case, chooses the format. A bare name takes it from the filter
// index: 1 gives bmp, 3 gives jpg, 4 gives png. Index 0 gives bmp when the name has an extension.
// Unlike the outputs checked by ExpectedPicture, saving keeps the toolbars as they are.
TEST_F(PlotOutput, SavedPicturesDecodeToThePlotsSizeAndPixels) {
    struct Case {
        const char* name;
        int filterIndex;
        const char* written;
        TImageKind kind;
    };
    const Case cases[] = {
        {"plot.bmp", 0, "plot.bmp", TImageKind::Bmp},
        {"plot.PNG", 1, "plot.PNG", TImageKind::Png},  // the extension wins over the filter
        {"photo.jpeg", 0, "photo.jpeg", TImageKind::Jpeg},
        {"photo.JPG", 4, "photo.JPG", TImageKind::Jpeg},
        {"bare", 4, "bare.png", TImageKind::Png},
        {"bare", 1, "bare.bmp", TImageKind::Bmp},
        {"bare", 3, "bare.jpg", TImageKind::Jpeg},
    };
    // Saving shows the toolbars as they are; only selections are cleared.
    const auto expected = plot.PaintToBitmap();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        plot.SaveImageToFile(Path(c.name), c.filterIndex);
        const std::vector<uint8_t> bytes = ReadFile(Path(c.written));
        ASSERT_EQ(DetectImageKind(bytes), c.kind);
        QImage decoded;
        std::string error;
        // The decoder is chosen by the kind detected from the bytes, not by the written name.
        const bool ok = c.kind == TImageKind::Bmp   ? DecodeBmp(bytes, decoded, &error)
                        : c.kind == TImageKind::Png ? DecodePng(bytes, decoded, &error)
                                                    : DecodeJpeg(bytes, decoded, &error);
        ASSERT_TRUE(ok) << error;
        EXPECT_EQ(decoded.width(), 400);
        EXPECT_EQ(decoded.height(), 240);
        // JPEG is lossy, so each channel may differ by up to 24; BMP and PNG must match exactly.
        const int tolerance = c.kind == TImageKind::Jpeg ? 24 : 0;
        for (auto [x, y] : {std::pair{0, 0}, {200, 120}, {399, 239}, {60, 30}}) {
            const TColor want = expected->Canvas()->Pixels(x, y);
            const QRgb got = decoded.pixel(x, y);
            EXPECT_NEAR(qRed(got), GetRValue(want), tolerance) << x << "," << y;
            EXPECT_NEAR(qGreen(got), GetGValue(want), tolerance) << x << "," << y;
            EXPECT_NEAR(qBlue(got), GetBValue(want), tolerance) << x << "," << y;
        }
    }
}

// The picture of an enhanced metafile's stretch record, checked to fill the 96-ppi frame.
QImage EmfPictureOf(const std::vector<uint8_t>& bytes) {
    // The file must hold exactly a header, one stretch record and the end record; anything else
    // returns an empty image, which fails the caller's size check.
    const std::vector<TEmfRecord> records = ReadEmfRecords(bytes);
    if (records.size() != 3 || records[0].Type != 1 || records[1].Type != 81 ||
        records[2].Type != 14) {
        ADD_FAILURE() << "not a header, one stretched bitmap and the end";
        return {};
    }
    const QImage image = EmfStretchPicture(records[1]);
    // The header's frame right and bottom, at byte offsets 32 and 36, must match the picture's
    // size at 96 pixels per inch in hundredths of a millimetre, minus one. For example, width 400
    // gives lround(10583.33) − 1 = 10582, and height 240 gives 6350 − 1 = 6349.
    EXPECT_EQ(records[0].I32(32), int(std::lround(image.width() * 2540.0 / 96)) - 1);
    EXPECT_EQ(records[0].I32(36), int(std::lround(image.height() * 2540.0 / 96)) - 1);
    return image;
}

// Filter index 2 writes emf. The stretched bitmap must match the painted plot pixel for pixel,
// with no tolerance.
TEST_F(PlotOutput, SavedMetafilesHoldThePlotsPicture) {
    const auto expected = plot.PaintToBitmap();
    for (auto [name, filterIndex, written] :
         {std::tuple{"plot.EMF", 0, "plot.EMF"}, {"bare", 2, "bare.emf"}}) {
        SCOPED_TRACE(name);
        plot.SaveImageToFile(Path(name), filterIndex);
        const QImage picture = EmfPictureOf(ReadFile(Path(written)));
        ASSERT_EQ(picture.size(), QSize(400, 240));
        for (auto [x, y] : {std::pair{0, 0}, {200, 120}, {399, 239}, {60, 30}}) {
            const TColor want = expected->Canvas()->Pixels(x, y);
            EXPECT_EQ(picture.pixel(x, y), qRgb(GetRValue(want), GetGValue(want), GetBValue(want)))
                << x << "," << y;
        }
    }
}

// Each refused save must leave the temporary directory without files. SetUp only names out.pdf; it
// never writes it.
TEST_F(PlotOutput, NamesNoWriterTakesRaiseAndWriteNothing) {
    struct Case {
        const char* name;
        int filterIndex;
        const char* fragment;
    };
    const Case cases[] = {
        {"notes.txt", 4, "extension must be bmp, emf, jpg, jpeg or png"},
        {"bare", 0, "give the name an extension"},
        {"bare", 9, "give the name an extension"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        try {
            plot.SaveImageToFile(Path(c.name), c.filterIndex);
            ADD_FAILURE() << "saved";
        } catch (const EiError& e) {
            EXPECT_NE(std::string(e.what()).find(c.fragment), std::string::npos) << e.what();
        }
        // Counting the directory's files checks that nothing, not even a partly written file, was
        // left behind.
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 0);
    }
}

// The default JPEG format is offered as filter index 3, matching SaveImageToFile's jpg index. The
// scripted answer picks index 4 for the bare name "chosen", so chosen.png is written.
TEST_F(PlotOutput, SaveOffersTheFilterAndWritesTheChosenFile) {
    TScriptedDialogs dialogs;
    TDialogProviderScope scope(&dialogs);
    plot.SetDefaultSaveImageFormat(ipifJPEG);
    plot.SetDefaultSaveImageDirectory(dir.path().toStdString());
    TFileDialogAnswer answer;
    answer.Accepted = true;
    answer.Files = {Path("chosen")};
    answer.FilterIndex = 4;
    dialogs.FileAnswers.push_back(answer);
    plot.Save();
    ASSERT_EQ(dialogs.Calls.size(), 1u);
    EXPECT_EQ(dialogs.Calls[0].File.Filter, kPlotImageFilter);
    EXPECT_EQ(dialogs.Calls[0].File.FilterIndex, 3);
    EXPECT_EQ(DetectImageKind(ReadFile(Path("chosen.png"))), TImageKind::Png);
    // Cancelled: nothing more is written.
    plot.Save();
    // Still one file: the second Save added nothing.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files).size(), 1);
}

// Every format must leave the toolbars as they were. Each one also places a plain bitmap on the
// clipboard besides its own format, so the same pixel check applies to all three.
TEST_F(PlotOutput, CopiesEachFormatToTheClipboardWithoutItsToolbars) {
    const auto expected = ExpectedPicture();
    struct Case {
        TiPlotExportFormat format;
        TClipboardPictureFormat own;
    };
    for (const Case& c :
         {Case{ipefMetaFile, cpfMetafile}, Case{ipefBitmap, cpfImage}, Case{ipefJPEG, cpfJpeg}}) {
        SCOPED_TRACE(int(c.format));
        plot.SetCopyToClipBoardFormat(c.format);
        plot.CopyToClipBoard();
        EXPECT_EQ(ToolBarsShown(), (std::vector<bool>{true, false}));
        TBitmap pasted;
        ASSERT_TRUE(ClipboardGetBitmap(pasted));
        ASSERT_EQ(pasted.Width(), 400);
        ASSERT_EQ(pasted.Height(), 240);
        std::vector<uint8_t> own;
        ASSERT_TRUE(ClipboardGetPictureBytes(c.own, own));
        if (c.format == ipefJPEG) {
            QImage decoded;
            ASSERT_TRUE(DecodeJpeg(own, decoded, nullptr));
            EXPECT_EQ(decoded.size(), QSize(400, 240));
        } else if (c.format == ipefMetaFile) {
            TMetafile metafile;
            metafile.LoadFromBytes(own);
            EXPECT_EQ(metafile.Width(), 400);
            EXPECT_EQ(metafile.Height(), 240);
            // Other programs paste it as an enhanced metafile.
            std::vector<uint8_t> emf;
            // A metafile copy is also readable as an enhanced metafile, and EmfPictureOf checks
            // its record layout and frame.
            ASSERT_TRUE(ClipboardGetPictureBytes(cpfEnhancedMetafile, emf));
            EXPECT_EQ(EmfPictureOf(emf).size(), QSize(400, 240));
        }
        // The toolbar's row at the top is drawn as the plot's background, as without it.
        const int tolerance = c.format == ipefJPEG ? 24 : 0;
        // The point at y = 20 lies where the top toolbar would be drawn, so it catches a toolbar
        // left visible during the copy.
        for (auto [x, y] : {std::pair{200, 20}, {200, 120}, {30, 200}}) {
            const TColor want = expected->Canvas()->Pixels(x, y);
            const TColor got = pasted.Canvas()->Pixels(x, y);
            EXPECT_NEAR(GetRValue(got), GetRValue(want), tolerance) << x << "," << y;
            EXPECT_NEAR(GetGValue(got), GetGValue(want), tolerance) << x << "," << y;
            EXPECT_NEAR(GetBValue(got), GetBValue(want), tolerance) << x << "," << y;
        }
    }
}

// The snapshot is a metafile sized like the plot. After a resize, the same TPicture is returned,
// now holding the new height.
TEST_F(PlotOutput, TheSnapshotIsAMetafileOfThePlotsSize) {
    TPicture* picture = plot.GetSnapShotPicture();
    ASSERT_NE(dynamic_cast<TMetafile*>(picture->Graphic()), nullptr);
    EXPECT_EQ(picture->Width(), 400);
    EXPECT_EQ(picture->Height(), 240);
    plot.SetBounds(0, 0, 320, 100);
    EXPECT_EQ(plot.GetSnapShotPicture(), picture);
    EXPECT_EQ(picture->Height(), 100);
}

}  // namespace
