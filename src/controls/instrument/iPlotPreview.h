#pragma once
// The print preview: one sheet of paper drawn to scale in a resizable window, with the plot
// placed on it inside the print margins as the printer would put it. From the window the user
// prints, or sets the margins, orientation, document name and the paper shown.

#include <functional>
#include <memory>
#include <string>

#include "controls/instrument/iEditorBasicComponents.h"
#include "platform/ui/Printers.h"

class TBitmap;
class TiPlotComponent;

// The sheet in a box of boxWidth x boxHeight pixels: its size, the pixels per inch of paper,
// the printable area inside the margins and the sheet's rectangle (centred, 5 pixels up and
// left). Paper sizes in inches as the sheet lies; margins left, top, right, bottom in inches.
// A box or paper without size gives an empty sheet.
struct TiPreviewPageGeometry {
    int Width = 0, Height = 0, PixelsPerInch = 0;
    int PrintableWidth = 0, PrintableHeight = 0;
    TRect Page{};
};
TiPreviewPageGeometry PreviewPageGeometry(int boxWidth, int boxHeight, double paperWidth,
                                          double paperHeight, const double margins[4]);
// The paper code of a paper-size index of the settings (0 Letter, 1 Legal, 2 A3, 3 A4, 4 A5;
// any other index Letter) and its size in inches as the sheet lies.
int PreviewPaperCode(int printSize);
void PreviewPaperSize(int printSize, TPrinterOrientation orientation, double& width,
                      double& height);
// A picture of w x h fitted into the area keeping its aspect; 0 x 0 for a picture or an area
// without size.
TSize FitPictureSize(int pictureWidth, int pictureHeight, int areaWidth, int areaHeight);

// The preview's print button: a flat speed button that shows a printer and sinks while it is
// held; a release over it clicks.
class TiPlotPreviewPrintButton : public TCustomControl {
  public:
    explicit TiPlotPreviewPrintButton(TComponent* owner = nullptr);
    bool Pressed() const { return pressed_; }
    const TClassInfo& ClassInfo() const override;
    static const TClassInfo& StaticClassInfo();

  protected:
    void Paint() override;
    void MouseDown(TMouseButton button, TShiftState shift, int x, int y) override;
    void MouseUp(TMouseButton button, TShiftState shift, int x, int y) override;

  private:
    bool pressed_ = false;
};

class TiPlotPreviewSettingsForm : public TiCustomEditorForm {
  public:
    explicit TiPlotPreviewSettingsForm(TComponent* owner = nullptr);

    // OK is refused, with the reason shown, while the margins are not numbers of at least 0
    // or leave no printable area on the chosen paper.
    void Button1Click(TObject* Sender);
    // The reason the margins are refused; empty when they are fine.
    std::string MarginError() const;
    // The four margins (left, top, right, bottom) read as MarginError reads them: "." or ","
    // as the point whatever the locale. False when one is not a number.
    bool ReadMargins(double margins[4]) const;

  private:
    int ReadMarginEdits(double margins[4]) const;

  public:
    TiComponentEditorRadioGroup* PrintOrientationRadioGroup = nullptr;
    TiComponentEditorGroupBox* PrinterMarginGroupBox = nullptr;
    TiComponentEditorEdit *PrintMarginTopEdit = nullptr, *PrintMarginLeftEdit = nullptr,
                          *PrintMarginRightEdit = nullptr, *PrintMarginBottomEdit = nullptr;
    TiComponentEditorEdit* PrintDocumentNameEdit = nullptr;
    TiComponentEditorComboBox* PrintPaperSizeComboBox = nullptr;
    TiComponentEditorButton *Button1 = nullptr, *Button2 = nullptr;
};

class TiPlotPreviewForm : public TiCustomEditorForm {
  public:
    explicit TiPlotPreviewForm(TComponent* owner = nullptr);

    TiPlotComponent* iComponent = nullptr;
    double PrintMarginLeft = 1, PrintMarginTop = 1, PrintMarginRight = 1, PrintMarginBottom = 1;
    TPrinterOrientation PrintOrientation = poLandscape;
    std::string PrintDocumentName;
    int PrintSize = 0;

    // Takes the plot and its print settings.
    void SetPlot(TiPlotComponent* plot);
    void PreviewPaint(TObject* Sender);
    void PrintButtonClick(TObject* Sender);
    void CloseButtonClick(TObject* Sender);
    void SettingsButtonClick(TObject* Sender);
    void FormResize(TObject* Sender);
    void DoTranslation();

    // The whole preview as PreviewPaint draws it, in a bitmap of the box's size: the plot's
    // toolbars hidden and OnBeforePrint and OnAfterPrint raised around the drawing, the plot
    // put back however the drawing ends.
    std::unique_ptr<TBitmap> RenderPreview(int boxWidth, int boxHeight);

    // How the settings dialog is shown; tests put a scripted runner here. By default ShowModal.
    static inline std::function<TModalResult(TForm*)> ShowModalRunner;

    TPanel* Panel2 = nullptr;
    TiPlotPreviewPrintButton* PrintButton = nullptr;
    TiComponentEditorButton *SettingsButton = nullptr, *CloseButton = nullptr;
    TiPaintBox* Preview = nullptr;

  private:
    void DrawPage(TCanvas* canvas, int boxWidth, int boxHeight);
};

// Opens the preview of the plot modally and frees it afterwards, as the plot's PreviewChart.
// runner shows the window (tests); by default ShowModal.
void ShowPlotPreview(TiPlotComponent* plot,
                     const std::function<TModalResult(TForm*)>& runner = nullptr);
