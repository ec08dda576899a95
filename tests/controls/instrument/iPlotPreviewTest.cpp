// The print preview window: the sheet's geometry, what it draws, its settings dialog and its
// print button, through the window built from its description.

#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <optional>
#include <string>

#include "CommaLocale.h"
#include "TestWidget.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotPreview.h"
#include "controls/instrument/iPlotToolBar.h"
#include "controls/instrument/iTypes.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/ImageCodecs.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/Printers.h"

namespace {

// PreviewPaperSize turns a paper index and an orientation into inches, and PreviewPageGeometry
// fits that sheet into the box. Index 7 shows the same result as Letter at index 0. A box too
// narrow gives an all-zero geometry.
TEST(PlotPreviewGeometry, SheetFitsTheBoxAtItsPaperScale) {
    struct Case {
        const char* name;
        int printSize;
        TPrinterOrientation orientation;
        int boxW, boxH;
        int width, height, ppi;
        TRect page;
    };
    const Case cases[] = {
        {"landscape A4", 3, poLandscape, 828, 488, 662, 468, 57, Rect(78, 5, 740, 473)},
        {"portrait Letter", 0, poPortrait, 828, 488, 362, 468, 43, Rect(228, 5, 590, 473)},
        {"an index out of range shows Letter", 7, poPortrait, 828, 488, 362, 468, 43,
         Rect(228, 5, 590, 473)},
        {"a wide box fits the width", 3, poPortrait, 300, 900, 280, 396, 34,
         Rect(5, 247, 285, 643)},
        {"a box without room", 3, poPortrait, 20, 400, 0, 0, 0, Rect(0, 0, 0, 0)},
    };
    // There is one inch of margin on each side. The printable width is the sheet width minus two
    // inches at the sheet's pixels per inch, held at 0 or more. For landscape A4 that is 662 -
    // 2*57 = 548.
    const double margins[4] = {1, 1, 1, 1};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        double pw, ph;
        PreviewPaperSize(c.printSize, c.orientation, pw, ph);
        const TiPreviewPageGeometry g = PreviewPageGeometry(c.boxW, c.boxH, pw, ph, margins);
        EXPECT_EQ(g.Width, c.width);
        EXPECT_EQ(g.Height, c.height);
        EXPECT_EQ(g.PixelsPerInch, c.ppi);
        EXPECT_EQ(g.Page, c.page);
        EXPECT_EQ(g.PrintableWidth, std::max(0, c.width - 2 * c.ppi));
    }
}

TEST(PlotPreviewGeometry, PicturesKeepTheirAspectAndEmptyOnesFitNowhere) {
    // The width limits the first case: 400 x 240 scaled by 548/400 gives a height of 328.8,
    // rounded to 329. A square is limited by the height, 354. A zero in any size gives 0 by 0.
    EXPECT_EQ(FitPictureSize(400, 240, 548, 354), (TSize{548, 329}));
    EXPECT_EQ(FitPictureSize(400, 400, 548, 354), (TSize{354, 354}));
    EXPECT_EQ(FitPictureSize(0, 240, 548, 354), (TSize{0, 0}));
    EXPECT_EQ(FitPictureSize(400, 0, 548, 354), (TSize{0, 0}));
    EXPECT_EQ(FitPictureSize(400, 240, 0, 354), (TSize{0, 0}));
}

class PlotPreview : public ::testing::Test {
  protected:
    void SetUp() override {
        plot.SetBounds(0, 0, 400, 240);
        plot.GetXAxis(0)->SetTrackingEnabled(false);
        // The print dialog is turned off so that printing runs without asking.
        plot.SetPrintShowDialog(false);
        form = std::make_unique<TiPlotPreviewForm>();
        form->SetPlot(&plot);
        form->PrintSize = 3;  // A4, landscape from the plot
    }
    // The modal runner is static, so it is cleared here. A later test would otherwise call a
    // lambda whose captured locals no longer exist.
    void TearDown() override { TiPlotPreviewForm::ShowModalRunner = nullptr; }

    TiXYPlot plot;
    std::unique_ptr<TiPlotPreviewForm> form;
};

