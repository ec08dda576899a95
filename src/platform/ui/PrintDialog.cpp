/*
 * Runs the print dialog for a TPrinter. Unless a runner has been installed, the printer's output
 * file or chosen printer, paper size, orientation and title are copied into a toolkit printer, and
 * the toolkit dialog is shown. If the user accepts, the choices are copied back. The paper goes
 * out as an exact size in inches and comes back as the first table code whose size lies within
 * 0.02 inch of the chosen one.
 */
#include "platform/ui/PrintDialog.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrintDialog>
#include <QPrinter>
#include <cmath>
#include <string>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/Printers.h"

namespace {
TPrintDialogRunner& Runner() {
    // Function-local static that stays empty until SetPrintDialogRunner stores a function; while
    // it is empty, ExecutePrintDialog uses the toolkit dialog.
    static TPrintDialogRunner runner;
    return runner;
}

// The classic paper code of a size the dialog chose, the first whose size matches; 0 for none.
int PaperCodeOf(const QSizeF& inches) {
    // Codes the table lacks fail the lookup and are skipped. Sizes listed under several codes come
    // back as the lowest one, so 8.5 × 11 inches gives 1. The tolerance absorbs the inexact inch
    // value of millimetre papers, such as 210/25.4 ≈ 8.268.
    for (int code = 1; code <= 68; ++code) {
        double w, h;
        if (!PaperCodeSizeInches(code, w, h)) continue;
        if (std::abs(w - inches.width()) < 0.02 && std::abs(h - inches.height()) < 0.02)
            return code;
    }
    return 0;
}

bool ToolkitDialog(TPrinter& printer) {
    QPrinter q(QPrinter::HighResolution);
    const std::vector<std::string> names = printer.Printers();
    if (!printer.OutputFileName().empty()) {
        q.setOutputFormat(QPrinter::PdfFormat);
        q.setOutputFileName(QString::fromStdString(printer.OutputFileName()));
    } else if (printer.PrinterIndex() >= 0 && printer.PrinterIndex() < int(names.size())) {
        q.setPrinterName(QString::fromStdString(names[printer.PrinterIndex()]));
    }
    // Letter size stays when the printer's code is not in the table, because the lookup then
    // leaves w and h untouched.
    double w = 8.5, h = 11;
    PaperCodeSizeInches(printer.PaperCode(), w, h);
    q.setPageSize(QPageSize(QSizeF(w, h), QPageSize::Inch, QString(), QPageSize::ExactMatch));
    q.setPageOrientation(printer.Orientation() == poLandscape ? QPageLayout::Landscape
                                                              : QPageLayout::Portrait);
    q.setDocName(QString::fromStdString(printer.Title()));
    QPrintDialog dialog(&q, ToolkitDialogParent());
    // The program's windows wait for it as for any of its modal windows.
    if (RunToolkitDialog(dialog) != QDialog::Accepted) return false;
    if (q.outputFormat() == QPrinter::PdfFormat) {
        printer.SetOutputFileName(q.outputFileName().toStdString());
    } else {
        printer.SetOutputFileName("");
        const std::string chosen = q.printerName().toStdString();
        // A chosen name that is not in the list leaves the printer index as it was.
        for (size_t i = 0; i < names.size(); ++i)
            if (names[i] == chosen) printer.SetPrinterIndex(int(i));
    }
    printer.SetOrientation(q.pageLayout().orientation() == QPageLayout::Landscape ? poLandscape
                                                                                  : poPortrait);
    // A page size that matches no code keeps the printer's previous paper code.
    if (const int code = PaperCodeOf(q.pageLayout().pageSize().size(QPageSize::Inch)))
        printer.SetPaperCode(code);
    return true;
}
}  // namespace

bool ExecutePrintDialog(TPrinter& printer) {
    if (Runner()) return Runner()(printer);
    return ToolkitDialog(printer);
}

void SetPrintDialogRunner(TPrintDialogRunner runner) { Runner() = std::move(runner); }
