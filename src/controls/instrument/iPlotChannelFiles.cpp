// A channel's own files: its settings, its points and its log.

#include "controls/instrument/iPlotChannelCustom.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotConfigFile.h"
#include "controls/instrument/iPlotDataSnapshot.h"
#include "controls/instrument/iPlotFileText.h"
#include "controls/instrument/iPlotLogFile.h"
#include "controls/instrument/iPlotPropertyFiles.h"
#include "controls/instrument/iTypes.h"
#include "platform/core/Files.h"

namespace {

constexpr char kChannelFileType[] = "Plot Channel Config";

char SeparatorOf(const TiPlotComponent* plot) {
    return plot ? plot->DataFileSeparatorChar() : '\t';
}

}  // namespace

std::vector<uint8_t> TiPlotChannelCustom::PropertiesBytes() {
    TStringList skip;
    skip.Add("Channel.Name");
    TStringList lines;
    lines.Add(std::string("File Type = ") + kChannelFileType);
    WritePropertiesToList(this, "Channel", lines, &skip,
                          Owner() && Owner()->DifferentialPropertySave());
    return JoinTextLines(LinesOf(lines));
}

void TiPlotChannelCustom::SavePropertiesToFile(const std::string& fileName) {
    SaveFileBytes(fileName, PropertiesBytes(), "Error Saving Properties - ");
}

void TiPlotChannelCustom::LoadPropertiesFromBytes(std::span<const uint8_t> bytes,
                                                  const std::string& fileName) {
    std::vector<TiPropertyLine> staged;
    std::string fault = ParseChannelConfig(bytes, ClassInfo(), staged);
    if (fault.empty()) fault = ChannelConfigBufferFault(*this, staged);
    if (!fault.empty()) throw EiError(fileName + ": " + fault);
    TStringList skip;
    skip.Add("Name");
    const TPropObject self = PropObjectOf(this);
    const std::vector<TiPropertyLine> before = PropertySnapshot(self, &skip);
    try {
        ApplyOrRestore([&](const auto& lines) { ApplyChannelLines(*this, lines); }, staged, before);
    } catch (const std::exception& e) {
        throw EiError(FileFault(fileName, 0, e.what()));
    }
}

void TiPlotChannelCustom::LoadPropertiesFromFile(const std::string& fileName) {
    try {
        LoadPropertiesFromBytes(ReadFileBytes(fileName, kMaxSettingsFileBytes), fileName);
    } catch (const std::exception& e) {
        throw EiError(std::string("Error Loading Properties - ") + e.what());
    }
}

void TiPlotChannelCustom::SaveDataToFile(const std::string& fileName) {
    TiFileChannel points;
    points.reserve(static_cast<size_t>(Count()));
    for (int i = 0; i < Count(); ++i) {
        TiFilePoint p;
        bool empty = false, isNull = false;
        GetXYEmptyNull(i, p.X, p.Y, empty, isNull);
        p.Status = isNull ? ipdpsNull : empty ? ipdpsEmpty : ipdpsValid;
        points.push_back(p);
    }
    SaveFileBytes(fileName, BuildChannelDataFile(points, SeparatorOf(Owner())));
}

void TiPlotChannelCustom::LoadDataFromFile(const std::string& fileName, bool clearPreviousData) {
    TByteInput in(fileName, kMaxDataFileBytes);
    const TiDataFileContents file = ParseChannelDataFile(in);
    if (!file.Error.empty()) throw EiError(FileFault(fileName, file.Line, file.Error));
    if (RingBufferSize() == 0) {
        // The points this channel holds go first when the file replaces them.
        const int64_t kept = clearPreviousData ? 0 : MemoryUsed();
        const int64_t total = kept + (Owner() ? HeldBufferBytes(*Owner(), this) : 0) +
                              int64_t(file.Channels[0].size()) * PlotPointBytes(DataStyle());
        if (total > kMaxPlotBufferBytes)
            throw EiError(
                FileFault(fileName, 0, PlotBufferFault("its points with the plot's own", total)));
    }
    // The old points, the log and the scales come back when a point is refused part-way.
    ApplyDataOrRestore(*this, [&] {
        if (loggingActive_) LogDeactivate();
        if (clearPreviousData) Clear();
        ReservePoints(int64_t(file.Channels[0].size()));
        for (const TiFilePoint& p : file.Channels[0]) AddStatusPoint(p.X, p.Y, p.Status);
    });
}

void TiPlotChannelCustom::LogActivate(bool append) {
    if (TrimText(logFileName_).empty()) throw EiError("Log File Name not Defined");
    if (loggingActive_) throw EiError("Logging Already Active");
    // Rows of the other separator would not load: the loader reads a file in its first row's.
    char separator = SeparatorOf(Owner());
    if (append) {
        const int64_t length = FileLength(logFileName_);
        if (!FileExists(logFileName_) || length < 0)
            throw EiError(FileFault(logFileName_, 0, "cannot be opened to append to"));
        // A log a crash cut off is made whole before a point is added to it; a file that does
        // not start and end as a channel log is refused as it is. The log goes on in the
        // separator it holds, whatever the plot's is now.
        separator = MendTornChannelLog(logFileName_, length).value_or(separator);
    } else {
        // As the plot's own log: emptied unless the program answers no.
        TiPlotComponent* plot = Owner();
        if (FileLength(logFileName_) > 0 && plot && plot->OnConfirmLogOverwrite &&
            !plot->OnConfirmLogOverwrite(this, logFileName_))
            throw EiError(FileFault(logFileName_, 0, "already holds a log; not emptied"));
        SaveFileBytes(logFileName_, {});
    }
    logBuffer_.clear();
    logSeparator_ = separator;
    loggingActive_ = true;
}

void TiPlotChannelCustom::LogDeactivate() {
    if (!loggingActive_) throw EiError("Logging not Active");
    // Should the points it holds not go to the file, the log stays on with them, to try again.
    if (!logBuffer_.empty()) FlushLogBuffer();
    loggingActive_ = false;
}

void TiPlotChannelCustom::FlushLogBuffer() {
    std::string text;
    for (const TiFilePoint& p : logBuffer_)
        if (p.Status != ipdpsEmpty) text += ChannelDataLine(p, logSeparator_) + "\r\n";
    // The points leave the buffer only once they are in the file.
    AppendBytes(logFileName_, {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    logBuffer_.clear();
}
