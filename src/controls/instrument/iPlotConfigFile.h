#pragma once
// The plot's settings file ("Plot Config") as a staging model: the object counts, the lines of
// each object grouped by their "<Kind><index>." prefix in whatever order the file has them, and
// the plot's own lines. Parsing checks every count, every group against its count and every
// value against the property table of its kind before the plot is touched.

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "controls/instrument/iPlotPropertyFiles.h"

// Kinds in file order.
enum TiPlotConfigKind {
    ipckChannel,
    ipckXAxis,
    ipckYAxis,
    ipckToolBar,
    ipckLegend,
    ipckTable,
    ipckLabel,
    ipckDataView,
    ipckDataCursor,
    ipckLimit,
    ipckKindCount
};
const char* PlotConfigKindWord(int kind);
// The most objects of one kind a file may hold.
constexpr int kMaxPlotConfigObjects = 1000;

struct TiPlotConfig {
    std::array<int, ipckKindCount> Counts{};
    std::optional<int> ZHorz, ZVert;
    // Lines per kind and index, the prefix taken off.
    std::array<std::vector<std::vector<TiPropertyLine>>, ipckKindCount> Groups;
    std::vector<TiPropertyLine> Own;
};

struct TiPlotConfigSchema {
    // nullptr for a kind this plot has no objects of: its count must be 0.
    std::array<const TClassInfo*, ipckKindCount> Kinds{};
    const TClassInfo* Own = nullptr;
};

// Empty when the file is valid, else the fault with "line <n>: " in front when it has a line.
std::string ParsePlotConfig(std::span<const uint8_t> bytes, const TiPlotConfigSchema& schema,
                            TiPlotConfig& out);

class TiPlotComponent;
class TiPlotChannelCustom;
// What the plot's channels take for their points now, but for one of them.
int64_t HeldBufferBytes(const TiPlotComponent& plot, const TiPlotChannelCustom* except = nullptr);
// Empty when the ring buffers a settings file gives the plot's channels fit the plot's buffer
// budget (kMaxPlotBufferBytes), else the fault naming it.
std::string PlotConfigBufferFault(const TiPlotConfig& config);
// The same for a channel's own settings file, beside what the plot's other channels hold.
std::string ChannelConfigBufferFault(const TiPlotChannelCustom& channel,
                                     const std::vector<TiPropertyLine>& lines);
// Applies a channel's settings lines (checked first) as one at a time would leave it, but for
// what its store costs on the way: before the other lines, the store is made anew once, in the
// style the lines end with, when they change it, and it takes the ring lines after that change
// (all of them when there is none) as one run, resized once. A style a later line leaves never
// holds a ring, and a ring given before its style costs what it costs after it. The budgets
// above weigh every ring line at that style, by the capacity the store would hold after it: a
// smaller ring gives its memory back, a ring turned off keeps its capacity.
void ApplyChannelLines(TiPlotChannelCustom& channel, const std::vector<TiPropertyLine>& lines);

// The annotation file: "AnnotationCount = n" (0 to kMaxPlotConfigObjects) and lines
// "Annotation<i>.<property>" below that count, checked against the annotation's table; the
// lines per annotation, or the fault.
std::string ParseAnnotationFile(std::span<const uint8_t> bytes, const TClassInfo& annotation,
                                std::vector<std::vector<TiPropertyLine>>& groups);
