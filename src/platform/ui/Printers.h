#pragma once
// The printer: the list of installed printers, the one chosen, orientation, the job title,
// begin and end of a job, pages, resolution and the paper. The paper is named by the classic
// paper code, whose sizes come from our own table. Printing into a PDF file serves tests and
// machines without a printer.

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Types.h"

class TCanvas;

class EPrinter : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

enum TPrinterOrientation { poPortrait, poLandscape };

// Paper codes of the classic printer settings.
constexpr int DMPAPER_LETTER = 1;
constexpr int DMPAPER_LEGAL = 5;
constexpr int DMPAPER_A3 = 8;
constexpr int DMPAPER_A4 = 9;
constexpr int DMPAPER_A5 = 11;

// The paper's size in inches for a paper code; false for a code the table does not hold.
bool PaperCodeSizeInches(int paperCode, double& width, double& height);

class TPrinter {
  public:
    TPrinter();
    ~TPrinter();
    TPrinter(const TPrinter&) = delete;
    TPrinter& operator=(const TPrinter&) = delete;

    // Installed printers; the index of the chosen one, -1 when there is none.
    std::vector<std::string> Printers() const;
    int PrinterIndex() const { return index_; }
    // -1 chooses the default printer.
    void SetPrinterIndex(int index);
    // Sends the job into a PDF file instead of a printer (empty: back to the printer).
    void SetOutputFileName(const std::string& path) { outputFile_ = path; }
    const std::string& OutputFileName() const { return outputFile_; }
    // Whether the printer has its settings (a chosen printer or a PDF file).
    bool HasDeviceMode() const;

    TPrinterOrientation Orientation() const { return orientation_; }
    void SetOrientation(TPrinterOrientation o);
    int PaperCode() const { return paperCode_; }
    void SetPaperCode(int code);
    const std::string& Title() const { return title_; }
    void SetTitle(const std::string& title) { title_ = title; }

    // Raises EPrinter when no printer is available or a job is already running.
    void BeginDoc();
    void NewPage();
    void EndDoc();
    void Abort();
    bool Printing() const { return printing_; }
    int PageNumber() const { return page_; }

    // Valid between BeginDoc and EndDoc; draws in device pixels.
    TCanvas* Canvas() const;
    // The printable page in device pixels, and the device resolution.
    int PageWidth() const;
    int PageHeight() const;
    int PixelsPerInch() const;
    // Where the printable area starts on the paper, in device pixels.
    TPoint PhysicalOffset() const;

  private:
    struct TImpl;
    std::unique_ptr<TImpl> impl_;
    int index_ = -1;
    std::string outputFile_;
    TPrinterOrientation orientation_ = poPortrait;
    int paperCode_ = DMPAPER_A4;
    std::string title_;
    bool printing_ = false;
    int page_ = 0;
};

// The program's one printer.
TPrinter& Printer();
