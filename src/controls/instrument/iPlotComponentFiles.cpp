// The plot's files: its translation table, its settings, its data and its data log.

#include <algorithm>
#include <cctype>

#include "controls/instrument/iPlotChannelCustom.h"
#include "controls/instrument/iPlotComponent.h"
#include "controls/instrument/iPlotConfigFile.h"
#include "controls/instrument/iPlotDataSnapshot.h"
#include "controls/instrument/iPlotFileText.h"
#include "controls/instrument/iPlotLogFile.h"
#include "controls/instrument/iPropText.h"
#include "controls/instrument/iTypes.h"
#include "platform/core/Files.h"

int64_t HeldBufferBytes(const TiPlotComponent& plot, const TiPlotChannelCustom* except) {
    int64_t held = 0;
    for (int i = 0; i < plot.ChannelCount(); ++i)
        if (plot.GetChannelCustom(i) != except) held += plot.GetChannelCustom(i)->MemoryUsed();
    return held;
}

namespace {

// What a channel's settings lines do to its store as ApplyChannelLines applies them, from the
// store and style it has.
struct TStorePlan {
    bool Remake = false;  // a style line changes the style: the store is made anew
    int Style = ipdsStandard;
    // The ring sizes the store takes, in order: with Remake, the ring the last style change
    // kept and then the ring lines after it; else every ring line.
    std::vector<int> Rings;
    // The most the store holds after any of the lines, as one at a time would leave it but at
    // the style the lines end with, where that is more than it holds now; 0 when no line asks
    // for more.
    int64_t PeakBytes = 0;
    int64_t FinalBytes = 0;  // what the store holds once the lines are applied
};

bool IsStyleLine(const TiPropertyLine& l) { return SameText(l.Name, "DataStyle"); }
bool IsRingLine(const TiPropertyLine& l) { return SameText(l.Name, "RingBufferSize"); }

TStorePlan PlanStore(const std::vector<TiPropertyLine>& lines, TiPlotRingShape shape, int style,
                     int64_t heldNow) {
    // The lines were checked against the channel's table: these convert.
    auto value = [](const TiPropertyLine& l) { return int(StrToInt(l.Value)); };
    TStorePlan plan;
    // As the setter: a style the store already has changes nothing. Only the last change
    // counts for the store; rings before it matter only through the ring it keeps.
    size_t lastChange = lines.size();
    int current = style;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (!IsStyleLine(lines[i])) continue;
        if (value(lines[i]) != current) lastChange = i;
        current = value(lines[i]);
    }
    plan.Remake = lastChange < lines.size();
    plan.Style = current;
    // The store's shape line by line; a ring off keeps its capacity, so what the store holds
    // after each line is its capacity.
    const int64_t point = PlotPointBytes(plan.Style);
    current = style;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (IsStyleLine(lines[i])) {
            const int next = value(lines[i]);
            if (next == current) continue;
            current = next;
            const int ring = shape.On ? shape.Capacity : 0;
            shape = {};
            StepRingShape(shape, ring);
            if (i == lastChange) plan.Rings.assign(1, ring);
        } else if (IsRingLine(lines[i])) {
            StepRingShape(shape, value(lines[i]));
            if (!plan.Remake || i > lastChange) plan.Rings.push_back(value(lines[i]));
        } else {
            continue;
        }
        const int64_t held = shape.Capacity * point;
        if (held > heldNow) plan.PeakBytes = std::max(plan.PeakBytes, held);
    }
    plan.FinalBytes = shape.Capacity * point;
    return plan;
}

}  // namespace

void ApplyChannelLines(TiPlotChannelCustom& channel, const std::vector<TiPropertyLine>& lines) {
    const TStorePlan plan = PlanStore(lines, channel.RingShape(), channel.DataStyle(), 0);
    if (plan.Remake)
        channel.RemakeStore(static_cast<TiPlotDataStyle>(plan.Style), plan.Rings);
    else
        channel.SetRingBufferSizes(plan.Rings);
    std::vector<TiPropertyLine> rest;
    for (const TiPropertyLine& l : lines)
        if (!IsStyleLine(l) && !IsRingLine(l)) rest.push_back(l);
    ApplyPropertyLines(PropObjectOf(&channel), rest);
}