TEST_F(PlotPreview, TheWindowFromItsDescriptionHoldsItsControls) {
    EXPECT_EQ(form->Caption(), "Plot Preview");
    // These sizes are the ones the window's description gives, and the geometry cases above use
    // the same 828 x 488 box.
    EXPECT_EQ(form->Preview->Width(), 828);
    EXPECT_EQ(form->Preview->Height(), 488);
    EXPECT_EQ(form->Panel2->Height(), 41);
    EXPECT_EQ(form->PrintButton->Left(), 8);
    EXPECT_EQ(form->SettingsButton->Caption(), "Settings");
    EXPECT_EQ(form->CloseButton->Caption(), "Close");
    EXPECT_EQ(form->PrintButton->Width(), 28);

    // Shown: the sheet with the plot, and the print button's printer glyph.
    form->SetCaption("Untitled (Preview)");
    form->Show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(TestWidget(form.get())->window()));
    const QImage shot = TestWidget(form.get())->grab().toImage();
    // Converts a Qt pixel into the library's RGB colour so it can be compared with the cl
    // constants.
    auto at = [&](int x, int y) {
        const QRgb p = shot.pixel(x, y);
        return RGB(qRed(p), qGreen(p), qBlue(p));
    };
    const int top = form->Preview->Top();
    EXPECT_EQ(at(100, top + 30), clWhite);    // the sheet's top margin
    EXPECT_EQ(at(744, top + 300), clBlack);   // its shadow
    EXPECT_EQ(at(13 + 8, 12 + 3), clWhite);   // the sheet going into the printer
    EXPECT_EQ(at(13 + 2, 12 + 8), clSilver);  // the printer body
    if (const char* shots = std::getenv("RV350_SHOTS"))
        shot.save(QString(shots) + "/plot_preview_window.png");
    form->CloseButton->Click();
    // Closing the window through its Close button sets the modal result to mrOk.
    EXPECT_EQ(form->ModalResult(), mrOk);
}

TEST_F(PlotPreview, DrawsTheShadowedSheetWithThePlotInsideTheMargins) {
    // Rendered at the preview's own size with A4 landscape, the sheet lies at 78..740 x 5..473, as
    // in the geometry case.
    const auto bitmap = form->RenderPreview(828, 488);
    TCanvas* c = bitmap->Canvas();
    const TColor face = ColorToRGB(clBtnFace) & 0xFFFFFF;
    EXPECT_EQ(c->Pixels(2, 2), face);
    // Sheet 78..740 x 5..473, its shadow 7 pixels right and down.
    EXPECT_EQ(c->Pixels(78, 200), clBlack);   // outline
    EXPECT_EQ(c->Pixels(100, 30), clWhite);   // inside the top margin
    EXPECT_EQ(c->Pixels(744, 300), clBlack);  // shadow right of the sheet
    EXPECT_EQ(c->Pixels(300, 477), clBlack);  // shadow below it
    EXPECT_EQ(c->Pixels(82, 477), face);      // the shadow starts 7 pixels in
    // The plot: 548 x 329 from one inch (57 pixels) in, its black face inside.
    EXPECT_EQ(c->Pixels(78 + 57 + 274, 5 + 57 + 160), clBlack);
    EXPECT_EQ(c->Pixels(78 + 57 + 548 + 3, 5 + 57 + 100), clWhite);
    EXPECT_EQ(c->Pixels(78 + 57 + 274, 5 + 57 + 329 + 3), clWhite);
    // The title is text on the plot's black face, not a filled box.
    int white = 0, black = 0;
    // Counts white and black pixels in the title area. Both are present, and black is in the
    // majority, which shows text rather than a box.
    for (int y = 70; y < 100; ++y)
        for (int x = 340; x < 480; ++x) (c->Pixels(x, y) == clWhite ? white : black) += 1;
    EXPECT_GT(white, 100);
    EXPECT_GT(black, white);
    if (const char* shots = std::getenv("RV350_SHOTS")) {
        const auto png = EncodePng(bitmap->Image());
        QFile f(QString(shots) + "/plot_preview.png");
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(reinterpret_cast<const char*>(png.data()), qsizetype(png.size()));
    }
}

