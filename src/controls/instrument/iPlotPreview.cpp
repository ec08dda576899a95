/*
 * Shows a print preview of a plot in a modal form: a scaled sheet of the chosen paper, with a drop
 * shadow, into whose margin-bounded area the plot's snapshot metafile is played, fitted with its
 * aspect ratio kept. Paper codes, page geometry and picture fitting are free functions working on
 * plain numbers. A settings dialog edits the margins, orientation, paper size and document name;
 * its values are checked when its OK button is pressed and again after it closes, then copied to
 * the form and pushed to the plot. Each repaint renders into an off-screen bitmap while the plot's
 * toolbars are hidden and its before and after print events bracket the drawing.
 */
#include "controls/instrument/iPlotPreview.h"

#include <cmath>
#include <cstdlib>
#include <exception>
#include <optional>
#include <vector>

#include "controls/instrument/iDraw.h"
#include "controls/instrument/iGeometry.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotFileText.h"
#include "controls/instrument/iPlotToolBar.h"
#include "controls/instrument/iTypes.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/ExtCtrls.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/Metafile.h"

namespace {
// Indexed by the paper-size combo's item index; PreviewPaperCode reads only indexes 1..4, so entry
// 0 is never read through it.
constexpr int kPaperCodes[] = {DMPAPER_LETTER, DMPAPER_LEGAL, DMPAPER_A3, DMPAPER_A4, DMPAPER_A5};

// Halving an integer truncates toward zero, as the sheet's corners are placed.
int Half(int v) { return v / 2; }

// A margin edit's number, "." or "," as the point whatever the process locale; false when its
// text is not a number.
bool MarginOf(const TiComponentEditorEdit* edit, double& value) {
    const auto v = ReadFileFloat(edit->AsString());
    if (v) value = *v;
    return v.has_value();
}

// The plot's toolbars hidden for one preview drawing, each put back as it was; OnAfterPrint
// follows also when the drawing or OnBeforePrint fails.
class TiPreviewDrawingState {
  public:
    TiPreviewDrawingState(TiPlotComponent* plot, TObject* sender) : plot_(plot), sender_(sender) {
        hidden_.emplace(plot);
    }
    // Resetting hidden_ first restores the toolbars before OnAfterPrint runs; OnAfterPrint is sent
    // only when BeforePrint actually called OnBeforePrint.
    ~TiPreviewDrawingState() {
        // The toolbars show again before the plot hears that the drawing is over.
        hidden_.reset();
        if (beforeCalled_ && plot_->OnAfterPrint) plot_->OnAfterPrint(sender_);
    }
    void BeforePrint() {
        if (!plot_ || !plot_->OnBeforePrint) return;
        // Set before the call, so a throwing OnBeforePrint still gets its OnAfterPrint when the
        // state is destroyed during unwinding.
        beforeCalled_ = true;
        plot_->OnBeforePrint(sender_);
    }
    TiPreviewDrawingState(const TiPreviewDrawingState&) = delete;
    TiPreviewDrawingState& operator=(const TiPreviewDrawingState&) = delete;

  private:
    TiPlotComponent* plot_;
    TObject* sender_;
    std::optional<TiPlotToolBarsHidden> hidden_;
    bool beforeCalled_ = false;
};

// A given runner replaces ShowModal, and its result is returned as the dialog's result.
TModalResult RunModal(const std::function<TModalResult(TForm*)>& runner, TForm* form) {
    return runner ? runner(form) : form->ShowModal();
}
}  // namespace

int PreviewPaperCode(int printSize) {
    // Index 0, negative and out-of-range sizes all give Letter, so a combo with nothing selected
    // (-1) still has a paper.
    return printSize >= 1 && printSize <= 4 ? kPaperCodes[printSize] : DMPAPER_LETTER;
}

void PreviewPaperSize(int printSize, TPrinterOrientation orientation, double& width,
                      double& height) {
    GetPaperSizeInches(static_cast<int16_t>(PreviewPaperCode(printSize)), width, height);
    // Landscape swaps the sides: Letter becomes 11 x 8.5 inches.
    if (orientation == poLandscape) std::swap(width, height);
}