std::string PlotConfigBufferFault(const TiPlotConfig& config) {
    // The file makes every channel anew: only what it gives them counts. Channels are made one
    // after another, each beside what those before it hold.
    int64_t before = 0, peak = 0;
    for (const auto& lines : config.Groups[ipckChannel]) {
        const TStorePlan plan = PlanStore(lines, {}, ipdsStandard, 0);
        peak = std::max(peak, before + plan.PeakBytes);
        before += plan.FinalBytes;
    }
    if (peak <= kMaxPlotBufferBytes) return {};
    return PlotBufferFault("the channels' ring buffers", peak);
}

std::string ChannelConfigBufferFault(const TiPlotChannelCustom& channel,
                                     const std::vector<TiPropertyLine>& lines) {
    // A file that never has the store hold more than it does now asks for nothing: a growing
    // store keeps what it holds.
    const TStorePlan plan =
        PlanStore(lines, channel.RingShape(), channel.DataStyle(), channel.MemoryUsed());
    if (plan.PeakBytes == 0) return {};
    TiPlotComponent* plot = channel.Owner();
    const int64_t total = plan.PeakBytes + (plot ? HeldBufferBytes(*plot, &channel) : 0);
    if (total <= kMaxPlotBufferBytes) return {};
    return PlotBufferFault("the channel's ring buffer with the plot's other channels", total);
}

// ---- the translation table ----

int TiPlotComponent::AddTranslation(const std::string& originalString,
                                    const std::string& replacementString) {
    TiPlotTranslationManager& table = master_->TranslationManager();
    TiPlotTranslationObject* pair = table.GetItem(table.Add());
    pair->SetOriginalString(originalString);
    pair->SetReplacementString(replacementString);
    return 0;
}

void TiPlotComponent::DeleteTranslation(int index) {
    master_->TranslationManager().Delete(index);
    InvalidateNow();
}

void TiPlotComponent::RemoveAllTranslations() {
    master_->TranslationManager().Clear();
    InvalidateNow();
}

std::string TiPlotComponent::GetTranslationOriginalString(int index) const {
    return master_->TranslationManager().GetItem(index)->OriginalString();
}

std::string TiPlotComponent::GetTranslationReplacementString(int index) const {
    return master_->TranslationManager().GetItem(index)->ReplacementString();
}

void TiPlotComponent::SaveTranslationsToFile(const std::string& fileName) const {
    master_->TranslationManager().SaveToFile(fileName);
}

void TiPlotComponent::LoadTranslationsFromFile(const std::string& fileName) {
    master_->TranslationManager().LoadFromFile(fileName);
}

// ---- settings of the files and the log ----

const TEnumNames& PlotDataFileColumnSeparatorNames() {
    static const TEnumNames names{{"ipdfcsTab", ipdfcsTab}, {"ipdfcsComma", ipdfcsComma}};
    return names;
}
const TEnumNames& PlotDataFileFormatNames() {
    static const TEnumNames names{{"ipdffText", ipdffText},
                                  {"ipdffCompactInterval", ipdffCompactInterval}};
    return names;
}

namespace {
// An open log keeps the layout it started with: its rows must match its header.
void RefuseWhileLogging(bool logging, const char* refusal) {
    if (logging) throw EiError(refusal);
}

// The plot's points as a data file's writer reads them: each as the channel holds it, with no
// copy of them all beside the channels.
class TPlotPoints : public TiDataFileSource {
  public:
    explicit TPlotPoints(const TiPlotComponent& plot) : plot_(plot) {}
    int ChannelCount() const override { return plot_.ChannelCount(); }
    int64_t PointCount(int channel) const override {
        return plot_.GetChannelCustom(channel)->Count();
    }
    TiFilePoint Point(int channel, int64_t index) const override {
        TiFilePoint p;
        bool empty = false, isNull = false;
        plot_.GetChannelCustom(channel)->GetXYEmptyNull(static_cast<int>(index), p.X, p.Y, empty,
                                                        isNull);
        p.Status = isNull ? ipdpsNull : empty ? ipdpsEmpty : ipdpsValid;
        return p;
    }

