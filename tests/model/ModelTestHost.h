#pragma once
// A stand-in for the main window: records every command the model hands over, as the frame
// that would go to the unit.

#include <cstdint>
#include <functional>
#include <vector>

#include "link/Lcmd.h"
#include "model/IUnitHost.h"

struct SentCmd {
    uint8_t Address = 0;
    uint8_t Code = 0;
    std::vector<uint8_t> Payload;
    int Force = 0;
    int Framed = 0;
    std::vector<uint8_t> Frame;
};

class RecordingHost : public IUnitHost {
  public:
    uint8_t Address = 1;
    bool Suppressed = false;
    std::vector<SentCmd> Sent;
    // Called with each command as it arrives, to look at the model at that moment.
    std::function<void(const LCmd&)> OnSend;

    uint8_t GetDeviceAddress() override { return Address; }
    bool IsSendSuppressed() override { return Suppressed; }
    void SendCmd(const LCmd& cmd, int force, int framed) override {
        Sent.push_back(
            {cmd.GetAddress(), cmd.GetCode(), cmd.GetPayload(), force, framed, cmd.Pack(framed)});
        if (OnSend) OnSend(cmd);
    }
};

// The frame the unit must receive for a code and payload, built here independently of LCmd.
inline std::vector<uint8_t> ExpectedFrame(uint8_t address, uint8_t code,
                                          const std::vector<uint8_t>& payload) {
    std::vector<uint8_t> f{0x10, 0x02, 0x00, address, static_cast<uint8_t>(payload.size() + 1),
                           code};
    for (uint8_t b : payload) f.push_back(b);
    f.push_back(0x10);
    f.push_back(0x03);
    uint8_t x = 0;
    for (uint8_t b : f) x ^= b;
    f.push_back(x);
    return f;
}
