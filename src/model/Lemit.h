#pragma once
// How the model hands a command to its host; included by the model's own sources only.

#include "link/Lcmd.h"
#include "model/Lunitcontrol.h"

// The setters' path: while the window refills its controls nothing is built or sent.
template <class Cmd, class... Args>
void LUnitControl::Emit(int force, const Args&... args) {
    if (!FHost || FHost->IsSendSuppressed()) return;
    Cmd cmd(Address(), args...);
    FHost->SendCmd(cmd, force, 1);
}

// Bulk sends (preset load, effect templates) go out whatever the window is doing.
template <class Cmd, class... Args>
void LUnitControl::EmitAlways(int force, const Args&... args) {
    if (!FHost) return;
    Cmd cmd(Address(), args...);
    FHost->SendCmd(cmd, force, 1);
}