  private:
    const TiPlotComponent& plot_;
};

std::vector<std::string> ChannelTitles(const TiPlotComponent& plot) {
    std::vector<std::string> out;
    for (int c = 0; c < plot.ChannelCount(); ++c)
        out.push_back(plot.GetChannelCustom(c)->TitleText());
    return out;
}

// Whether every channel's X in row 0 of a Compact Interval log is channel 0's.
bool RowZeroSharesX(const std::string& fileName, size_t headerBytes, int64_t channels) {
    const size_t end = headerBytes + size_t(channels) * 8;
    const auto head = ReadFileHead(fileName, end);
    if (!head || head->size() < end)
        throw EiError(FileFault(fileName, 0, "cannot be opened to append to"));
    const uint8_t* row = head->data() + headerBytes;
    for (int64_t c = 1; c < channels; ++c)
        if (!std::equal(row, row + 4, row + 8 * c)) return false;
    return true;
}

// A Compact Interval log that a crash cut inside a row: the format has no row end, so rows
// appended after it would be read a row out of step. In the first two rows, which carry X, a
// row cut before its first single (the row's X) is whole goes: completed, it would give the
// log "no value" for an X, and the interval taken from it would put every later row out of
// reach. The next row written takes its place with its own X. Any other row is completed with
// the format's "no value", nothing before it changed; only the bytes of a single cut short go,
// as they never were a value. A channel's X missing from one of the first two rows is channel
// 0's, as a row of a one-dimensional array gives every channel, only where row 0 shows that
// every channel shares its X; a two-dimensional array steps each channel on from its own last
// X, and a borrowed X would put the channel's later rows at another interval. Else the torn row
// goes whole.
void MendTornCompactLog(const std::string& fileName, size_t headerBytes, int64_t length,
                        int64_t channels) {
    const int64_t body = length - int64_t(headerBytes);
    const int64_t firstRows = 2 * channels * 8;
    const int64_t rowBytes = body <= firstRows ? channels * 8 : channels * 4;
    const int64_t into = body <= firstRows ? body % rowBytes : (body - firstRows) % rowBytes;
    if (body <= 0 || into == 0) return;
    const int64_t cut = into % 4, whole = (into - cut) / 4;
    const bool carriesX = rowBytes == channels * 8;
    if (carriesX) {
        // Channel c's X is single 2c of the row; the torn row is row 1 when row 0 is whole.
        const bool everyX = whole > 2 * (channels - 1) ||
                            (body > rowBytes && RowZeroSharesX(fileName, headerBytes, channels));
        if (whole == 0 || !everyX) {
            CutFile(fileName, length - into);
            return;
        }
    }
    std::vector<uint8_t> x = CompactIntervalNoValues(1);
    if (carriesX) {
        const std::vector<uint8_t> row = ReadFileTail(fileName, length, size_t(into));
        x.assign(row.begin(), row.begin() + 4);
    }
    if (cut) CutFile(fileName, length - cut);
    std::vector<uint8_t> rest;
    for (int64_t i = whole; i < rowBytes / 4; ++i) {
        const bool isX = carriesX && i % 2 == 0;
        const std::vector<uint8_t> v = isX ? x : CompactIntervalNoValues(1);
        rest.insert(rest.end(), v.begin(), v.end());
    }
    AppendBytes(fileName, rest);
}

// Whether a log's first bytes are the header the plot would write, or as much of it as the
// file holds, whatever the letter case.
bool HeaderAgrees(const std::vector<uint8_t>& head, const std::vector<uint8_t>& header) {
    const size_t n = std::min(head.size(), header.size());
    return std::equal(head.begin(), head.begin() + std::ptrdiff_t(n), header.begin(),
                      [](uint8_t a, uint8_t b) { return std::tolower(a) == std::tolower(b); });
}
}  // namespace

void TiPlotComponent::SetDataFileColumnSeparator(TiPlotDataFileColumnSeparator v) {
    if (v == dataFileSeparator_) return;
    RefuseWhileLogging(loggingActive_,
                       "Data File Column Seperator can not be changed while logging active");
    dataFileSeparator_ = v;
}

void TiPlotComponent::SetDataFileFormat(TiPlotDataFileFormat v) {
    if (v == dataFileFormat_) return;
    RefuseWhileLogging(loggingActive_, "Data File Format can not be changed while logging active");
    dataFileFormat_ = v;
}

void TiPlotComponent::SetLogFileName(const std::string& v) {
    if (v == logFileName_) return;
    RefuseWhileLogging(loggingActive_, "Log File Name can not be changed while logging is active.");
    logFileName_ = v;
}