TiPreviewPageGeometry PreviewPageGeometry(int boxWidth, int boxHeight, double paperWidth,
                                          double paperHeight, const double margins[4]) {
    TiPreviewPageGeometry g;
    // A 10-pixel border on each side is kept free. An empty area or a paper side that is zero,
    // negative or NaN returns g untouched.
    const int aw = boxWidth - 20, ah = boxHeight - 20;
    if (aw <= 0 || ah <= 0 || !(paperWidth > 0) || !(paperHeight > 0)) return g;
    // Fits whichever side binds. Box 500 x 400 with Letter portrait: aw 480, ah 380; 380/11 = 34.5
    // is below 480/8.5 = 56.5, so the height binds: Height 380, Width = RoundHalfEven(293.6) =
    // 294.
    if (double(ah) / paperHeight > double(aw) / paperWidth) {
        g.Width = aw;
        g.Height = RoundHalfEven(aw / paperWidth * paperHeight);
    } else {
        g.Height = ah;
        g.Width = RoundHalfEven(ah / paperHeight * paperWidth);
    }
    // The scale is rounded to whole pixels per inch: 294 / 8.5 = 34.59 gives 35, and every margin
    // is converted with this rounded value.
    g.PixelsPerInch = RoundHalfEven(g.Width / paperWidth);
    // With 1-inch margins and 35 pixels per inch: 294 - 70 = 224 wide and 380 - 70 = 310 high;
    // margins wider than the sheet give 0, not a negative size.
    g.PrintableWidth =
        std::max(0, g.Width - RoundHalfEven((margins[0] + margins[2]) * g.PixelsPerInch));
    g.PrintableHeight =
        std::max(0, g.Height - RoundHalfEven((margins[1] + margins[3]) * g.PixelsPerInch));
    const int cx = Half(boxWidth), cy = Half(boxHeight);
    // Centred on the box, then moved 5 pixels up and left, which leaves room for the shadow
    // DrawPage draws 7 pixels down and right. For 500 x 400 and 294 x 380 this gives (98, 5, 392,
    // 385); an odd width loses a pixel, because Half truncates.
    g.Page = Rect(cx - Half(g.Width) - 5, cy - Half(g.Height) - 5, cx + Half(g.Width) - 5,
                  cy + Half(g.Height) - 5);
    return g;
}

TSize FitPictureSize(int w, int h, int areaWidth, int areaHeight) {
    // Any zero or negative size gives {0, 0}, which DrawPage treats as nothing to draw.
    if (w <= 0 || h <= 0 || areaWidth <= 0 || areaHeight <= 0) return {0, 0};
    // Scales by the smaller ratio, keeping the aspect. A 400 x 300 picture in 224 x 310: 0.56 is
    // below 1.03, so the width binds and the result is {224, RoundHalfEven(168)} = {224, 168}.
    if (double(areaWidth) / w >= double(areaHeight) / h)
        return {RoundHalfEven(double(w) * areaHeight / h), areaHeight};
    return {areaWidth, RoundHalfEven(double(h) * areaWidth / w)};
}

// ---- print button ----

const TClassInfo& TiPlotPreviewPrintButton::StaticClassInfo() {
    static const TClassInfo info =
        TClassBuilder<TiPlotPreviewPrintButton>("TiPlotPreviewPrintButton")
            .Inherit<TCustomControl>(TCustomControl::StaticClassInfo())
            .Creatable()
            .Build();
    return info;
}
const TClassInfo& TiPlotPreviewPrintButton::ClassInfo() const { return StaticClassInfo(); }

TiPlotPreviewPrintButton::TiPlotPreviewPrintButton(TComponent* owner) : TCustomControl(owner) {
    // Opaque because Paint fills the whole client rectangle itself.
    SetControlStyle(ControlStyle() | csOpaque);
    SetBounds(Left(), Top(), 28, 28);
}

void TiPlotPreviewPrintButton::Paint() {
    TCanvas* c = Canvas();
    TRect r = ClientRect();
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(r);
    // Pressed draws the frame with 0 and released with 1, so the button looks sunken while held.
    DrawBevelFrame(c, r, pressed_ ? 0 : 1);
    // The printer, 18 x 16, centred and moved by a pixel while pressed.
    const int d = pressed_ ? 1 : 0;
    const int x = (Width() - 18) / 2 + d, y = (Height() - 16) / 2 + d;
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetWidth(1);
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetColor(clWhite);
    c->Rectangle(x + 4, y, x + 14, y + 7);  // sheet going in
    c->Brush()->SetColor(clSilver);
    c->Rectangle(x, y + 6, x + 18, y + 13);  // body
    c->Brush()->SetColor(clGray);
    c->FillRect(Rect(x + 1, y + 10, x + 17, y + 12));
    c->Brush()->SetColor(clLime);
    c->FillRect(Rect(x + 14, y + 8, x + 16, y + 9));  // power light
    c->Brush()->SetColor(clWhite);
    c->Rectangle(x + 4, y + 11, x + 14, y + 16);  // sheet coming out
    c->MoveTo(x + 6, y + 13);
    c->LineTo(x + 12, y + 13);
}

