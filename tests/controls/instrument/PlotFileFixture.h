#pragma once
// A temporary folder per test and whole-file helpers for the plot's file tests.

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "controls/instrument/iPlotChannelCustom.h"

struct PlotTempDir {
    std::filesystem::path path;
    PlotTempDir() {
        path = std::filesystem::temp_directory_path() /
               ("rv350-plotfiles-" + std::to_string(::getpid()) + "-" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~PlotTempDir() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string operator/(const std::string& name) const { return (path / name).string(); }
};

inline std::string ReadText(const std::string& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

inline void WriteText(const std::string& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

inline std::vector<uint8_t> Bytes(const std::string& s) { return {s.begin(), s.end()}; }

// Starts the channel's log afresh in file, holding up to ten points before it writes.
inline void StartBufferedLog(TiPlotChannelCustom& c, const std::string& file) {
    c.SetLogFileName(file);
    c.SetLogBufferSize(10);
    c.LogActivate(false);
}