void TiPlotComponent::SetLogBufferSize(int v) {
    if (v < 0) throw EiError("Log Buffer Size can not be negative");
    logBufferSize_ = v;
}

// ---- the settings file ----

std::vector<uint8_t> TiPlotComponent::PlotConfigBytes() {
    std::vector<std::string> lines{"File Type = Plot Config"};
    TiPlotObjectOwnedManager* managers[ipckKindCount] = {};
    PlotConfigManagers(managers);
    for (int k = 0; k < ipckKindCount; ++k)
        lines.push_back(std::string(PlotConfigKindWord(k)) +
                        "Count = " + std::to_string(managers[k] ? managers[k]->Count() : 0));
    lines.push_back("DataViewZHorz = " + std::to_string(DataViewZHorz()));
    lines.push_back("DataViewZVert = " + std::to_string(DataViewZVert()));
    TStringList list;
    for (int k = 0; k < ipckKindCount; ++k) {
        if (!managers[k]) continue;
        for (int i = 0; i < managers[k]->Count(); ++i)
            WritePropertiesToList(managers[k]->Items(i), PlotConfigKindWord(k) + std::to_string(i),
                                  list, nullptr, differentialPropertySave_);
    }
    TStringList skip;
    FillPropertySkipList(skip, OptionSaveAllProperties());
    WritePropertiesToList(this, "", list, &skip, false);
    for (const std::string& l : LinesOf(list)) lines.push_back(l);
    return JoinTextLines(lines);
}

void TiPlotComponent::PlotConfigManagers(TiPlotObjectOwnedManager** managers) {
    managers[ipckChannel] = &master_->ChannelManager();
    managers[ipckXAxis] = &master_->XAxisManager();
    managers[ipckYAxis] = &master_->YAxisManager();
    managers[ipckToolBar] = &master_->ToolBarManager();
    managers[ipckLegend] = &master_->LegendManager();
    managers[ipckLabel] = &master_->LabelManager();
    managers[ipckDataView] = &master_->DataViewManager();
    managers[ipckDataCursor] = &master_->DataCursorManager();
    managers[ipckTable] = &master_->TableManager();
    managers[ipckLimit] = &master_->LimitManager();
}

std::string TiPlotComponent::ParsePlotConfigFile(std::span<const uint8_t> bytes,
                                                 TiPlotConfig& config) {
    TiPlotObjectOwnedManager* managers[ipckKindCount] = {};
    PlotConfigManagers(managers);
    TiPlotConfigSchema schema;
    std::vector<std::unique_ptr<TiPlotObject>> samples;
    for (int k = 0; k < ipckKindCount; ++k) {
        if (!managers[k]) continue;
        samples.push_back(master_->CreateObject(*managers[k]));
        if (samples.back()) schema.Kinds[k] = &samples.back()->ClassInfo();
    }
    schema.Own = &ClassInfo();
    return ParsePlotConfig(bytes, schema, config);
}

void TiPlotComponent::ApplyPlotConfig(const TiPlotConfig& config) {
    TiPlotObjectOwnedManager* managers[ipckKindCount] = {};
    PlotConfigManagers(managers);
    // Everything but the toolbars and the title label is rebuilt.
    for (int k : {ipckLegend, ipckTable, ipckLimit, ipckXAxis, ipckYAxis, ipckDataView, ipckChannel,
                  ipckDataCursor})
        while (managers[k]->Count() > 0) managers[k]->Delete(managers[k]->Count() - 1);
    RemoveAllAnnotations();
    while (LabelCount() > 1) DeleteLabel(LabelCount() - 1);
    if (config.ZHorz) SetDataViewZHorz(*config.ZHorz);
    if (config.ZVert) SetDataViewZVert(*config.ZVert);
    for (int k = 0; k < ipckKindCount; ++k) {
        TiPlotObjectOwnedManager* m = managers[k];
        if (!m) continue;
        const int count = config.Counts[k];
        if (k == ipckToolBar || k == ipckLabel) {
            // Each toolbar and the title keep their object; the file says how many there are.
            while (m->Count() > count && (k == ipckToolBar || m->Count() > 1))
                m->Delete(m->Count() - 1);
        }
        for (int i = 0; i < count; ++i) {
            if (i >= m->Count()) {
                master_->InsertObject(*m, master_->CreateObject(*m));
                if (k == ipckChannel) GetChannelCustom(i)->SetColor(clRed);
            }
            const auto& lines = config.Groups[k][static_cast<size_t>(i)];
            if (k == ipckChannel)
                ApplyChannelLines(*GetChannelCustom(i), lines);
            else
                ApplyPropertyLines(PropObjectOf(m->Items(i)), lines);
        }
    }
    ApplyPropertyLines(PropObjectOf(this), config.Own);
}

