#pragma once
// What the plot keeps for printing, picture export and the clipboard, and the choice of an
// image writer for a file name.

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "platform/core/Types.h"
#include "platform/ui/Classes.h"
#include "platform/ui/Printers.h"
#include "platform/ui/TypInfo.h"

enum TiPlotExportFormat { ipefMetaFile, ipefBitmap, ipefJPEG };
enum TiPlotImageFormatStyle { ipifBitmap, ipifEnhancedMetaFile, ipifJPEG, ipifPNG };

const TEnumNames& PrinterOrientationNames();
const TEnumNames& PlotExportFormatNames();
const TEnumNames& PlotImageFormatStyleNames();

using TiPlotPrintPageEvent = std::function<void(TObject* Sender, int PageNumber, bool LastPage)>;

struct TiPlotPrintSettings {
    bool ShowDialog = true;
    TPrinterOrientation Orientation = poLandscape;
    // Inches.
    double MarginLeft = 1, MarginTop = 1, MarginRight = 1, MarginBottom = 1;
    std::string DocumentName = "Untitled";
    std::string PrinterName;
    // The paper of the last print, or of the last time the plot asked the printer.
    double PaperWidthInches = 0, PaperHeightInches = 0;
    double PaperWidthCentimeters = 0, PaperHeightCentimeters = 0;
    int PaperWidthPixels = 0, PaperHeightPixels = 0;
    double XStart = 0, XStop = 0;
    TiPlotExportFormat CopyFormat = ipefMetaFile;
    std::string DefaultSaveImageDirectory;
    TiPlotImageFormatStyle DefaultSaveImageFormat = ipifBitmap;
};

// The save dialog's filter; its entries are 1 to 4 in the order of TiPlotImageFormatStyle.
extern const char* const kPlotImageFilter;

// The writer for a chosen name: its extension, in any letter case ("jpeg" as well as "jpg"),
// or, for a name without an extension, the dialog's filter entry, whose extension is then
// appended to fileName. Raises EiError naming the file when neither gives a writer.
TiPlotImageFormatStyle ChooseImageWriter(std::string& fileName, int filterIndex);

// Nearest integer, halves to the even one, as the page arithmetic rounds.
inline int RoundHalfEven(double x) { return static_cast<int>(std::nearbyint(x)); }
