/*
 * Keeps aside, and can put back, what a load may change in a whole plot or in one channel.
 * Constructing copies each channel's store, its running statistics, start and stop indices, log
 * buffer and flag, the length its log file has now, and a strip chart's start time. It also keeps
 * every axis's min, span and first-align flag, and for a plot, the plot's own log state. Restore
 * runs once: it hands each copy back to its channel, cuts each log file back to its kept length
 * and resets the axes. An error from one channel or axis does not stop the rest. AddPointAsKind
 * and CheckOrderAsKind pick the strip chart path by a dynamic cast.
 */
#include "controls/instrument/iPlotDataSnapshot.h"

#include <filesystem>

#include "controls/instrument/iPlotAxis.h"
#include "controls/instrument/iPlotChannel.h"
#include "controls/instrument/iPlotChannelCustom.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iTypes.h"
#include "platform/core/Files.h"

namespace {

// Null unless the store's dynamic type is T or derives from T, so CopyStore can try one kind after
// another; a match is copied by T's copy constructor.
template <class T>
std::unique_ptr<TiPlotDataCustomList> CopyIf(const TiPlotDataCustomList& store) {
    const auto* s = dynamic_cast<const T*>(&store);
    return s ? std::make_unique<T>(*s) : nullptr;
}

// A whole copy of the store, its layout, ring and interval included.
std::unique_ptr<TiPlotDataCustomList> CopyStore(const TiPlotDataCustomList& store) {
    // The first kind whose cast succeeds makes the copy; a store of a kind not listed finds none
    // and is refused below.
    std::unique_ptr<TiPlotDataCustomList> copy = CopyIf<TiPlotDataFullList>(store);
    if (!copy) copy = CopyIf<TiPlotDataCompactIntervalList>(store);
    if (!copy) copy = CopyIf<TiPlotDataCompactList>(store);
    if (!copy) copy = CopyIf<TiPlotDataNullList>(store);
    // Without a copy nothing could go back: refuse the load before it touches anything.
    if (!copy) throw EiError("The channel's points can not be kept aside");
    return copy;
}

// Only a log being written can grow while points are added; -1 tells CutBack to leave the file
// alone, so an inactive log's file is never resized.
int64_t LengthWhileLogging(bool logging, const std::string& fileName) {
    return logging ? FileLength(fileName) : -1;
}

// Cuts off what was appended to a log after its length was taken.
void CutBack(const std::string& fileName, int64_t length) {
    // For example, a log kept at 1000 bytes that now holds 1350 is resized back to 1000. The
    // error_code overload keeps a failed resize from raising inside the noexcept Restore; the file
    // then keeps its extra bytes.
    if (length < 0 || FileLength(fileName) <= length) return;
    std::error_code ignored;
    std::filesystem::resize_file(fileName, static_cast<std::uintmax_t>(length), ignored);
}

}  // namespace

// Each field mirrors a member of the channel: taken in the constructor, written back by Restore.
struct TiPlotDataSnapshot::Channel {
    TiPlotChannelCustom* Object;
    std::unique_ptr<TiPlotDataCustomList> Store;
    int RunningCount;
    double RunningXMin, RunningXMax, RunningXMean, RunningYMin, RunningYMax, RunningYMean;
    long double RunningXTotal, RunningYTotal;
    int StartIndex, StopIndex;
    bool Logging;
    std::vector<TiFilePoint> LogBuffer;
    LogFile Log;
    bool StripChart = false;
    double ElapsedStartTime = 0;

    // CopyStore may raise here, before apply has run, so a store that cannot be copied fails the
    // load with nothing changed. The log file's length is taken now, before any point is appended.
    explicit Channel(TiPlotChannelCustom& c)
        : Object(&c),
          Store(CopyStore(*c.data_)),
          RunningCount(c.runningCount_),
          RunningXMin(c.runningXMin_),
          RunningXMax(c.runningXMax_),
          RunningXMean(c.runningXMean_),
          RunningYMin(c.runningYMin_),
          RunningYMax(c.runningYMax_),
          RunningYMean(c.runningYMean_),
          RunningXTotal(c.runningXTotal_),
          RunningYTotal(c.runningYTotal_),
          StartIndex(c.startIndex_),
          StopIndex(c.stopIndex_),
          Logging(c.loggingActive_),
          LogBuffer(c.logBuffer_),
          Log{c.logFileName_, LengthWhileLogging(c.loggingActive_, c.logFileName_)} {
        // Only strip charts have an elapsed start time; for other kinds StripChart stays false and
        // Restore skips it.
        if (auto* strip = dynamic_cast<TiPlotChannel*>(&c)) {
            StripChart = true;
            ElapsedStartTime = strip->ElapsedStartTime();
        }
    }

