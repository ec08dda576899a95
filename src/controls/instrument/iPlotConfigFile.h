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

// The annotation file: "AnnotationCount = n" (0 to kMaxPlotConfigObjects) and lines
// "Annotation<i>.<property>" below that count, checked against the annotation's table; the
// lines per annotation, or the fault.
std::string ParseAnnotationFile(std::span<const uint8_t> bytes, const TClassInfo& annotation,
                                std::vector<std::vector<TiPropertyLine>>& groups);
