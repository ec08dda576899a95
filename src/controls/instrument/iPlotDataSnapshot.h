#pragma once
// Loading points is all or nothing. Before new points go in, the channels' data is kept aside:
// each store as a copy, the running statistics, the log (buffer, active flag and the length of
// its file), a strip chart's start time, the axes' tracked scales and the plot's own log. When
// adding fails part-way (a store that is full, a log that cannot be written, an X out of
// order), Restore puts all of it back, so the plot shows and logs exactly what it did before.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "controls/instrument/iPlotDataFiles.h"

class TiPlotAxis;
class TiPlotChannelCustom;
class TiPlotComponent;

class TiPlotDataSnapshot {
  public:
    // Every channel of the plot, its axes and its own log.
    explicit TiPlotDataSnapshot(TiPlotComponent& plot);
    // One channel, and the axes of its plot when it has one.
    explicit TiPlotDataSnapshot(TiPlotChannelCustom& channel);
    ~TiPlotDataSnapshot();
    TiPlotDataSnapshot(const TiPlotDataSnapshot&) = delete;
    TiPlotDataSnapshot& operator=(const TiPlotDataSnapshot&) = delete;

    // Puts back what was kept; never raises, so it can run while an error is on its way out.
    void Restore() noexcept;

  private:
    struct Channel;
    struct Axis {
        TiPlotAxis* Object;
        double Min, Span;
        bool FirstAlignDone;
    };
    // A log file's length, to cut back what a failed apply wrote to it (-1: leave it).
    struct LogFile {
        std::string Name;
        int64_t Length = -1;
    };
    void KeepAxes(TiPlotComponent* plot);

    std::vector<std::unique_ptr<Channel>> channels_;
    std::vector<Axis> axes_;
    TiPlotComponent* plot_ = nullptr;
    bool restored_ = false;
    bool plotLogging_ = false;
    std::vector<std::pair<double, std::vector<TiFilePoint>>> plotLogBuffer_;
    int plotLogRows_ = 0;
    std::vector<uint8_t> plotLogFirstRows_;
    LogFile plotLogFile_;
};

// Runs apply with the data kept aside; should it raise, the data goes back as it was and the
// error goes on.
template <class Keep, class Apply>
void ApplyDataOrRestore(Keep& what, Apply apply) {
    TiPlotDataSnapshot before(what);
    try {
        apply();
    } catch (...) {
        before.Restore();
        throw;
    }
}

// Adds a point the way the channel's kind adds one: a strip chart through AddXY, AddXNull and
// AddXEmpty, so its X-order check and its start-time reset apply; other kinds through the
// common add with the point's status.
void AddPointAsKind(TiPlotChannelCustom& channel, const TiFilePoint& point);
// Raises as AddPointAsKind would for a point at x refused by the channel's X-order check.
void CheckOrderAsKind(const TiPlotChannelCustom& channel, double x);
