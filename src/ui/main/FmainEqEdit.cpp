// The handlers of the main window's EQ and curve editing, as the window description binds them.
// They do nothing yet: the editors that fill them in come with their own changes.

#include "ui/main/Fmain.h"

void TfmMain::rzbEq1InAClick(TObject*) {}
void TfmMain::peqPeqInAChange(TObject*) {}
void TfmMain::peqPeqInAEditMouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TfmMain::peqPeqInAPeqTypeMouseWheel(TObject*, TShiftState, int, TPoint, bool&) {}
void TfmMain::isEqFreqInAChange(TObject*) {}
void TfmMain::cvdEqFreqInAExit(TObject*) {}
void TfmMain::cvdEqFreqInAKeyDown(TObject*, uint16_t&, TShiftState) {}
void TfmMain::isEqBwInAChange(TObject*) {}
void TfmMain::isEqGainInAChange(TObject*) {}
void TfmMain::isLowCutFreqInAChange(TObject*) {}
void TfmMain::rzcLowCutSlopInAChange(TObject*) {}
void TfmMain::rzcLowCutSlopOut3MouseWheel(TObject*, TShiftState, int, TPoint, bool&) {}
void TfmMain::rzbLowCutBypassInAClick(TObject*) {}
void TfmMain::isHighCutFreqOut3Change(TObject*) {}
void TfmMain::rzcHighCutSlopOut3Change(TObject*) {}
void TfmMain::rzcHighCutSlopOut3MouseWheel(TObject*, TShiftState, int, TPoint, bool&) {}
void TfmMain::scbPeqInAMouseWheelDown(TObject*, TShiftState, TPoint, bool&) {}
void TfmMain::scbPeqInAMouseWheelUp(TObject*, TShiftState, TPoint, bool&) {}
void TfmMain::scbPeqInAMouseActivate(TObject*, TMouseButton, TShiftState, int, int, int,
                                     TMouseActivate&) {}
void TfmMain::rzcLowCutSlopInAMouseWheel(TObject*, TShiftState, int, TPoint, bool&) {}
void TfmMain::vrbMicEqBypassClick(TObject*) {}
void TfmMain::fftDrawInAMouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TfmMain::fftDrawInAMouseMove(TObject*, TShiftState, int, int) {}
void TfmMain::fftDrawInAMouseUp(TObject*, TMouseButton, TShiftState, int, int) {}
void TfmMain::vrbEqBypassOut1Click(TObject*) {}
void TfmMain::vrbEqResetInAClick(TObject*) {}
void TfmMain::vrbEqShowAllInAClick(TObject*) {}
void TfmMain::tmEqCurveTimer(TObject*) {}
void TfmMain::tmHpLpCurveTimer(TObject*) {}
void TfmMain::tmMouseEqCurveTimer(TObject*) {}
