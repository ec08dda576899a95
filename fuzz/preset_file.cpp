// Any bytes offered as a preset file: the reader accepts or refuses them, and an accepted
// image loads into the model and replays to a host that frames every command.

#include <cstddef>
#include <cstdint>
#include <span>

#include "link/Lcmd.h"
#include "model/Lfiles.h"
#include "model/Lunitcontrol.h"

namespace {
class FramingHost : public IUnitHost {
  public:
    size_t Bytes = 0;
    uint8_t GetDeviceAddress() override { return 1; }
    bool IsSendSuppressed() override { return false; }
    void SendCmd(const LCmd& cmd, int, int framed) override { Bytes += cmd.Pack(framed).size(); }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    FramingHost host;
    LUnitControl m(&host);
    // Bare images of any length go straight to the loader as well.
    m.UnpackPreset(bytes);
    const PresetFileContents file = ParsePresetFile(bytes);
    if (file.Error.empty()) {
        m.UnpackPreset(file.Body);
        m.PackPreset();
    }
    return 0;
}
