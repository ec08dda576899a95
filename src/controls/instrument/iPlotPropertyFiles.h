#pragma once
// Settings files of "Name = value" lines, read into a staging list and checked against the
// property tables before anything is applied: every name must be a property the object has,
// ordinals must be whole numbers in their range (an enumeration one of its values, a Boolean 0
// or 1), floats finite. A file that fails the check changes nothing.

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "controls/instrument/iPropText.h"
#include "platform/ui/TypInfo.h"

struct TiPropertyLine {
    int Line = 0;  // 1-based
    std::string Name, Value;
};

struct TiPropertyFileContents {
    std::string FileType;  // the value of the "File Type" line, empty when there is none
    std::vector<TiPropertyLine> Lines;  // every other line, in file order
    std::string Error;
    int ErrorLine = 0;
};

// Splits the file into lines at the first "=", names and values trimmed; blank lines are
// skipped; a line without "=" is a fault.
TiPropertyFileContents ParsePropertyFile(std::span<const uint8_t> bytes);
// Empty when the value can be given to the (dotted) property, else what was expected.
std::string CheckPropertyValue(const TClassInfo& info, const std::string& name,
                               const std::string& value);
// Sets each line's property; the caller checked them first.
void ApplyPropertyLines(TPropObject object, const std::vector<TiPropertyLine>& lines);
// The list's lines, for the file writers.
std::vector<std::string> LinesOf(const TStrings& list);
// The object's properties as lines, read back through the same path.
std::vector<TiPropertyLine> PropertySnapshot(TPropObject object, const TStringList* skip);

// A channel settings file ("Plot Channel Config", every key "Channel.<property>") checked
// against the channel's table: the lines without their prefix, or the fault ("line <n>: ...").
std::string ParseChannelConfig(std::span<const uint8_t> bytes, const TClassInfo& info,
                               std::vector<TiPropertyLine>& staged);
