#pragma once
// What the parameter model needs of the window that owns it. The main window implements it; the
// model never sees a GUI header, and tests implement it to record what would reach the unit.

#include <cstdint>

class LCmd;

class IUnitHost {
  public:
    // Address byte of the connected unit.
    virtual uint8_t GetDeviceAddress() = 0;
    // Non-zero while the window fills its controls from the model: setters then only store.
    virtual bool IsSendSuppressed() = 0;
    // Packs the command (framed 1: the whole frame) and queues it on the open link. Force 1
    // always appends; force 0 may take the place of a waiting frame for the same target.
    virtual void SendCmd(const LCmd& cmd, int force, int framed) = 0;

  protected:
    ~IUnitHost() = default;
};
