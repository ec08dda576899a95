// Printing, picture export and the clipboard of the plot. Every output paints the plot with its
// own paint into another canvas, with the toolbars hidden and nothing selected, and puts the
// plot back as it was however the output ends.

#include "controls/instrument/iPlotPrint.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <exception>

#include "controls/instrument/iEditorBasicComponents.h"
#include "controls/instrument/iGeometry.h"
#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotPreview.h"
#include "controls/instrument/iPlotToolBar.h"
#include "platform/ui/ClipbrdPicture.h"
#include "platform/ui/Imaging.h"
#include "platform/ui/Metafile.h"
#include "platform/ui/PrintDialog.h"
#include "platform/ui/Printers.h"

// Pairs of description and pattern, separated by bars. Save sets FilterIndex to the default format
// plus one, so the entry order must stay in step with TiPlotImageFormatStyle and
// kFilterExtensions.
const char* const kPlotImageFilter =
    "Bitmap (*.bmp)|*.bmp|Enhanced Metafile (*.emf)|*.emf|JPEG File (*.jpg)|*.jpg|PNG "
    "(*.png)|*.png";

// Each table is a function-local static, built once on first call, so the returned reference stays
// valid for the rest of the program.
const TEnumNames& PrinterOrientationNames() {
    static const TEnumNames names = {{"poPortrait", poPortrait}, {"poLandscape", poLandscape}};
    return names;
}

const TEnumNames& PlotExportFormatNames() {
    static const TEnumNames names = {
        {"ipefMetaFile", ipefMetaFile}, {"ipefBitmap", ipefBitmap}, {"ipefJPEG", ipefJPEG}};
    return names;
}

const TEnumNames& PlotImageFormatStyleNames() {
    static const TEnumNames names = {{"ipifBitmap", ipifBitmap},
                                     {"ipifEnhancedMetaFile", ipifEnhancedMetaFile},
                                     {"ipifJPEG", ipifJPEG},
                                     {"ipifPNG", ipifPNG}};
    return names;
}

