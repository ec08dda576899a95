/*
 * Reads settings files of "Name = value" lines and checks them against a class's property table
 * before anything is set. ParsePropertyFile turns the bytes into trimmed lines and pulls out the
 * "File Type". CheckPropertyValue tests one name and value against the property table, following
 * dotted names into nested classes. ParseChannelConfig joins these into an all-or-nothing staging
 * step for channel files, whose staged lines ApplyPropertyLines can later write. PropertySnapshot
 * goes the other way, listing an object's current properties in the same line form.
 */
#include "controls/instrument/iPlotPropertyFiles.h"

#include <cmath>

#include "controls/instrument/iPlotFileText.h"
#include "platform/core/Excerpt.h"
#include "platform/ui/Classes.h"

// The line is split at its first "=", so a value may itself contain "=". Blank lines are skipped.
// A line without "=" discards every line already read, so a caller never sees half a file. Only
// the first non-empty "File Type" is taken; any later one stays among the ordinary lines.
TiPropertyFileContents ParsePropertyFile(std::span<const uint8_t> bytes) {
    TiPropertyFileContents out;
    const std::string text = DecodeFileText(bytes);
    TTextLineReader lines(text);
    for (std::string l; lines.Next(l);) {
        const int lineNo = lines.LineNo();
        if (TrimText(l).empty()) continue;
        const size_t eq = l.find('=');
        if (eq == std::string::npos) {
            out.Lines.clear();
            out.Error = "expected \"Name = value\"";
            out.ErrorLine = lineNo;
            return out;
        }
        TiPropertyLine line{lineNo, TrimText(l.substr(0, eq)), TrimText(l.substr(eq + 1))};
        if (SameText(line.Name, "File Type") && out.FileType.empty() && !line.Value.empty())
            out.FileType = line.Value;
        else
            out.Lines.push_back(std::move(line));
    }
    return out;
}

std::string CheckPropertyValue(const TClassInfo& info, const std::string& name,
                               const std::string& value) {
    // Only the part before the first dot is looked up here. For "Font.Size", "Font" must be a
    // settable property of class kind, and "Size" is then checked against that class by the
    // recursive call.
    const size_t dot = name.find('.');
    const TPropInfo* p = info.Find(dot == std::string::npos ? name : name.substr(0, dot));
    // A name or value quoted from the file is cut short: a line may be megabytes long.
    const std::string unknown = "unknown property \"" + Excerpt(name) + "\"";
    if (!p || !p->HasSetter()) return unknown;
    if (dot != std::string::npos) {
        if (p->Kind != TPropKind::Class || !p->ObjClass) return unknown;
        return CheckPropertyValue(*p->ObjClass, name.substr(dot + 1), value);
    }
    // Past the lookup the name is a property's own, short.
    const std::string what = name + ": expected ";
    // Integer, Boolean, Enumeration, Set and Color are all read as whole numbers and range-checked
    // by OrdValueError. Floats must read as finite. Strings pass as they are, and every other kind
    // is refused.
    switch (p->Kind) {
        case TPropKind::Integer:
        case TPropKind::Boolean:
        case TPropKind::Enumeration:
        case TPropKind::Set:
        case TPropKind::Color: {
            int64_t v = 0;
            try {
                v = StrToInt(value);
            } catch (const std::exception&) {
                return what + "a whole number, not \"" + Excerpt(value) + "\"";
            }
            const std::string fault = OrdValueError(*p, v);
            if (!fault.empty()) return what + fault;
            return {};
        }
        case TPropKind::Float:
            if (!ReadFileFloat(value))
                return what + "a finite number, not \"" + Excerpt(value) + "\"";
            return {};
        case TPropKind::String:
            return {};
        default:
            return "property \"" + name + "\" cannot be set from a settings file";
    }
}

void ApplyPropertyLines(TPropObject object, const std::vector<TiPropertyLine>& lines) {
    // No checking is done here, so the lines should already have passed CheckPropertyValue; "." is
    // given as the decimal point.
    for (const TiPropertyLine& l : lines) ReadPropertyFromText(object, l.Name, l.Value, ".");
}

std::vector<std::string> LinesOf(const TStrings& list) {
    std::vector<std::string> out;
    for (int i = 0; i < list.Count(); ++i) out.push_back(list.Get(i));
    return out;
}

std::vector<TiPropertyLine> PropertySnapshot(TPropObject object, const TStringList* skip) {
    TStringList list;
    WritePropertiesToList(object, "", list, skip, false);
    std::vector<TiPropertyLine> out;
    for (int i = 0; i < list.Count(); ++i) {
        std::string name, value;
        SplitAtSeparator(list[i], "=", name, value);
        // Lines are numbered 1, 2, … by their place in the list, not by any file.
        out.push_back({i + 1, name, value});
    }
    return out;
}

std::string ParseChannelConfig(std::span<const uint8_t> bytes, const TClassInfo& info,
                               std::vector<TiPropertyLine>& staged) {
    // The match is case-sensitive and anchored at the start: "Channel.Font.Size" is staged as
    // "Font.Size", while "channel.Color" or a bare "Color" leaves an empty name and is refused.
    // "Channel.Name" is refused as well.
    static const std::string kPrefix = "Channel.";
    staged.clear();
    const TiPropertyFileContents file = ParsePropertyFile(bytes);
    auto at = [](int line, const std::string& what) {
        return "line " + std::to_string(line) + ": " + what;
    };
    if (!file.Error.empty()) return at(file.ErrorLine, file.Error);
    if (!SameText(file.FileType, "Plot Channel Config"))
        return "Incompatible Plot Channel Configuration File Type";
    for (const TiPropertyLine& l : file.Lines) {
        TiPropertyLine s = l;
        s.Name = l.Name.rfind(kPrefix, 0) == 0 ? l.Name.substr(kPrefix.size()) : std::string();
        if (s.Name.empty() || SameText(s.Name, "Name")) {
            // staged is emptied on every failure, so the caller gets either all lines checked or
            // none.
            staged.clear();
            return at(l.Line, "unknown key \"" + Excerpt(l.Name) + "\"");
        }
        const std::string fault = CheckPropertyValue(info, s.Name, s.Value);
        if (!fault.empty()) {
            staged.clear();
            return at(l.Line, fault);
        }
        staged.push_back(std::move(s));
    }
    return {};
}