void TiPlotComponent::SavePropertiesToFile(const std::string& fileName) {
    SaveFileBytes(fileName, PlotConfigBytes(), "Error Saving Properties - ");
    lastPropertiesFileName_ = fileName;
    if (OnAfterSaveProperties) OnAfterSaveProperties(this);
}

void TiPlotComponent::LoadPropertiesFromFile(const std::string& fileName) {
    if (OnBeforeLoadProperties) OnBeforeLoadProperties(this);
    try {
        LoadPropertiesFromBytes(ReadFileBytes(fileName, kMaxSettingsFileBytes), fileName);
    } catch (const std::exception& e) {
        throw EiError(std::string("Error Loading Properties - ") + e.what());
    }
    lastPropertiesFileName_ = fileName;
    if (OnAfterLoadProperties) OnAfterLoadProperties(this);
}

void TiPlotComponent::LoadPropertiesFromBytes(std::span<const uint8_t> bytes,
                                              const std::string& fileName) {
    {
        TiPlotConfig config;
        std::string fault = ParsePlotConfigFile(bytes, config);
        if (fault.empty()) fault = PlotConfigBufferFault(config);
        if (!fault.empty()) throw EiError(fileName + ": " + fault);
        TLoadedArea area(PropObjectOf(this));
        for (const TiPropertyLine& l : config.Own) area.Note(l.Name, l.Value);
        try {
            area.Check();
        } catch (const std::exception& e) {
            throw EiError(fileName + ": " + e.what());
        }
        // What the plot is now, to go back to should a setter still refuse a checked value.
        TiPlotConfig before;
        const std::vector<uint8_t> snapshot = PlotConfigBytes();
        ParsePlotConfigFile(snapshot, before);
        TiPlotLayoutManager& layout = master_->LayoutManager();
        const bool layoutWas = layout.Enabled(), updateWas = UpdateActive();
        layout.SetEnabled(false);
        BeginUpdate();
        try {
            ApplyOrRestore([this](const TiPlotConfig& c) { ApplyPlotConfig(c); }, config, before);
        } catch (const std::exception& e) {
            layout.SetEnabled(layoutWas);
            if (!updateWas) EndUpdate();
            throw EiError(fileName + ": " + e.what());
        }
        layout.SetEnabled(layoutWas);
        if (!updateWas) EndUpdate();
    }
}

// ---- the data file ----

void TiPlotComponent::SaveDataToFile(const std::string& fileName) {
    try {
        // Written a piece at a time: a wide plot's table is many times longer than its points.
        const TPlotPoints points(*this);
        if (dataFileFormat_ == ipdffCompactInterval) {
            SaveFileInPieces(fileName, [&](const TFilePieceSink& out) {
                // Raised before the save ends, a refusal leaves the old file as it was.
                const std::string fault = WriteCompactIntervalFile(points, out);
                if (!fault.empty()) throw EiError(FileFault(fileName, 0, fault));
            });
        } else {
            SaveFileInPieces(fileName, [&](const TFilePieceSink& out) {
                WriteTextDataFile(ChannelTitles(*this), points, DataFileSeparatorChar(), out);
            });
        }
    } catch (const std::exception& e) {
        throw EiError(std::string("Error Saving Data - ") + e.what());
    }
    lastDataFileName_ = fileName;
    if (OnAfterSaveData) OnAfterSaveData(this);
}