TEST_F(PlotPreview, ToolbarsComeBackOnEveryWayOutAndHandlersSeeTheWindow) {
    struct Case {
        const char* name;
        bool raise;
    };
    // The fixture plot's first toolbar is visible, and the added second one is hidden.
    plot.GetToolBar(plot.AddToolBar())->SetVisible(false);
    for (const Case& c : {Case{"handler succeeds", false}, Case{"handler raises", true}}) {
        SCOPED_TRACE(c.name);
        std::vector<bool> during;
        int after = 0;
        plot.OnBeforePrint = [&](TObject* sender) {
            EXPECT_EQ(sender, form.get());
            during = {plot.GetToolBar(0)->Visible(), plot.GetToolBar(1)->Visible()};
            if (c.raise) throw EiError("handler failed");
        };
        plot.OnAfterPrint = [&](TObject* sender) {
            EXPECT_EQ(sender, form.get());
            EXPECT_TRUE(plot.GetToolBar(0)->Visible());  // shown again first
            ++after;
        };
        if (c.raise)
            EXPECT_THROW(form->RenderPreview(828, 488), EiError);
        else
            form->RenderPreview(828, 488);
        // While printing, both toolbars are hidden. Afterwards only the first comes back, so each
        // toolbar returns to the state it had before, even when the handler raises.
        EXPECT_EQ(during, (std::vector<bool>{false, false}));
        EXPECT_TRUE(plot.GetToolBar(0)->Visible());
        EXPECT_FALSE(plot.GetToolBar(1)->Visible());
        // OnAfterPrint runs exactly once, including when OnBeforePrint throws and the error leaves
        // RenderPreview.
        EXPECT_EQ(after, 1);
    }
}

TEST_F(PlotPreview, APlotWithoutToolbarOrSizeStillGetsItsSheet) {
    while (plot.ToolBarCount() > 0) plot.DeleteToolBar(0);
    // With no toolbars and zero size, the plot draws nothing, but the white sheet and its shadow
    // are still drawn.
    plot.SetBounds(0, 0, 0, 0);
    const auto bitmap = form->RenderPreview(828, 488);
    // The sheet is blank where the plot would be.
    EXPECT_EQ(bitmap->Canvas()->Pixels(78 + 57 + 20, 5 + 57 + 20), clWhite);
    EXPECT_EQ(bitmap->Canvas()->Pixels(744, 300), clBlack);
}

