// The handlers of the main window's volumes, limiters and output mix, as the window description
// binds them. They do nothing yet: the editors that fill them in come with their own changes.

#include "ui/main/Fmain.h"

void TfmMain::rzbAllMuteClick(TObject*) {}
void TfmMain::isGainExtraInCChange(TObject*) {}
void TfmMain::isMicVolExtraChange(TObject*) {}
void TfmMain::isGainExtraOut5Change(TObject*) {}
void TfmMain::isDelayOut2Change(TObject*) {}
void TfmMain::isDelayOut2KeyDown(TObject*, uint16_t&, TShiftState) {}
void TfmMain::isDelayOut2KeyUp(TObject*, uint16_t&, TShiftState) {}
void TfmMain::isDelayOut2MouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TfmMain::isDelayOut2MouseUp(TObject*, TMouseButton, TShiftState, int, int) {}
void TfmMain::isMicBalOut1Change(TObject*) {}
void TfmMain::isMusicBalOut1Change(TObject*) {}
void TfmMain::isEchoBalOut1Change(TObject*) {}
void TfmMain::isRvbBalOut1Change(TObject*) {}
void TfmMain::isCompThresholdOut1Change(TObject*) {}
void TfmMain::rzbCompOut1Click(TObject*) {}
void TfmMain::rzbGainMuteOut1Click(TObject*) {}
void TfmMain::rzbPhaseOut1Click(TObject*) {}
void TfmMain::edOut3AgcExit(TObject*) {}
void TfmMain::edOut3AgcKeyDown(TObject*, uint16_t&, TShiftState) {}
void TfmMain::udOut3AgcChangingEx(TObject*, bool&, int16_t, TUpDownDirection) {}
void TfmMain::isMicVolBackup1Change(TObject*) {}
void TfmMain::cvdMicLimitBackup1Exit(TObject*) {}
void TfmMain::cvdMicLimitBackup1KeyDown(TObject*, uint16_t&, TShiftState) {}
void TfmMain::rzbMicLimitAddBackup1Click(TObject*) {}
void TfmMain::rzbMicLimitAddMouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TfmMain::rzbMicLimitAddMouseUp(TObject*, TMouseButton, TShiftState, int, int) {}
void TfmMain::rzbMicLimitSubBackup1Click(TObject*) {}
void TfmMain::rzbMicLimitSubMouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TfmMain::rzbMicLimitSubMouseUp(TObject*, TMouseButton, TShiftState, int, int) {}
void TfmMain::isMicVolBackup2Change(TObject*) {}
void TfmMain::cvdMicLimitBackup2Exit(TObject*) {}
void TfmMain::cvdMicLimitBackup2KeyDown(TObject*, uint16_t&, TShiftState) {}
void TfmMain::rzbMicLimitAddBackup2Click(TObject*) {}
void TfmMain::rzbMicLimitSubBackup2Click(TObject*) {}
void TfmMain::isGainInCChange(TObject*) {}
void TfmMain::cvdLimitInCExit(TObject*) {}
void TfmMain::cvdLimitInCKeyDown(TObject*, uint16_t&, TShiftState) {}
void TfmMain::rzsLimitAddInCClick(TObject*) {}
void TfmMain::rzsLimitSubInCClick(TObject*) {}
void TfmMain::isLDelayOut1Change(TObject*) {}
void TfmMain::isLDelayOut1KeyDown(TObject*, uint16_t&, TShiftState) {}
void TfmMain::isLDelayOut1KeyUp(TObject*, uint16_t&, TShiftState) {}
void TfmMain::isLDelayOut1MouseDown(TObject*, TMouseButton, TShiftState, int, int) {}
void TfmMain::isLDelayOut1MouseUp(TObject*, TMouseButton, TShiftState, int, int) {}
void TfmMain::isGainBackupInCChange(TObject*) {}
void TfmMain::cvdLimitBackupInCExit(TObject*) {}
void TfmMain::cvdLimitBackupInCKeyDown(TObject*, uint16_t&, TShiftState) {}
void TfmMain::rzsLimitAddBackupInCClick(TObject*) {}
void TfmMain::rzsLimitSubBackupInCClick(TObject*) {}
void TfmMain::isMicVolChange(TObject*) {}
void TfmMain::cvdMicLimitExit(TObject*) {}
void TfmMain::cvdMicLimitKeyDown(TObject*, uint16_t&, TShiftState) {}
void TfmMain::rzbMicLimitAddClick(TObject*) {}
void TfmMain::rzbMicLimitSubClick(TObject*) {}
void TfmMain::isGainBackupOut5Change(TObject*) {}
void TfmMain::isMicBalBackupOut1Change(TObject*) {}
void TfmMain::isMusicBalBackupOut1Change(TObject*) {}
void TfmMain::isEchoBalBackupOut1Change(TObject*) {}
void TfmMain::isRvbBalBackupOut1Change(TObject*) {}
void TfmMain::rzbGainMuteBackupOut1Click(TObject*) {}
void TfmMain::tmLimitUpTimer(TObject*) {}
void TfmMain::tmLimitDownTimer(TObject*) {}
void TfmMain::tmLimitUpBackupTimer(TObject*) {}
void TfmMain::tmLimitDownBackupTimer(TObject*) {}