void TiPlotPreviewPrintButton::MouseDown(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseDown(button, shift, x, y);
    // The inherited handler runs first; only an enabled left press sets the pressed look.
    if (button != mbLeft || !Enabled()) return;
    pressed_ = true;
    Invalidate();
}

void TiPlotPreviewPrintButton::MouseUp(TMouseButton button, TShiftState shift, int x, int y) {
    TCustomControl::MouseUp(button, shift, x, y);
    if (button != mbLeft || !pressed_) return;
    pressed_ = false;
    Invalidate();
    // Click fires only when the left release lands inside the button, so a press dragged off and
    // released outside does nothing but un-press it.
    if (x >= 0 && y >= 0 && x < Width() && y < Height()) Click();
}

// ---- settings ----

TiPlotPreviewSettingsForm::TiPlotPreviewSettingsForm(TComponent* owner)
    : TiCustomEditorForm(owner) {
    // Handlers and editor control classes are registered before the description is loaded, since
    // the description refers to them by name.
    RegisterHandler("Button1Click", &TiPlotPreviewSettingsForm::Button1Click);
    RegisterEditorControls();
    LoadDescription(":/forms/iPlotPreviewSettings.form");
    PrintOrientationRadioGroup =
        FindComponent<TiComponentEditorRadioGroup>("PrintOrientationRadioGroup");
    PrinterMarginGroupBox = FindComponent<TiComponentEditorGroupBox>("PrinterMarginGroupBox");
    PrintMarginTopEdit = FindComponent<TiComponentEditorEdit>("PrintMarginTopEdit");
    PrintMarginLeftEdit = FindComponent<TiComponentEditorEdit>("PrintMarginLeftEdit");
    PrintMarginRightEdit = FindComponent<TiComponentEditorEdit>("PrintMarginRightEdit");
    PrintMarginBottomEdit = FindComponent<TiComponentEditorEdit>("PrintMarginBottomEdit");
    PrintDocumentNameEdit = FindComponent<TiComponentEditorEdit>("PrintDocumentNameEdit");
    PrintPaperSizeComboBox = FindComponent<TiComponentEditorComboBox>("PrintPaperSizeComboBox");
    Button1 = FindComponent<TiComponentEditorButton>("Button1");
    Button2 = FindComponent<TiComponentEditorButton>("Button2");
}

// The first margin whose text is not a number, or -1 when all four are.
int TiPlotPreviewSettingsForm::ReadMarginEdits(double margins[4]) const {
    // Order left, top, right, bottom matches margins[0..3] and the names MarginError reports.
    const TiComponentEditorEdit* edits[] = {PrintMarginLeftEdit, PrintMarginTopEdit,
                                            PrintMarginRightEdit, PrintMarginBottomEdit};
    for (int i = 0; i < 4; ++i)
        if (!MarginOf(edits[i], margins[i])) return i;
    return -1;
}

bool TiPlotPreviewSettingsForm::ReadMargins(double margins[4]) const {
    return ReadMarginEdits(margins) < 0;
}

std::string TiPlotPreviewSettingsForm::MarginError() const {
    double m[4];
    const char* names[] = {"left", "top", "right", "bottom"};
    // Checks run in order: every margin is a number, none is below 0, and they leave room on the
    // paper; the first failure is the message returned, and an empty string means valid.
    if (const int bad = ReadMarginEdits(m); bad >= 0)
        return std::string("The ") + names[bad] + " margin is not a number";
    for (int i = 0; i < 4; ++i)
        if (m[i] < 0) return std::string("The ") + names[i] + " margin is below 0";
    double w, h;
    // Uses the dialog's own current paper and orientation, not the form's. Letter portrait with
    // left 4.5 and right 4 gives 8.5 >= 8.5 and is refused; in landscape the same margins fit,
    // since the width is 11.
    PreviewPaperSize(PrintPaperSizeComboBox->ItemIndex(),
                     PrintOrientationRadioGroup->ItemIndex() == 1 ? poLandscape : poPortrait, w, h);
    if (m[0] + m[2] >= w || m[1] + m[3] >= h)
        return "The margins leave no printable area on the paper";
    return {};
}

void TiPlotPreviewSettingsForm::Button1Click(TObject*) {
    const std::string error = MarginError();
    if (error.empty()) return;
    // Clearing the modal result keeps the dialog open on invalid margins, so the user can correct
    // them.
    SetModalResult(mrNone);
    ShowMessage(error);
}

// ---- preview ----

