// Faults the program survives go to the error log: to the standard error stream with a time
// stamp, or to the sink installed in its place.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/core/ErrorLog.h"

namespace {

TEST(ErrorLog, LinesGoToTheInstalledSinkAndBackToStandardErrorWithout) {
    std::vector<std::string> lines;
    const TErrorLogSink old = SetErrorLogSink([&](const std::string& l) { lines.push_back(l); });
    LogError("plot Plot1: mouse move", "Data Point Null");
    EXPECT_EQ(lines, (std::vector<std::string>{"plot Plot1: mouse move: Data Point Null"}));
    SetErrorLogSink(old);
    testing::internal::CaptureStderr();
    LogError("where", "what");
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_EQ(lines.size(), 1u);
    ASSERT_GT(err.size(), 20u);
    EXPECT_EQ(err.substr(err.size() - 13), " where: what\n");
    EXPECT_EQ(err[4], '-');  // "2024-..." the date first
}

}  // namespace
