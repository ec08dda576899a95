/*
 * Turns the bytes of a plot settings file into a TiPlotConfig, and an annotation file into lines
 * grouped per annotation, returning a fault string or an empty one. ParsePlotConfig makes two
 * passes. The first takes the "<Kind>Count" and DataView Z lines, so a count may come after the
 * lines it limits. The second sends each remaining line either to the group named by its numbered
 * prefix or to the plot's own list, checking each value against the matching schema table. The
 * output is reset at the start, so after a fault it holds whatever had been staged so far.
 */
#include "controls/instrument/iPlotConfigFile.h"

#include <cctype>

#include "platform/core/Excerpt.h"
#include "platform/ui/Classes.h"

namespace {
// Indexed by TiPlotConfigKind, so the order must match the enum; a kind's word is both its line
// prefix and the stem of its "<word>Count" key.
constexpr const char* kWords[ipckKindCount] = {"Channel",    "XAxis", "YAxis", "ToolBar",
                                               "Legend",     "Table", "Label", "DataView",
                                               "DataCursor", "Limit"};

// Puts "line <n>: " in front of a fault; faults that belong to no single line skip it.
std::string At(int line, const std::string& what) {
    return "line " + std::to_string(line) + ": " + what;
}

// "Channel12.Color" gives "Channel", 12 and "Color"; false without a numbered prefix.
bool SplitNumbered(const std::string& key, std::string& word, int& index, std::string& rest) {
    const size_t dot = key.find('.');
    if (dot == std::string::npos) return false;
    const std::string head = key.substr(0, dot);
    size_t digits = head.size();
    while (digits > 0 && std::isdigit(static_cast<unsigned char>(head[digits - 1]))) --digits;
    // No digits, or more than four, is not a numbered prefix, so "Channel12345.Color" returns
    // false and is treated as an unprefixed line.
    if (digits == head.size() || head.size() - digits > 4) return false;
    word = head.substr(0, digits);
    index = std::stoi(head.substr(digits));
    rest = key.substr(dot + 1);
    return true;
}

// The same for the plot's kinds; false for a line of the plot itself.
bool SplitPrefix(const std::string& key, int& kind, int& index, std::string& rest) {
    std::string word;
    if (!SplitNumbered(key, word, index, rest)) return false;
    // The word is compared without regard to case; a numbered word that is not a kind, such as
    // "Foo3.X", returns false.
    for (int k = 0; k < ipckKindCount; ++k) {
        if (SameText(word, kWords[k])) {
            kind = k;
            return true;
        }
    }
    return false;
}
}  // namespace

// No bounds check: kind must be in 0 to ipckKindCount - 1.
const char* PlotConfigKindWord(int kind) { return kWords[kind]; }