void TiPlotComponent::LoadDataFromFile(const std::string& fileName) {
    try {
        // Read a piece at a time: a day's log is longer than what its points take. How long the
        // file may be follows from its header and the plot: a wide plot writes every channel's
        // columns on every row, however few of its channels hold points there, but a file's
        // channels past this plot's are passed over and buy it no time. A file too long for
        // them is refused here, from its length, before a row is read.
        const size_t channels = static_cast<size_t>(ChannelCount());
        TByteInput in(fileName, kMaxAnyDataFileBytes);
        in.Limit(DataFileByteLimit(in, channels));
        const TiDataFileContents file = IsCompactIntervalFile(in)
                                            ? ParseCompactIntervalFile(in, kMaxFilePoints, channels)
                                            : ParseTextDataFile(in, kMaxFilePoints, channels);
        if (file.Error.empty()) {
            // Points for a ring land in the buffer it already has; a growing store grows.
            int64_t total = HeldBufferBytes(*this);
            for (size_t c = 0; c < file.Channels.size() && int(c) < ChannelCount(); ++c) {
                const TiPlotChannelCustom* ch = GetChannelCustom(static_cast<int>(c));
                if (ch->RingBufferSize() == 0)
                    total += int64_t(file.Channels[c].size()) * PlotPointBytes(ch->DataStyle());
            }
            if (total > kMaxPlotBufferBytes)
                throw EiError(FileFault(fileName, 0,
                                        PlotBufferFault("its points with the plot's own", total)));
        }
        if (!file.Error.empty()) {
            if (file.Offset >= 0)
                throw EiError(fileName + ": byte " + std::to_string(file.Offset) + ": " +
                              file.Error);
            throw EiError(FileFault(fileName, file.Line, file.Error));
        }
        // One repaint for the whole file, and none of it when a point is refused.
        const bool updateWas = UpdateActive();
        BeginUpdate();
        try {
            ApplyDataOrRestore(*this, [&] {
                for (size_t c = 0; c < file.Channels.size(); ++c) {
                    TiPlotChannelCustom* ch = GetChannelCustom(static_cast<int>(c));
                    ch->ReservePoints(int64_t(file.Channels[c].size()));
                    for (const TiFilePoint& p : file.Channels[c]) AddPointAsKind(*ch, p);
                }
            });
        } catch (...) {
            if (!updateWas) EndUpdate();
            throw;
        }
        if (!updateWas) EndUpdate();
    } catch (const std::exception& e) {
        throw EiError(std::string("Error Loading Data - ") + e.what());
    }
    lastDataFileName_ = fileName;
    if (OnAfterLoadData) OnAfterLoadData(this);
}

// ---- the data log ----

std::vector<uint8_t> TiPlotComponent::LogHeaderBytes(char separator) const {
    if (dataFileFormat_ == ipdffCompactInterval) return CompactIntervalHeader(ChannelCount());
    const std::string line = SharedXLogHeader(ChannelTitles(*this), separator) + "\r\n";
    return {line.begin(), line.end()};
}

void TiPlotComponent::LogActivate(bool append) {
    if (TrimText(logFileName_).empty()) throw EiError("Log File Name not Defined");
    if (loggingActive_) throw EiError("Logging Already Active");
    if (dataFileFormat_ == ipdffCompactInterval && ChannelCount() < 1)
        throw EiError("A Compact Interval log needs at least one channel");
    char separator = DataFileSeparatorChar();
    std::vector<uint8_t> header = LogHeaderBytes(separator);
    logRowsWritten_ = 0;
    logFirstRows_.clear();
    if (append) {
        // Only the header is read: a log grows for as long as it runs, past any file the plot
        // reads whole, and its length alone counts its rows.
        const auto head = ReadFileHead(logFileName_, header.size());
        const int64_t length = FileLength(logFileName_);
        if (!head || length < 0)
            throw EiError(FileFault(logFileName_, 0, "cannot be opened to append to"));
        // A log goes on in the separator its header holds, whatever the plot's is now: the
        // reader splits every row at the header's.
        const char other = separator == '\t' ? ',' : '\t';
        if (!HeaderAgrees(*head, header) && HeaderAgrees(*head, LogHeaderBytes(other))) {
            separator = other;
            header = LogHeaderBytes(other);
        }
        // Rows of another layout would make the whole log unreadable.
        if (!HeaderAgrees(*head, header))
            throw EiError(FileFault(logFileName_, 1, "the log's header does not match this plot"));
        if (head->size() < header.size()) {
            // A crash came while the header was written, before any row: the log starts
            // afresh, as a new log does, with nothing in it to confirm the loss of.
            SaveFileBytes(logFileName_, header);
        } else if (dataFileFormat_ == ipdffCompactInterval) {
            // A log a crash cut off is made whole before a row is added to it.
            MendTornCompactLog(logFileName_, header.size(), length, ChannelCount());
        } else {
            MendTornTextLog(logFileName_, int64_t(header.size()), length, separator,
                            [&](std::span<const uint8_t> row) {
                                std::vector<uint8_t> log = header;
                                log.insert(log.end(), row.begin(), row.end());
                                return ParseTextDataFile(log, kMaxFilePoints,
                                                         size_t(ChannelCount()))
                                    .Error.empty();
                            });
        }
        if (dataFileFormat_ == ipdffCompactInterval) {
            // Rows 0 and 1 carry X; later rows only Y. Count the rows already there.
            const int64_t body = FileLength(logFileName_) - int64_t(header.size());
            const int64_t n = ChannelCount();
            const int64_t twoRows = 2 * n * 8;
            logRowsWritten_ =
                body <= twoRows ? int(body / (n * 8)) : int(2 + (body - twoRows) / (n * 4));
            const size_t first = size_t(std::min(logRowsWritten_, 2) * n * 8);
            const auto rows = ReadFileHead(logFileName_, header.size() + first);
            if (!rows || rows->size() < header.size() + first)
                throw EiError(FileFault(logFileName_, 0, "cannot be opened to append to"));
            logFirstRows_.assign(rows->begin() + std::ptrdiff_t(header.size()), rows->end());
        }
    } else {
        // A new log starts empty. The rows of the last one went to the file when it stopped;
        // a program that wants them kept answers no through OnConfirmLogOverwrite.
        if (FileLength(logFileName_) > 0 && OnConfirmLogOverwrite &&
            !OnConfirmLogOverwrite(this, logFileName_))
            throw EiError(FileFault(logFileName_, 0, "already holds a log; not emptied"));
        SaveFileBytes(logFileName_, header);
    }
    logBuffer_.clear();
    logChannels_ = static_cast<size_t>(ChannelCount());
    logSeparator_ = separator;
    loggingActive_ = true;
}

