/*
 * LogError writes one "where: what" line, either to the sink that SetErrorLogSink installed or,
 * when none is set, to the standard error stream with a local time stamp. Both functions guard the
 * one shared sink with the same mutex.
 */
#include "platform/core/ErrorLog.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <mutex>

namespace {
std::mutex& SinkLock() {
    static std::mutex m;
    return m;
}
TErrorLogSink& Sink() {
    static TErrorLogSink sink;
    return sink;
}
}  // namespace

void LogError(const std::string& where, const std::string& what) {
    const std::string line = where + ": " + what;
    TErrorLogSink sink;
    {
        std::lock_guard<std::mutex> lock(SinkLock());
        // The sink is copied under the lock and called after the lock is released. A sink that
        // logs again, or replaces the sink, therefore never waits on this non-recursive mutex.
        sink = Sink();
    }
    if (sink) {
        sink(line);
        return;
    }
    const std::time_t now = std::chrono::system_clock::to_time_t(std::chrono::system_clock::now());
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    std::fprintf(stderr, "%s %s\n", stamp, line.c_str());
}

TErrorLogSink SetErrorLogSink(TErrorLogSink sink) {
    std::lock_guard<std::mutex> lock(SinkLock());
    TErrorLogSink old = std::move(Sink());
    Sink() = std::move(sink);
    return old;
}
