/*
 * Adds the framed edit-related class descriptions to the class registry once.
 */
#include "controls/framed/RzRegisterEdits.h"

#include "controls/framed/RzCmboBx.h"
#include "controls/framed/RzEdit.h"
#include "controls/framed/RzLabel.h"
#include "controls/framed/RzSpnEdt.h"
#include "platform/ui/TypInfo.h"

// The static flag turns repeated calls, direct or through RegisterFramedControls, into no-ops.
void RegisterFramedEditControls() {
    static bool done = false;
    if (done) return;
    done = true;
    RegisterClass(TRzCustomEdit::StaticClassInfo());
    RegisterClass(TRzComboBox::StaticClassInfo());
    RegisterClass(TRzSpinButtons::StaticClassInfo());
    RegisterClass(TRzSpinEdit::StaticClassInfo());
    RegisterClass(TRzLabel::StaticClassInfo());
}