void TiPlotComponent::LogDeactivate() {
    if (!loggingActive_) throw EiError("Logging not Active");
    // Should the rows it holds not go to the file, the log stays on with them, to try again.
    FlushDataLog();
    loggingActive_ = false;
}

void TiPlotComponent::FlushDataLog() {
    std::vector<uint8_t> bytes;
    int rows = logRowsWritten_;
    for (const auto& [x, values] : logBuffer_) {
        // Every row holds every channel of the header and no more, whatever the array logged: the
        // Compact Interval format has no row end, so a short or long row would shift every value
        // after it. A channel added while logging has no column: its points reach the plot only.
        if (dataFileFormat_ == ipdffCompactInterval) {
            const std::vector<uint8_t> row = CompactIntervalRow(rows++, x, values, logChannels_);
            bytes.insert(bytes.end(), row.begin(), row.end());
        } else {
            const std::string line = SharedXLogRow(x, values, logSeparator_, logChannels_) + "\r\n";
            bytes.insert(bytes.end(), line.begin(), line.end());
        }
    }
    // The rows leave the buffer only once they are in the file.
    if (!bytes.empty()) AppendBytes(logFileName_, bytes);
    logBuffer_.clear();
    logRowsWritten_ = rows;
}

// ---- adding data ----

void TiPlotComponent::AddDataArray(double xValue, const TiDataArray& data) {
    const size_t dims = data.Counts.size();
    if ((dims != 1 && dims != 2) || data.LowBounds.size() != dims)
        throw EiError("Data Array must be 1 or 2 Dimensions");
    size_t total = 1;
    for (int n : data.Counts) {
        if (n < 0) throw EiError("Data Array dimension can not be negative");
        total *= static_cast<size_t>(n);
    }
    if (data.Values.size() != total) throw EiError("Data Array holds the wrong number of values");
    const int channels = data.Counts[0];
    // The channels are the first index, whatever its low bound: index k is channel k - low.
    if (channels > ChannelCount())
        throw EiError("Data Array has " + std::to_string(channels) + " channels; the plot has " +
                      std::to_string(ChannelCount()));
    const int samples = dims == 1 ? 1 : data.Counts[1];
    // A sample of the second form goes one step of xValue past the channel's last X.
    auto nextX = [&](const TiPlotChannelCustom* ch) {
        return dims == 1 ? xValue : ch->Count() ? ch->GetX(ch->Count() - 1) + xValue : 0;
    };
    // A strip chart refuses an X against its series' order. Every channel is asked before any
    // gets a point, so a refused array leaves no channel a sample ahead of the others; with
    // one step for every sample, the first sample's X decides.
    if (samples > 0)
        for (int c = 0; c < channels; ++c)
            CheckOrderAsKind(*GetChannelCustom(c), nextX(GetChannelCustom(c)));
    for (int s = 0; s < samples; ++s) {
        std::vector<TiFilePoint> row;
        for (int c = 0; c < channels; ++c) {
            const double v = data.Values[static_cast<size_t>(c * samples + s)];
            TiFilePoint p{nextX(GetChannelCustom(c)), v, ipdpsValid};
            if (dims == 1) {
                if (v > 1e-301 && v < 1e-300) p = {xValue, 0, ipdpsNull};
                if (v > 1e-302 && v < 1e-301) p = {xValue, 0, ipdpsEmpty};
            }
            row.push_back(p);
        }
        const double rowX = row.empty() ? xValue : row[0].X;
        const bool compactLog = loggingActive_ && dataFileFormat_ == ipdffCompactInterval;
        const int logRow = logRowsWritten_ + LogBufferCount();
        // The sample is refused whole, before any channel takes it, as the data file would be.
        if (compactLog) {
            const std::string fault =
                CompactIntervalRowFault(logRow, rowX, row, logChannels_, logFirstRows_);
            if (!fault.empty()) throw EiError(fault);
        }
        for (int c = 0; c < channels; ++c) AddPointAsKind(*GetChannelCustom(c), row[size_t(c)]);
        if (loggingActive_) logBuffer_.push_back({rowX, row});
        if (compactLog && logRow < 2) {
            const std::vector<uint8_t> bytes = CompactIntervalRow(logRow, rowX, row, logChannels_);
            logFirstRows_.insert(logFirstRows_.end(), bytes.begin(), bytes.end());
        }
    }
    if (loggingActive_ && LogBufferCount() >= logBufferSize_) FlushDataLog();
}

