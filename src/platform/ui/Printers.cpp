/*
 * Implements TPrinter on the Qt printing classes and the paper-code table. Settings live in plain
 * fields, and the printer index and orientation refuse changes while a job runs. BeginDoc builds a
 * QPrinter from the settings, starts the painter on it and attaches the canvas. NewPage and EndDoc
 * work through that painter, and EndDoc or Abort releases it. Page size and resolution come from
 * the live QPrinter during a job; otherwise they are computed from the table at 300 pixels per
 * inch.
 */
#include "platform/ui/Printers.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/ui/Canvas.h"

namespace {
// One row of the paper table. Width and Height are in millimetres when Millimetres is set, and in
// inches otherwise.
struct TPaper {
    int Code;
    double Width, Height;
    bool Millimetres;
};
// The classic paper codes and their sizes, as the printer settings list them.
constexpr TPaper kPapers[] = {
    {1, 8.5, 11, false},       {2, 8.5, 11, false},     {3, 11, 17, false},
    {4, 17, 11, false},        {5, 8.5, 14, false},     {6, 5.5, 8.5, false},
    {7, 7.25, 10.5, false},    {8, 297, 420, true},     {9, 210, 297, true},
    {10, 210, 297, true},      {11, 148, 210, true},    {12, 250, 354, true},
    {13, 182, 257, true},      {14, 8.5, 13, false},    {15, 215, 275, true},
    {16, 10, 14, false},       {17, 11, 17, false},     {18, 8.5, 11, false},
    {19, 3.875, 8.875, false}, {20, 4.125, 9.5, false}, {21, 4.5, 10.375, false},
    {22, 4.75, 11, false},     {23, 5, 11.5, false},    {24, 17, 22, false},
    {25, 22, 34, false},       {26, 34, 44, false},     {27, 110, 220, true},
    {28, 162, 229, true},      {29, 324, 458, true},    {30, 229, 324, true},
    {31, 114, 162, true},      {32, 114, 229, true},    {33, 250, 353, true},
    {34, 176, 250, true},      {35, 176, 125, true},    {36, 110, 230, true},
    {37, 3.875, 7.5, false},   {38, 3.625, 6.5, false}, {39, 14.875, 11, false},
    {40, 8.5, 12, false},      {41, 8.5, 13, false},    {42, 250, 353, true},
    {43, 100, 148, true},      {44, 9, 11, false},      {45, 10, 11, false},
    {46, 15, 11, false},       {47, 220, 220, true},    {50, 9.5, 12, false},
    {51, 9.5, 15, false},      {52, 11.69, 18, false},  {53, 9.27, 12.69, false},
    {54, 8.5, 11, false},      {55, 210, 297, true},    {56, 9.5, 12, false},
    {57, 227, 356, true},      {58, 305, 487, true},    {59, 8.5, 12.69, false},
    {60, 210, 330, true},      {61, 148, 210, true},    {62, 182, 257, true},
    {63, 322, 445, true},      {64, 174, 235, true},    {65, 201, 276, true},
    {66, 420, 594, true},      {67, 297, 420, true},    {68, 322, 445, true},
};
// Resolution given to PDF output, and the resolution that PageWidth, PageHeight and PixelsPerInch
// assume when no job is open.
constexpr int kPdfResolution = 300;
}  // namespace

// Linear search by code that divides millimetre rows by 25.4, so A4 (code 9, 210 × 297 mm) gives
// about 8.27 × 11.69 inches. The outputs are written only on success, which is why callers preset
// a default.
bool PaperCodeSizeInches(int paperCode, double& width, double& height) {
    for (const TPaper& p : kPapers) {
        if (p.Code != paperCode) continue;
        const double scale = p.Millimetres ? 1 / 25.4 : 1;
        width = p.Width * scale;
        height = p.Height * scale;
        return true;
    }
    return false;
}

// printer is non-null only between a successful BeginDoc and EndDoc or Abort; the painter and
// canvas live as long as the TPrinter.
struct TPrinter::TImpl {
    std::unique_ptr<QPrinter> printer;
    QPainter painter;
    TCanvas canvas;
};

TPrinter::TPrinter() : impl_(std::make_unique<TImpl>()) {}
// A job still open at destruction is aborted rather than finished.
TPrinter::~TPrinter() {
    if (printing_) Abort();
}

// Queries the system on every call, so the list an index refers to can differ between calls.
std::vector<std::string> TPrinter::Printers() const {
    std::vector<std::string> names;
    for (const QString& n : QPrinterInfo::availablePrinterNames()) names.push_back(n.toStdString());
    return names;
}

