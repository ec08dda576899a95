// The handlers of the main window's echo and reverb, as the window description binds them.
// They do nothing yet: the editors that fill them in come with their own changes.

#include "ui/main/Fmain.h"

void TfmMain::rzbEchoType1Click(TObject*) {}
void TfmMain::isEchoGainEnter(TObject*) {}
void TfmMain::rzbEchoStereoClick(TObject*) {}
void TfmMain::rzbEqSelEchoClick(TObject*) {}
void TfmMain::isEchoGainChange(TObject*) {}
void TfmMain::isEchoDelayChange(TObject*) {}
void TfmMain::isEchoDelayKeyDown(TObject*, uint16_t&, TShiftState) {}
void TfmMain::isEchoDelayKeyUp(TObject*, uint16_t&, TShiftState) {}
void TfmMain::isEchoDelayMouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TfmMain::isEchoDelayMouseUp(TObject*, TMouseButton, TShiftState, int, int) {}
void TfmMain::isEchoPreDelayChange(TObject*) {}
void TfmMain::isEchoPreDelayKeyDown(TObject*, uint16_t&, TShiftState) {}
void TfmMain::isEchoPreDelayKeyUp(TObject*, uint16_t&, TShiftState) {}
void TfmMain::isEchoPreDelayMouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TfmMain::isEchoPreDelayMouseUp(TObject*, TMouseButton, TShiftState, int, int) {}
void TfmMain::isRvbPreDelayChange(TObject*) {}
void TfmMain::isRvbGainEnter(TObject*) {}
void TfmMain::isRvbPreDelayKeyDown(TObject*, uint16_t&, TShiftState) {}
void TfmMain::isRvbPreDelayKeyUp(TObject*, uint16_t&, TShiftState) {}
void TfmMain::isRvbPreDelayMouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TfmMain::isRvbPreDelayMouseUp(TObject*, TMouseButton, TShiftState, int, int) {}
void TfmMain::isRvbStereoChange(TObject*) {}
void TfmMain::isRvbExciterKeyDown(TObject*, uint16_t&, TShiftState) {}
void TfmMain::isRvbExciterKeyUp(TObject*, uint16_t&, TShiftState) {}
void TfmMain::isRvbExciterMouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TfmMain::isRvbExciterMouseUp(TObject*, TMouseButton, TShiftState, int, int) {}