namespace {

struct TImageExtension {
    const char* Extension;
    TiPlotImageFormatStyle Format;
};
// Matched exactly against the lower-cased extension; both "jpg" and "jpeg" give the JPEG writer.
constexpr TImageExtension kImageExtensions[] = {
    {"bmp", ipifBitmap}, {"emf", ipifEnhancedMetaFile}, {"jpg", ipifJPEG}, {"jpeg", ipifJPEG},
    {"png", ipifPNG},
};
// The extension each filter entry appends to a bare name, entry 1 first.
constexpr const char* kFilterExtensions[] = {"bmp", "emf", "jpg", "png"};

std::string Lower(std::string s) {
    // The cast to unsigned char is needed because std::tolower is undefined for negative char
    // values other than EOF.
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

// The extension after the last dot of the name's last part; empty when it has none.
std::string ExtensionOf(const std::string& fileName) {
    // A dot before the last separator belongs to a directory: "out.v2/plot" gives "" while
    // "plot.PNG" gives "PNG".
    const size_t slash = fileName.find_last_of("/\\");
    const size_t dot = fileName.rfind('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash)) return {};
    return fileName.substr(dot + 1);
}

std::string Trim(const std::string& s) {
    const size_t a = s.find_first_not_of(" \t\r\n");
    if (a == std::string::npos) return {};
    return s.substr(a, s.find_last_not_of(" \t\r\n") - a + 1);
}

// Nothing selected and no toolbar for one output.
class TiPlotOutputState {
  public:
    // The comma operator runs Deselect before hidden_ is built from &plot. Toolbars come back when
    // the object dies, but the selections are not restored.
    explicit TiPlotOutputState(TiPlotComponent& plot) : hidden_((Deselect(plot), &plot)) {}

  private:
    static void Deselect(TiPlotComponent& plot) { plot.Master().ClearAllUserSelections(); }
    TiPlotToolBarsHidden hidden_;
};

// The update bracket of one output.
class TiUpdateBracket {
  public:
    // EndUpdate runs in the destructor, so it is called even when the output throws. Copying is
    // deleted so one BeginUpdate can never be closed twice.
    explicit TiUpdateBracket(TiPlotComponent& plot) : plot_(plot) { plot_.BeginUpdate(); }
    ~TiUpdateBracket() { plot_.EndUpdate(); }
    TiUpdateBracket(const TiUpdateBracket&) = delete;
    TiUpdateBracket& operator=(const TiUpdateBracket&) = delete;

  private:
    TiPlotComponent& plot_;
};

void PaintInto(TiPlotComponent& plot, TMetafile& metafile, const std::string& description) {
    // The metafile takes the plot's pixel size before the canvas opens on it. The canvas is local,
    // so its lifetime ends before the caller plays or assigns the metafile.
    metafile.SetWidth(plot.Width());
    metafile.SetHeight(plot.Height());
    TMetafileCanvas canvas(metafile, "rv350edit", description);
    plot.iPaintToDC(0, 0, false, &canvas);
}

}  // namespace

TiPlotToolBarsHidden::TiPlotToolBarsHidden(TiPlotComponent* plot) : plot_(plot) {
    // With a null plot nothing is recorded, so the destructor's loop never reads plot_.
    if (!plot_) return;
    for (int i = 0; i < plot_->ToolBarCount(); ++i)
        if (TiPlotToolBar* t = plot_->GetToolBar(i)) shown_.push_back({t, t->Visible()});
    for (auto& [toolBar, visible] : shown_) toolBar->SetVisible(false);
}

TiPlotToolBarsHidden::~TiPlotToolBarsHidden() {
    // Only toolbars still on the plot get their visibility back, found by pointer among the
    // current ones. A toolbar removed during the output is left untouched.
    for (auto& [toolBar, visible] : shown_)
        for (int i = 0; i < plot_->ToolBarCount(); ++i)
            if (plot_->GetToolBar(i) == toolBar) toolBar->SetVisible(visible);
}

TiPlotImageFormatStyle ChooseImageWriter(std::string& fileName, int filterIndex) {
    const std::string extension = Lower(ExtensionOf(fileName));
    // A name with an extension decides on its own; "Plot.JPEG" gives JPEG whatever the filter. An
    // unknown one such as "gif" throws even when the filter index is valid.
    if (!extension.empty()) {
        for (const TImageExtension& e : kImageExtensions)
            if (extension == e.Extension) return e.Format;
        throw EiError("No image writer for \"" + fileName +
                      "\": the extension must be bmp, "
                      "emf, jpg, jpeg or png");
    }
    if (filterIndex < 1 || filterIndex > 4)
        throw EiError("No image writer for \"" + fileName +
                      "\": give the name an extension (bmp, emf, jpg, jpeg or png)");
    // "plot" with entry 4 becomes "plot.png" and PNG. The cast relies on the filter entries
    // following the enum's order.
    fileName += std::string(".") + kFilterExtensions[filterIndex - 1];
    return TiPlotImageFormatStyle(filterIndex - 1);
}

// ---- printing ----

void TiPlotComponent::AskPrinterPaperSize() {
    TPrinter& printer = Printer();
    // During a running job the orientation is left as the job began.
    if (!printer.Printing()) printer.SetOrientation(print_.Orientation);
    double w = 0, h = 0;
    GetPrinterPaperSize(w, h);
    // The negated comparisons also catch NaN as well as zero and negative sizes.
    if (!(w > 0) || !(h > 0))
        throw EiError(
            "The printer reports a paper size of 0; choose a paper in the printer "
            "settings");
    print_.PaperWidthInches = w;
    print_.PaperHeightInches = h;
    print_.PaperWidthCentimeters = w * 2.54;
    print_.PaperHeightCentimeters = h * 2.54;
    const int dpi = printer.PixelsPerInch();
    // For example, 11 x 8.5 inches at 600 dpi gives 6600 x 5100 pixels and 27.94 x 21.59 cm.
    print_.PaperWidthPixels = RoundHalfEven(w * dpi);
    print_.PaperHeightPixels = RoundHalfEven(h * dpi);
}

void TiPlotComponent::PrintChart() {
    TPrinter& printer = Printer();
    try {
        // An unfinished job is ended first. Cancelling the dialog returns before anything else, so
        // XStart and XStop keep their old values.
        if (printer.Printing()) printer.EndDoc();
        printer.SetOrientation(print_.Orientation);
        printer.SetTitle(print_.DocumentName);
        if (print_.ShowDialog && !ExecutePrintDialog(printer)) return;
        TiUpdateBracket update(*this);
        // The range to print is the first X axis's visible window; PrintPages walks it one span at
        // a time.
        if (TiPlotAxis* x = XAxisCount() > 0 ? GetXAxis(0) : nullptr) {
            print_.XStart = x->Min();
            print_.XStop = x->Min() + x->Span();
        }
        PrintPages();
    } catch (const std::exception& e) {
        // Any std::exception from the dialog or the pages is rethrown as EiError with this prefix.
        throw EiError(std::string("Error Printing : ") + e.what());
    }
}

void TiPlotComponent::PrintPages() {
    TPrinter& printer = Printer();
    const std::string wanted = Trim(print_.PrinterName);
    if (!wanted.empty()) {
        const std::vector<std::string> names = printer.Printers();
        // The name must match exactly after trimming; with duplicates the last one wins, and with
        // no match the current printer stays.
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == wanted) printer.SetPrinterIndex(int(i));
    }
    // Checked before BeginDoc, so an empty plot never opens a job.
    if (Width() <= 0 || Height() <= 0) throw EiError("The plot has no size to print");
    printer.BeginDoc();
    try {
        AskPrinterPaperSize();
        const int dpi = printer.PixelsPerInch();
        const TPoint offset = printer.PhysicalOffset();

        TiPlotAxis* xAxis = XAxisCount() > 0 ? GetXAxis(0) : nullptr;
        // Locals of the try block are destroyed before the catch runs. The plot therefore gets its
        // axis, size and margins back before Abort, and also on success. The axis is restored only
        // if it is still axis 0.
        struct Saved {
            TiPlotComponent& plot;
            TiPlotAxis* x;
            double min, span;
            int width, height, margins[4];
            ~Saved() {
                // The order matters: the span follows the new minimum, the margins the size.
                if (x && plot.XAxisCount() > 0 && plot.GetXAxis(0) == x) {
                    x->SetMin(min);
                    x->SetSpan(span);
                }
                plot.SetBounds(plot.Left(), plot.Top(), width, height);
                plot.SetOuterMarginLeft(margins[0]);
                plot.SetOuterMarginRight(margins[2]);
                plot.SetOuterMarginTop(margins[1]);
                plot.SetOuterMarginBottom(margins[3]);
            }
        } saved{*this,
                xAxis,
                xAxis ? xAxis->Min() : 0,
                xAxis ? xAxis->Span() : 0,
                Width(),
                Height(),
                {OuterMarginLeft(), OuterMarginTop(), OuterMarginRight(), OuterMarginBottom()}};
        // Declared after saved, so the toolbars are restored before the axis and size.
        TiPlotOutputState output(*this);
        if (OnBeforePrint) OnBeforePrint(this);
        // A handler may have removed the X axis; without one the plot prints on one page.
        xAxis = XAxisCount() > 0 ? GetXAxis(0) : nullptr;
        if (xAxis) xAxis->SetMin(print_.XStart);

        for (int page = 1;; ++page) {
            // Worked before OnBeforePrintPage so the handler knows. With XStart 0, span 10 and
            // XStop 25, page 1 covers 0–10, page 2 covers 10–20, and page 3 covers 20–30 and is
            // the last.
            const bool lastPage = !xAxis || xAxis->Min() + xAxis->Span() >= print_.XStop;
            if (OnBeforePrintPage) OnBeforePrintPage(this, page, lastPage);
            // Checked again on each page because the page handler may resize the plot.
            if (Width() <= 0 || Height() <= 0) throw EiError("The plot has no size to print");
            const double roomW =
                print_.PaperWidthPixels - (print_.MarginLeft + print_.MarginRight) * dpi;
            const double roomH =
                print_.PaperHeightPixels - (print_.MarginTop + print_.MarginBottom) * dpi;
            if (!(roomW > 0) || !(roomH > 0))
                throw EiError("The print margins leave no room on the paper");
            // With 6600 x 5100 pixels at 600 dpi and 1-inch margins, the room is 5400 x 3900. An
            // 800 x 600 plot gets min(6.75, 6.5) = 6.5, so it is 5200 x 3900 and fills the height.
            const double scale = std::min(roomW / Width(), roomH / Height());
            // The physical offset is taken off so the margin counts from the paper's edge rather
            // than from the canvas origin.
            const double left = dpi * print_.MarginLeft - offset.x;
            const double top = dpi * print_.MarginTop - offset.y;
            const TRect target =
                Rect(RoundHalfEven(left), RoundHalfEven(top), RoundHalfEven(left + Width() * scale),
                     RoundHalfEven(top + Height() * scale));
            // NewPage comes only between pages, so the job never starts with a blank sheet.
            if (page > 1) printer.NewPage();
            // The layout is recalculated because the axis minimum may have moved since the last
            // page.
            ReCalcLayout();
            RenderPage(target);
            // A span that does not move the minimum forward, whether zero, negative or NaN, stops
            // the loop instead of printing forever.
            if (!xAxis || !(xAxis->Min() + xAxis->Span() > xAxis->Min()) ||
                xAxis->Min() + xAxis->Span() >= print_.XStop)
                break;
            xAxis->SetMin(xAxis->Min() + xAxis->Span());
        }
        // It is not raised when printing fails, since the catch is reached first.
        if (OnAfterPrint) OnAfterPrint(this);
    } catch (...) {
        printer.Abort();
        throw;
    }
    printer.EndDoc();
}

void TiPlotComponent::RenderPage(const TRect& rect) {
    // The plot is drawn once into a metafile and played stretched into rect, so it scales to the
    // printer's resolution.
    TMetafile page;
    PaintInto(*this, page, "iPlot");
    PlayMetafile(Printer().Canvas(), rect, page);
}

void TiPlotComponent::PreviewChart() { ShowPlotPreview(this); }

void TiPlotComponent::PrintSizeToFillPage() {
    AskPrinterPaperSize();
    // Keeps the width and sets the height to the paper's aspect: 800 on 11 x 8.5 gives 618,
    // because the cast truncates. AskPrinterPaperSize has already refused a zero width.
    SetBounds(Left(), Top(), Width(),
              int(Width() * print_.PaperHeightInches / print_.PaperWidthInches));
    ReCalcLayout();
}

void TiPlotComponent::PrintAdjustXSpanToMinutesPerMillimeter(double minutesPerMillimeter) {
    if (XAxisCount() == 0) throw EiError("The plot has no X axis to adjust");
    AskPrinterPaperSize();
    // The layout comes first so the axis pixel ends reflect the current size.
    ReCalcLayout();
    if (Height() <= 0) throw EiError("The plot has no size to print");
    const double printable = print_.PaperHeightInches - print_.MarginTop - print_.MarginBottom;
    if (!(printable > 0)) throw EiError("The print margins leave no room on the paper");
    TiPlotAxis* x = GetXAxis(0);
    const double length = std::abs(x->MaxPixels() - x->MinPixels());
    // This is the axis's printed length in millimetres times minutes per millimetre, over 1440.
    // For example, 500 px on a 600 px plot with 6.5 printable inches gives 5.42 in = 137.6 mm, and
    // at 2 minutes per mm that is 275.2 / 1440 = 0.191.
    const double span = length * printable / Height() * 25.4 * minutesPerMillimeter / 1440;
    if (!(span > 0) || !std::isfinite(span))
        throw EiError("The minutes per millimetre give no X span");
    x->SetSpan(span);
}

// ---- clipboard and pictures ----

void TiPlotComponent::CopyToClipBoard() {
    // Declared before the output state, so the toolbars return before EndUpdate.
    TiUpdateBracket update(*this);
    TiPlotOutputState output(*this);
    bool copied = false;
    switch (print_.CopyFormat) {
        case ipefMetaFile: {
            // The metafile is kept by the plot and repainted on each copy. A CopyFormat outside
            // the three cases leaves copied false and throws.
            if (!metaFile_) metaFile_ = std::make_unique<TMetafile>();
            PaintInto(*this, *metaFile_, "Strip Chart");
            copied = ClipboardAssignGraphic(*metaFile_);
            break;
        }
        case ipefBitmap:
            copied = ClipboardAssignGraphic(*PaintToBitmap());
            break;
        case ipefJPEG:
            copied = ClipboardAssignGraphic(*CreateJPEGImage(100, false));
            break;
    }
    if (!copied) throw EiError("The plot could not be copied: no clipboard or no picture");
}

TPicture* TiPlotComponent::GetSnapShotPicture() {
    // The returned picture stays owned by the plot and is the same object on every call; only its
    // graphic is replaced by a fresh painting.
    if (!snapShotPicture_) snapShotPicture_ = std::make_unique<TPicture>();
    auto metafile = std::make_unique<TMetafile>();
    PaintInto(*this, *metafile, "iPlot");
    snapShotPicture_->SetGraphic(std::move(metafile));
    return snapShotPicture_.get();
}

void TiPlotComponent::Save() {
    // The dialog is made once, hidden and parented to the plot, then reused with its settings
    // reset on each call.
    if (!saveDialog_) {
        saveDialog_ = new TiComponentEditorSavePicker(this);
        saveDialog_->SetVisible(false);
        saveDialog_->SetParent(this);
    }
    saveDialog_->DefaultDir = print_.DefaultSaveImageDirectory;
    saveDialog_->Filter = kPlotImageFilter;
    saveDialog_->FileName = "Untitled";
    // Filter entries count from 1, formats from 0.
    saveDialog_->FilterIndex = int(print_.DefaultSaveImageFormat) + 1;
    if (!saveDialog_->Execute()) return;
    SaveImageToFile(saveDialog_->FileName, saveDialog_->FilterIndex);
}

void TiPlotComponent::SaveImageToFile(const std::string& fileName, int filterIndex) {
    // A copy is taken because ChooseImageWriter may append an extension. A bad name throws before
    // the selections are cleared.
    std::string name = fileName;
    const TiPlotImageFormatStyle format = ChooseImageWriter(name, filterIndex);
    Master().ClearAllUserSelections();
    switch (format) {
        case ipifBitmap:
            SaveImageToBitmap(name);
            break;
        case ipifEnhancedMetaFile:
            SaveImageToMetaFile(name);
            break;
        case ipifJPEG:
            SaveImageToJPEG(name, 100, true);
            break;
        case ipifPNG:
            SaveImageToPNG(name, 9);
            break;
    }
}