TiPlotPreviewForm::TiPlotPreviewForm(TComponent* owner) : TiCustomEditorForm(owner) {
    RegisterHandler("PreviewPaint", &TiPlotPreviewForm::PreviewPaint);
    RegisterHandler("PrintButtonClick", &TiPlotPreviewForm::PrintButtonClick);
    RegisterHandler("CloseButtonClick", &TiPlotPreviewForm::CloseButtonClick);
    RegisterHandler("SettingsButtonClick", &TiPlotPreviewForm::SettingsButtonClick);
    RegisterHandler("FormResize", &TiPlotPreviewForm::FormResize);
    RegisterEditorControls();
    // A function-local static runs the registration once per process, before any preview form
    // loads a description that names the print button class.
    static const bool registered =
        (RegisterClass(TiPlotPreviewPrintButton::StaticClassInfo()), true);
    (void)registered;
    LoadDescription(":/forms/iPlotPreview.form");
    Panel2 = FindComponent<TPanel>("Panel2");
    PrintButton = FindComponent<TiPlotPreviewPrintButton>("PrintButton");
    SettingsButton = FindComponent<TiComponentEditorButton>("SettingsButton");
    CloseButton = FindComponent<TiComponentEditorButton>("CloseButton");
    Preview = FindComponent<TiPaintBox>("Preview");
}

void TiPlotPreviewForm::SetPlot(TiPlotComponent* plot) {
    iComponent = plot;
    // A null plot leaves the print settings as they were. PrintSize is not read from the plot.
    if (!plot) return;
    PrintMarginLeft = plot->PrintMarginLeft();
    PrintMarginTop = plot->PrintMarginTop();
    PrintMarginRight = plot->PrintMarginRight();
    PrintMarginBottom = plot->PrintMarginBottom();
    PrintOrientation = plot->PrintOrientation();
    PrintDocumentName = plot->PrintDocumentName();
}

void TiPlotPreviewForm::FormResize(TObject*) {
    // The window keeps room for the sheet and the buttons.
    if (ClientWidth() < 484 || ClientHeight() < 262)
        SetBounds(Left(), Top(), std::max(Width(), 500), std::max(Height(), 300));
}

void TiPlotPreviewForm::DrawPage(TCanvas* canvas, int boxWidth, int boxHeight) {
    double pw, ph;
    PreviewPaperSize(PrintSize, PrintOrientation, pw, ph);
    const double margins[4] = {PrintMarginLeft, PrintMarginTop, PrintMarginRight,
                               PrintMarginBottom};
    const TiPreviewPageGeometry g = PreviewPageGeometry(boxWidth, boxHeight, pw, ph, margins);
    canvas->Brush()->SetColor(clBtnFace);
    canvas->FillRect(Rect(0, 0, boxWidth, boxHeight));
    // The background is cleared even when the box is too small for a sheet, so nothing stale
    // remains.
    if (g.Width <= 0 || g.Height <= 0) return;
    TRect shadow = g.Page;
    OffsetRect(shadow, 7, 7);
    canvas->Brush()->SetColor(clBlack);
    // The shadow is drawn before the sheet, so the sheet covers all of it but the 7-pixel offset.
    canvas->Rectangle(shadow);
    canvas->Brush()->SetColor(clWhite);
    canvas->Rectangle(g.Page);
    if (!iComponent) return;
    TPicture* snapshot = iComponent->GetSnapShotPicture();
    const auto* metafile = dynamic_cast<const TMetafile*>(snapshot->Graphic());
    const TSize fit =
        FitPictureSize(snapshot->Width(), snapshot->Height(), g.PrintableWidth, g.PrintableHeight);
    // Only a metafile snapshot is drawn, and only when it fits a non-empty printable area; other
    // picture types leave a blank sheet.
    if (!metafile || fit.cx <= 0 || fit.cy <= 0) return;
    // The picture starts at the margin offsets: with the example sheet, 98 + 35 = 133 from the
    // left.
    const int left = g.Page.Left + RoundHalfEven(g.PixelsPerInch * PrintMarginLeft);
    const int top = g.Page.Top + RoundHalfEven(g.PixelsPerInch * PrintMarginTop);
    PlayMetafile(canvas, Bounds(left, top, fit.cx, fit.cy), *metafile);
}

