#pragma once
// Faults the program survives but must not hide: a handler that raised inside an input event,
// for one. Each goes to the standard error stream with a time stamp, or to the sink a test or
// a window installs instead.

#include <functional>
#include <string>

using TErrorLogSink = std::function<void(const std::string& text)>;

// Writes one line: "where: what".
void LogError(const std::string& where, const std::string& what);
// Replaces where the lines go (nullptr: back to the standard error stream); returns the old sink.
TErrorLogSink SetErrorLogSink(TErrorLogSink sink);
