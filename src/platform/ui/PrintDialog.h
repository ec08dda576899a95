#pragma once
// The print dialog: the user picks the printer, the paper and the orientation of the program's
// printer before a job. Tests put a scripted answer in its place.

#include <functional>

class TPrinter;

// Shows the dialog for the printer; true when the user confirmed (the printer then holds the
// choices), false when cancelled (the printer is unchanged).
bool ExecutePrintDialog(TPrinter& printer);

// Replaces the dialog (tests); an empty function restores the toolkit's dialog.
using TPrintDialogRunner = std::function<bool(TPrinter&)>;
void SetPrintDialogRunner(TPrintDialogRunner runner);