std::unique_ptr<TBitmap> TiPlotPreviewForm::RenderPreview(int boxWidth, int boxHeight) {
    // At least 1 x 1, so an empty paint box still gets a valid bitmap.
    auto bitmap = std::make_unique<TBitmap>(std::max(boxWidth, 1), std::max(boxHeight, 1));
    TCanvas* c = bitmap->Canvas();
    c->Pen()->SetStyle(psSolid);
    c->Pen()->SetWidth(1);
    c->Pen()->SetColor(clBlack);
    c->Brush()->SetStyle(bsSolid);
    c->Brush()->SetColor(clBtnFace);
    c->FillRect(Rect(0, 0, bitmap->Width(), bitmap->Height()));
    {
        // The scope makes the toolbars return and OnAfterPrint run before the painter is released,
        // even when DrawPage or OnBeforePrint throws.
        TiPreviewDrawingState state(iComponent, this);
        state.BeforePrint();
        DrawPage(c, boxWidth, boxHeight);
    }
    c->ReleasePainter();
    return bitmap;
}

void TiPlotPreviewForm::PreviewPaint(TObject*) {
    if (!Preview) return;
    std::unique_ptr<TBitmap> page;
    try {
        // The whole page is rendered before anything reaches the screen, so a failure shows only
        // the error text and never a half-drawn page.
        page = RenderPreview(Preview->Width(), Preview->Height());
    } catch (const std::exception& e) {
        // A failing handler must not take the window's painting down with it.
        TCanvas* c = Preview->Canvas();
        c->Brush()->SetColor(clBtnFace);
        c->FillRect(Preview->ClientRect());
        c->TextOut(10, 10, e.what());
        return;
    }
    Preview->Canvas()->Draw(0, 0, page.get());
}

void TiPlotPreviewForm::PrintButtonClick(TObject*) {
    if (!iComponent) return;
    iComponent->PrintChart();
    // Repainted after printing, since the print events may have changed the plot.
    if (Preview) Preview->Invalidate();
}

void TiPlotPreviewForm::CloseButtonClick(TObject*) { SetModalResult(mrOk); }

void TiPlotPreviewForm::DoTranslation() {
    if (iComponent) iComponent->Master().TranslateForm(this);
}

void TiPlotPreviewForm::SettingsButtonClick(TObject*) {
    TiPlotPreviewSettingsForm settings(Application);
    settings.PrintMarginLeftEdit->SetAsFloat(PrintMarginLeft);
    settings.PrintMarginTopEdit->SetAsFloat(PrintMarginTop);
    settings.PrintMarginRightEdit->SetAsFloat(PrintMarginRight);
    settings.PrintMarginBottomEdit->SetAsFloat(PrintMarginBottom);
    settings.PrintOrientationRadioGroup->SetAsInteger(int(PrintOrientation));
    settings.PrintDocumentNameEdit->SetAsString(PrintDocumentName);
    settings.PrintPaperSizeComboBox->SetAsInteger(PrintSize);
    if (iComponent) iComponent->Master().TranslateForm(&settings);
    // Any result other than mrOk leaves every setting untouched.
    if (RunModal(ShowModalRunner, &settings) != mrOk) return;
    // The runner may close the dialog without its OK button: the margins are checked here too.
    if (const std::string error = settings.MarginError(); !error.empty()) {
        ShowMessage(error);
        return;
    }
    // Read as the check read them, so "0,5" is the half inch the check accepted.
    double m[4];
    if (!settings.ReadMargins(m)) return;
    PrintMarginLeft = m[0];
    PrintMarginTop = m[1];
    PrintMarginRight = m[2];
    PrintMarginBottom = m[3];
    PrintOrientation =
        settings.PrintOrientationRadioGroup->AsInteger() == 1 ? poLandscape : poPortrait;
    PrintDocumentName = settings.PrintDocumentNameEdit->AsString();
    // A combo with nothing selected (-1) is stored as 0, which PreviewPaperCode maps to Letter.
    PrintSize = std::max(0, settings.PrintPaperSizeComboBox->AsInteger());
    if (iComponent) {
        iComponent->SetPrintMarginLeft(PrintMarginLeft);
        iComponent->SetPrintMarginTop(PrintMarginTop);
        iComponent->SetPrintMarginRight(PrintMarginRight);
        iComponent->SetPrintMarginBottom(PrintMarginBottom);
        iComponent->SetPrintOrientation(PrintOrientation);
        iComponent->SetPrintDocumentName(PrintDocumentName);
    }
    // The caption is rebuilt so the window shows the new document name.
    SetCaption(PrintDocumentName + " (Preview)");
    if (Preview) Preview->Invalidate();
}

void ShowPlotPreview(TiPlotComponent* plot, const std::function<TModalResult(TForm*)>& runner) {
    TiPlotPreviewForm form(Application);
    form.SetPlot(plot);
    // The caption is set before DoTranslation, and the runner's result is not used.
    form.SetCaption(form.PrintDocumentName + " (Preview)");
    form.DoTranslation();
    RunModal(runner, &form);
}