TEST_F(PlotPreview, SettingsWriteBackOnOkOnlyAndRefuseMarginsWithoutRoom) {
    // The scripted dialogs record each message instead of showing it. The scope installs them for
    // this test.
    TScriptedDialogs dialogs;
    TDialogProviderScope scope(&dialogs);
    struct Case {
        const char* name;
        const char* left;
        const char* right;
        int paper;
        bool ok;
        const char* refusal;  // the message shown, empty when accepted or cancelled
    };
    const Case cases[] = {
        {"cancelled", "0.5", "0.5", 1, false, ""},
        {"not a number", "abc", "0.5", 1, true, "The left margin is not a number"},
        {"negative", "0.5", "-1", 1, true, "The right margin is below 0"},
        // Landscape A5 is 8.27 inches wide.
        {"no printable area", "4.2", "4.2", 4, true,
         "The margins leave no printable area on the paper"},
        {"accepted", "0.25", "0.75", 1, true, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs.Calls.clear();
        // Instead of running the settings window modally, this lambda fills in the fields. It
        // expects the combo box to show the form's PrintSize of 3, and picks paper 4 only for the
        // A5 case.
        TiPlotPreviewForm::ShowModalRunner = [&](TForm* f) {
            auto* s = dynamic_cast<TiPlotPreviewSettingsForm*>(f);
            EXPECT_NE(s, nullptr);
            EXPECT_EQ(s->PrintPaperSizeComboBox->ItemIndex(), 3);
            s->PrintMarginLeftEdit->SetAsString(c.left);
            s->PrintMarginRightEdit->SetAsString(c.right);
            s->PrintDocumentNameEdit->SetAsString("Report");
            s->PrintPaperSizeComboBox->SetAsInteger(c.paper == 4 ? 4 : 1);
            if (!c.ok) return TModalResult(mrCancel);
            // A picture is taken only when RV350_SHOTS is set and nothing is refused. The
            // cancelled case has already returned above.
            if (const char* shots = std::getenv("RV350_SHOTS"); shots && !*c.refusal) {
                s->Show();
                if (QTest::qWaitForWindowExposed(TestWidget(s)->window()))
                    TestWidget(s)->grab().save(QString(shots) + "/plot_preview_settings.png");
                s->Hide();
            }
            s->Button1->Click();
            return s->ModalResult();
        };
        form->SettingsButtonClick(nullptr);
        const bool accepted = c.ok && !*c.refusal;
        // Each refusal shows exactly one message. In the A5 case, 4.2 + 4.2 = 8.4 inches exceeds
        // the 8.27-inch width.
        if (*c.refusal) {
            ASSERT_EQ(dialogs.Calls.size(), 1u);
            EXPECT_EQ(dialogs.Calls[0].Text, c.refusal);
        } else {
            EXPECT_TRUE(dialogs.Calls.empty());
        }
        // Only the accepted case writes the margins, the document name, the paper index and the
        // caption. Every other case leaves the fixture's values in place.
        EXPECT_DOUBLE_EQ(plot.PrintMarginLeft(), accepted ? 0.25 : 1);
        EXPECT_DOUBLE_EQ(plot.PrintMarginRight(), accepted ? 0.75 : 1);
        EXPECT_EQ(plot.PrintDocumentName(), accepted ? "Report" : "Untitled");
        EXPECT_EQ(form->PrintSize, accepted ? 1 : 3);
        EXPECT_EQ(form->Caption(), accepted ? "Report (Preview)" : "Plot Preview");
    }
}

// A margin typed with a comma is the number the check accepted, under either locale: the
// store reads the text the way the check does.
TEST_F(PlotPreview, MarginsTypedWithACommaOrAPointAreStoredAsTyped) {
    TScriptedDialogs dialogs;
    TDialogProviderScope scope(&dialogs);
    for (const bool comma : {false, true}) {
        SCOPED_TRACE(comma ? "comma locale" : "point locale");
        // The comma locale is only built in the second pass, and the test asserts that it took
        // effect.
        std::optional<ScopedCommaLocale> locale;
        if (comma) {
            locale.emplace();
            ASSERT_TRUE(locale->Active());
        }
        TiPlotPreviewForm::ShowModalRunner = [&](TForm* f) {
            auto* s = dynamic_cast<TiPlotPreviewSettingsForm*>(f);
            s->PrintMarginLeftEdit->SetAsString("0,5");
            s->PrintMarginTopEdit->SetAsString("0.25");
            // The spaces around " 1,75 " do not stop it being read as 1.75.
            s->PrintMarginRightEdit->SetAsString(" 1,75 ");
            s->PrintMarginBottomEdit->SetAsString("2");
            s->Button1->Click();
            return s->ModalResult();
        };
        form->SettingsButtonClick(nullptr);
        EXPECT_TRUE(dialogs.Calls.empty());
        EXPECT_DOUBLE_EQ(plot.PrintMarginLeft(), 0.5);
        EXPECT_DOUBLE_EQ(plot.PrintMarginTop(), 0.25);
        EXPECT_DOUBLE_EQ(plot.PrintMarginRight(), 1.75);
        EXPECT_DOUBLE_EQ(plot.PrintMarginBottom(), 2);
        EXPECT_DOUBLE_EQ(form->PrintMarginLeft, 0.5);
        // The left margin is reset on both the plot and the form, so the second pass starts from
        // the same state as the first.
        plot.SetPrintMarginLeft(1);
        form->PrintMarginLeft = 1;
    }
}

TEST_F(PlotPreview, PrintsThePlotIntoAPdfFileAndOpensThroughThePlot) {
    QTemporaryDir dir;
    const QString pdf = dir.filePath("preview.pdf");
    // Sending the printer's output to a file makes the print button write a PDF. The name is
    // cleared afterwards so that later prints do not write there.
    Printer().SetOutputFileName(pdf.toStdString());
    form->PrintButton->Click();
    Printer().SetOutputFileName("");
    QFile f(pdf);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QString text = QString::fromLatin1(f.readAll());
    EXPECT_TRUE(text.startsWith("%PDF"));
    // Exactly one "/Type /Page" entry, with "/Pages" excluded, means the print produced one page.
    EXPECT_EQ(text.count(QRegularExpression("/Type\\s*/Page(?!s)")), 1);

    plot.SetPrintDocumentName("Levels");
    std::string caption;
    // The runner stands in for the modal run. The caption it reads comes from the plot's document
    // name.
    ShowPlotPreview(&plot, [&](TForm* f) {
        caption = f->Caption();
        return TModalResult(mrOk);
    });
    EXPECT_EQ(caption, "Levels (Preview)");
}

}  // namespace
