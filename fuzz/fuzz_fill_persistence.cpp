// Fill persistence from untrusted bytes: the stream form and an INI section (picture texts
// included) either load or are refused with an error, and never crash or read out of bounds.
// The first input byte picks the form. Leak checking is off (see FuzzApp.h).
#include <unistd.h>

#include <QGuiApplication>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <filesystem>
#include <fstream>
#include <string>

#include "FuzzApp.h"
#include "controls/gdiplus/GDIPFill.h"
#include "platform/core/IniFiles.h"

namespace {
std::string iniPath;
}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    FuzzStartApplication<QGuiApplication>("fuzz_fill_persistence");
    iniPath = (std::filesystem::temp_directory_path() /
               ("fuzz_fill_" + std::to_string(getpid()) + ".ini"))
                  .string();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    TGDIPFill fill;
    try {
        if (data[0] & 1) {
            LoadPersistentFromStream(std::span<const uint8_t>(data + 1, size - 1), fill);
        } else {
            {
                std::ofstream out(iniPath, std::ios::binary | std::ios::trunc);
                out << "[F]\r\n";
                out.write(reinterpret_cast<const char*>(data + 1), std::streamsize(size - 1));
            }
            fill.LoadFromFile(iniPath, "F");
        }
        // Whatever loaded saves again as a stream that loads back.
        const auto again = SaveFillToStream(fill);
        TGDIPFill copy;
        LoadPersistentFromStream(again, copy);
    } catch (const std::exception&) {
        // Refused with a message: fine.
    }
    return 0;
}