    // Moves Store and LogBuffer out, so it can run only once; the snapshot's restored_ flag
    // ensures that.
    void Restore() {
        TiPlotChannelCustom& c = *Object;
        // A drag holds an index into the points that are going away.
        c.CancelDrag();
        c.data_ = std::move(Store);
        c.runningCount_ = RunningCount;
        c.runningXMin_ = RunningXMin;
        c.runningXMax_ = RunningXMax;
        c.runningXMean_ = RunningXMean;
        c.runningYMin_ = RunningYMin;
        c.runningYMax_ = RunningYMax;
        c.runningYMean_ = RunningYMean;
        c.runningXTotal_ = RunningXTotal;
        c.runningYTotal_ = RunningYTotal;
        c.startIndex_ = StartIndex;
        c.stopIndex_ = StopIndex;
        c.loggingActive_ = Logging;
        c.logBuffer_ = std::move(LogBuffer);
        CutBack(Log.Name, Log.Length);
        if (StripChart) static_cast<TiPlotChannel&>(c).SetElapsedStartTime(ElapsedStartTime);
        // Called last, once every field and the log file are back as kept.
        c.DoChange();
    }
};

// Channels are kept in index order; the plot's log length is taken after every channel's.
TiPlotDataSnapshot::TiPlotDataSnapshot(TiPlotComponent& plot) : plot_(&plot) {
    for (int i = 0; i < plot.ChannelCount(); ++i)
        channels_.push_back(std::make_unique<Channel>(*plot.GetChannelCustom(i)));
    KeepAxes(&plot);
    plotLogging_ = plot.loggingActive_;
    plotLogBuffer_ = plot.logBuffer_;
    plotLogRows_ = plot.logRowsWritten_;
    plotLogFirstRows_ = plot.logFirstRows_;
    plotLogFile_ = {plot.logFileName_, LengthWhileLogging(plot.loggingActive_, plot.logFileName_)};
}

// plot_ stays null, so Restore leaves the plot's own log untouched; an owner of null gives no
// axes.
TiPlotDataSnapshot::TiPlotDataSnapshot(TiPlotChannelCustom& channel) {
    channels_.push_back(std::make_unique<Channel>(channel));
    KeepAxes(channel.Owner());
}

TiPlotDataSnapshot::~TiPlotDataSnapshot() = default;

void TiPlotDataSnapshot::KeepAxes(TiPlotComponent* plot) {
    if (!plot) return;
    // true is the X axes, false the Y axes.
    for (bool x : {true, false})
        for (TiPlotAxis* a : plot->Axes(x))
            axes_.push_back({a, a->min_, a->span_, a->firstAlignDone_});
}

void TiPlotDataSnapshot::Restore() noexcept {
    // The stores went back to their channels the first time.
    if (restored_) return;
    restored_ = true;
    // Each channel gets its own try, so one that raises does not keep the others from going back.
    for (auto& c : channels_) {
        try {
            c->Restore();
        } catch (...) {
        }
    }
    for (const Axis& a : axes_) {
        try {
            a.Object->SetMinSpan(a.Min, a.Span);
        } catch (...) {
        }
        // Set even when SetMinSpan raised.
        a.Object->firstAlignDone_ = a.FirstAlignDone;
    }
    // A snapshot of one channel has no plot log to put back.
    if (!plot_) return;
    plot_->loggingActive_ = plotLogging_;
    plot_->logBuffer_ = std::move(plotLogBuffer_);
    plot_->logRowsWritten_ = plotLogRows_;
    plot_->logFirstRows_ = std::move(plotLogFirstRows_);
    CutBack(plotLogFile_.Name, plotLogFile_.Length);
}

void AddPointAsKind(TiPlotChannelCustom& channel, const TiFilePoint& point) {
    if (auto* strip = dynamic_cast<TiPlotChannel*>(&channel)) {
        if (point.Status == ipdpsNull)
            strip->AddXNull(point.X);
        else if (point.Status == ipdpsEmpty)
            strip->AddXEmpty(point.X);
        else
            strip->AddXY(point.X, point.Y);
        return;
    }
    channel.AddStatusPoint(point.X, point.Y, point.Status);
}

// Other kinds have no X-order check, so nothing raises for them.
void CheckOrderAsKind(const TiPlotChannelCustom& channel, double x) {
    if (const auto* strip = dynamic_cast<const TiPlotChannel*>(&channel)) strip->CheckOrder(x);
}