std::string ParsePlotConfig(std::span<const uint8_t> bytes, const TiPlotConfigSchema& schema,
                            TiPlotConfig& out) {
    out = TiPlotConfig{};
    const TiPropertyFileContents file = ParsePropertyFile(bytes);
    if (!file.Error.empty()) return At(file.ErrorLine, file.Error);
    if (!SameText(file.FileType, "Plot Config")) return "Incompatible Plot Configuration File Type";
    // The lines left after the header, pointed at: a long file is held once, not twice.
    std::vector<const TiPropertyLine*> rest;
    // Marks each kind whose count has been seen, so a second count line is a fault even when it
    // repeats the same value.
    std::array<bool, ipckKindCount> counted{};
    for (const TiPropertyLine& l : file.Lines) {
        bool header = false;
        for (int k = 0; k < ipckKindCount; ++k) {
            if (!SameText(l.Name, std::string(kWords[k]) + "Count")) continue;
            header = true;
            // An unparsable value leaves v at -1, so it fails the range test below instead of
            // escaping as an exception.
            int64_t v = -1;
            try {
                v = StrToInt(l.Value);
            } catch (const std::exception&) {
            }
            // A kind the schema leaves null accepts only a count of 0.
            const int limit = schema.Kinds[k] ? kMaxPlotConfigObjects : 0;
            if (v < 0 || v > limit)
                return At(l.Line, l.Name + ": expected a count from 0 to " + std::to_string(limit));
            if (counted[k]) return At(l.Line, l.Name + " given twice");
            counted[k] = true;
            out.Counts[k] = static_cast<int>(v);
        }
        // These two keys give the data view's Z values; a key absent from the file leaves its
        // optional empty.
        for (auto [name, slot] :
             {std::pair{"DataViewZHorz", &out.ZHorz}, std::pair{"DataViewZVert", &out.ZVert}}) {
            if (!SameText(l.Name, name)) continue;
            header = true;
            try {
                const int64_t v = StrToInt(l.Value);
                // An out-of-range value is thrown into the same catch, so it reports the same
                // "whole number" fault as text that does not parse.
                if (v < -1000000 || v > 1000000) throw EConvertError("range");
                *slot = static_cast<int>(v);
            } catch (const std::exception&) {
                return At(l.Line, l.Name + ": expected a whole number");
            }
        }
        if (!header) rest.push_back(&l);
    }
    // Groups are sized only after every count is known, so an index can be checked against its
    // count whatever the line order.
    for (int k = 0; k < ipckKindCount; ++k)
        out.Groups[k].resize(static_cast<size_t>(out.Counts[k]));
    for (const TiPropertyLine* line : rest) {
        const TiPropertyLine& l = *line;
        int kind = 0, index = 0;
        std::string name;
        if (SplitPrefix(l.Name, kind, index, name)) {
            // The index is never negative, since only digits were taken; with ChannelCount = 2,
            // "Channel2.Color" is rejected.
            if (index >= out.Counts[kind])
                return At(l.Line, Excerpt(l.Name) + ": " + kWords[kind] + "Count is " +
                                      std::to_string(out.Counts[kind]));
            // Dereferences the kind's table; this is reached only when the count exceeds 0, which
            // requires a non-null entry.
            const std::string fault = CheckPropertyValue(*schema.Kinds[kind], name, l.Value);
            if (!fault.empty())
                return At(l.Line, std::string(kWords[kind]) + std::to_string(index) + "." + fault);
            out.Groups[kind][static_cast<size_t>(index)].push_back({l.Line, name, l.Value});
            continue;
        }
        // A plain "Name" line is rejected as unknown rather than checked against the plot's table.
        if (SameText(l.Name, "Name")) return At(l.Line, "unknown key \"" + Excerpt(l.Name) + "\"");
        const std::string fault = CheckPropertyValue(*schema.Own, l.Name, l.Value);
        if (!fault.empty()) return At(l.Line, fault);
        out.Own.push_back(l);
    }
    return {};
}

// Unlike the plot file, no file type is checked, and every line other than the count must carry an
// "Annotation<i>." prefix.
std::string ParseAnnotationFile(std::span<const uint8_t> bytes, const TClassInfo& annotation,
                                std::vector<std::vector<TiPropertyLine>>& groups) {
    groups.clear();
    const TiPropertyFileContents file = ParsePropertyFile(bytes);
    if (!file.Error.empty()) return At(file.ErrorLine, file.Error);
    // -1 means no count line seen yet, which also lets a second count line be caught below.
    int count = -1;
    for (const TiPropertyLine& l : file.Lines) {
        if (!SameText(l.Name, "AnnotationCount")) continue;
        int64_t v = -1;
        try {
            v = StrToInt(l.Value);
        } catch (const std::exception&) {
        }
        if (v < 0 || v > kMaxPlotConfigObjects || count >= 0)
            return At(l.Line, "AnnotationCount: expected one count from 0 to " +
                                  std::to_string(kMaxPlotConfigObjects));
        count = static_cast<int>(v);
    }
    // The count line is required even when there are no annotations.
    if (count < 0) return "expected an \"AnnotationCount\" line";
    std::vector<std::vector<TiPropertyLine>> out(static_cast<size_t>(count));
    for (const TiPropertyLine& l : file.Lines) {
        if (SameText(l.Name, "AnnotationCount")) continue;
        std::string word, name;
        int index = 0;
        if (!SplitNumbered(l.Name, word, index, name) || !SameText(word, "Annotation"))
            return At(l.Line, "unknown key \"" + Excerpt(l.Name) + "\"");
        if (index >= count)
            return At(l.Line, Excerpt(l.Name) + ": AnnotationCount is " + std::to_string(count));
        const std::string fault = CheckPropertyValue(annotation, name, l.Value);
        if (!fault.empty()) return At(l.Line, "Annotation" + std::to_string(index) + "." + fault);
        out[static_cast<size_t>(index)].push_back({l.Line, name, l.Value});
    }
    // groups is set only on success; it stays empty after a fault because it was cleared at the
    // start.
    groups = std::move(out);
    return {};
}