// ---- the annotation file ----

std::vector<uint8_t> TiPlotComponent::AnnotationBytes() {
    std::vector<std::string> lines{"AnnotationCount = " + std::to_string(AnnotationCount())};
    TStringList list;
    TiPlotObjectOwnedManager& m = master_->AnnotationManager();
    for (int i = 0; i < m.Count(); ++i)
        WritePropertiesToList(m.Items(i), "Annotation" + std::to_string(i), list, nullptr, true);
    for (const std::string& l : LinesOf(list)) lines.push_back(l);
    return JoinTextLines(lines);
}

void TiPlotComponent::SaveAnnotationsToFile(const std::string& fileName) {
    SaveFileBytes(fileName, AnnotationBytes(), "Error Saving Annotations - ");
}

void TiPlotComponent::ApplyAnnotations(const std::vector<std::vector<TiPropertyLine>>& groups) {
    RemoveAllAnnotations();
    for (const auto& lines : groups) {
        const int index = AddAnnotation();
        ApplyPropertyLines(PropObjectOf(master_->AnnotationManager().Items(index)), lines);
    }
}

void TiPlotComponent::LoadAnnotationsFromBytes(std::span<const uint8_t> bytes,
                                               const std::string& fileName) {
    std::unique_ptr<TiPlotObject> sample = master_->CreateObject(master_->AnnotationManager());
    std::vector<std::vector<TiPropertyLine>> groups, before;
    const std::string fault = ParseAnnotationFile(bytes, sample->ClassInfo(), groups);
    if (!fault.empty()) throw EiError(fileName + ": " + fault);
    ParseAnnotationFile(AnnotationBytes(), sample->ClassInfo(), before);
    const bool updateWas = UpdateActive();
    BeginUpdate();
    try {
        ApplyOrRestore([this](const auto& g) { ApplyAnnotations(g); }, groups, before);
    } catch (const std::exception& e) {
        if (!updateWas) EndUpdate();
        throw EiError(fileName + ": " + e.what());
    }
    if (!updateWas) EndUpdate();
}

void TiPlotComponent::LoadAnnotationsFromFile(const std::string& fileName) {
    try {
        LoadAnnotationsFromBytes(ReadFileBytes(fileName, kMaxSettingsFileBytes), fileName);
    } catch (const std::exception& e) {
        throw EiError(std::string("Error Loading Annotations - ") + e.what());
    }
}