void TPrinter::SetPrinterIndex(int index) {
    if (printing_) throw EPrinter("Printing in progress");
    // Accepts -1 as well as 0..count-1; with no printers installed, only -1 passes.
    const int count = static_cast<int>(Printers().size());
    if (index < -1 || index >= count) throw EPrinter("Printer selected is not valid");
    index_ = index;
}

bool TPrinter::HasDeviceMode() const { return !outputFile_.empty() || !Printers().empty(); }

void TPrinter::SetOrientation(TPrinterOrientation o) {
    if (printing_) throw EPrinter("Printing in progress");
    orientation_ = o;
}

void TPrinter::SetPaperCode(int code) {
    double w, h;
    if (!PaperCodeSizeInches(code, w, h)) throw EPrinter("Paper size not supported");
    paperCode_ = code;
}

// The settings go into a fresh QPrinter, which replaces impl_->printer only after the painter has
// started on it. A failed begin therefore throws with no job open and no state changed. An output
// file takes precedence over the printer index.
void TPrinter::BeginDoc() {
    if (printing_) throw EPrinter("Printing in progress");
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    if (!outputFile_.empty()) {
        printer->setOutputFormat(QPrinter::PdfFormat);
        printer->setOutputFileName(QString::fromStdString(outputFile_));
        printer->setResolution(kPdfResolution);
    } else {
        const std::vector<std::string> names = Printers();
        if (names.empty()) throw EPrinter("There is no default printer currently selected");
        if (index_ >= 0) printer->setPrinterName(QString::fromStdString(names[index_]));
    }
    // Letter size is the fallback if the code were missing from the table.
    double w = 8.5, h = 11;
    PaperCodeSizeInches(paperCode_, w, h);
    printer->setPageSize(
        QPageSize(QSizeF(w, h), QPageSize::Inch, QString(), QPageSize::ExactMatch));
    printer->setPageOrientation(orientation_ == poLandscape ? QPageLayout::Landscape
                                                            : QPageLayout::Portrait);
    printer->setDocName(QString::fromStdString(title_));
    if (!impl_->painter.begin(printer.get())) throw EPrinter("Printer is not currently printing");
    impl_->printer = std::move(printer);
    impl_->canvas.Attach(&impl_->painter);
    printing_ = true;
    page_ = 1;
}

// page_ counts on from the 1 that BeginDoc set.
void TPrinter::NewPage() {
    if (!printing_) throw EPrinter("Printer is not currently printing");
    impl_->canvas.Detach();
    impl_->printer->newPage();
    impl_->canvas.Attach(&impl_->painter);
    ++page_;
}

void TPrinter::EndDoc() {
    if (!printing_) throw EPrinter("Printer is not currently printing");
    impl_->canvas.Detach();
    impl_->painter.end();
    impl_->printer.reset();
    printing_ = false;
}

// Unlike EndDoc, this does nothing without a job, which lets the destructor call it
// unconditionally. The QPrinter is aborted before the painter ends.
void TPrinter::Abort() {
    if (!printing_) return;
    impl_->canvas.Detach();
    impl_->printer->abort();
    impl_->painter.end();
    impl_->printer.reset();
    printing_ = false;
}

TCanvas* TPrinter::Canvas() const { return printing_ ? &impl_->canvas : nullptr; }

int TPrinter::PixelsPerInch() const {
    // Without a job the answer is kPdfResolution, even when a real printer would be used.
    return impl_->printer ? impl_->printer->resolution() : kPdfResolution;
}

int TPrinter::PageWidth() const {
    if (impl_->printer) return impl_->printer->width();
    double w = 8.5, h = 11;
    PaperCodeSizeInches(paperCode_, w, h);
    // Landscape takes the paper's height as the width. For A4 without a job, portrait gives
    // int(210/25.4 × 300) = 2480 and landscape gives int(297/25.4 × 300) = 3507.
    return int((orientation_ == poLandscape ? h : w) * PixelsPerInch());
}

int TPrinter::PageHeight() const {
    if (impl_->printer) return impl_->printer->height();
    double w = 8.5, h = 11;
    PaperCodeSizeInches(paperCode_, w, h);
    // Mirror of PageWidth: in landscape the paper's width becomes the height.
    return int((orientation_ == poLandscape ? w : h) * PixelsPerInch());
}

TPoint TPrinter::PhysicalOffset() const {
    // Zero without a job; otherwise the distance from the paper's corner to the printable area's
    // corner.
    if (!impl_->printer) return {};
    const QRect paper = impl_->printer->paperRect(QPrinter::DevicePixel).toRect();
    const QRect page = impl_->printer->pageRect(QPrinter::DevicePixel).toRect();
    return {page.left() - paper.left(), page.top() - paper.top()};
}

// Function-local static, built on first use.
TPrinter& Printer() {
    static TPrinter printer;
    return printer;
}
