#pragma once
// A control's settings as plain text: one line per published property, "Name = value", with
// dotted names for the properties of owned sub-objects (Font.Color). The lines are written from
// and read back into the same property tables the window-description loader uses.
//
// Values: ordinals (integers, booleans, enumerations, sets, colours) as decimal numbers, floats
// with "." (either "." or "," is read back), strings with CR and LF written as #13 and #10, and a
// "#" that a code would follow as #35 (EscapePropertyText).
// Lines are never cut, however long.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "controls/instrument/iTypes.h"
#include "platform/ui/Classes.h"
#include "platform/ui/TypInfo.h"

// An object reached through the property tables: its table and the pointer its accessors take.
struct TPropObject {
    const TClassInfo* Info = nullptr;
    void* Instance = nullptr;
    explicit operator bool() const { return Info && Instance; }
};
TPropObject PropObjectOf(TPersistent* instance);

// Float text that reads back exactly (15 significant digits, more only where needed), "." as
// the decimal separator whatever the process locale. Every number the plot writes to a file
// goes through here.
std::string FloatToStr(double value);
// The value FloatToStr writes as "INF", "-INF" or "NAN", read from the word spelled exactly so;
// nullopt for any other text. What a file shows for a value that is no finite number reads back.
std::optional<double> NotFiniteFromStr(std::string_view text);
// Leading and trailing blanks allowed; raises EConvertError on anything else.
int64_t StrToInt(const std::string& text);
// "." or "," as the decimal point, read the same on every machine whatever its locale.
double StrToFloat(const std::string& text);

void WritePropertiesToList(TPropObject object, const std::string& prefix, TStrings& lines,
                           const TStringList* skipList, bool onlyNonDefault);
void WritePropertiesToList(TPersistent* instance, const std::string& prefix, TStrings& lines,
                           const TStringList* skipList, bool onlyNonDefault);
// Consumes lines from the top while their prefix is exactly prefix; a value that does not
// convert raises EConvertError and leaves its line in the list.
void ReadPropertiesFromList(TPropObject object, const std::string& prefix, TStringList& list);
void ReadPropertiesFromList(TPersistent* instance, const std::string& prefix, TStringList& list);
// Reads nothing: raises EConvertError where ReadPropertyFromText would refuse the value (a text
// that does not convert, a number out of the property's range). Names that reach no property
// pass, as the reader passes over them.
void CheckPropertyText(TPropObject object, const std::string& name, const std::string& value);
// The same for every "Name = value" line of a text (lines end at CR LF, LF or CR), the error
// naming fileName and the line; and the size the lines leave the object with, as TLoadedArea
// checks it.
void CheckPropertyLines(TPropObject object, const std::string& text, const std::string& fileName);
// Reads every "Name = value" line of a text as ReadPropertiesFromList reads a list of them with
// no prefix, a line at a time: a list of the lines would take some forty bytes a line however
// short, and a settings file may hold millions of empty ones.
void ReadPropertyLines(TPropObject object, const std::string& text);

// The sizes a file gives an object and its sub-objects, gathered line by line: a width and a
// height each within their range can still make more than kMaxControlArea pixels, and which
// they make is known only once the file has said all it says (a side it leaves out keeps the
// object's own value).
class TLoadedArea {
  public:
    explicit TLoadedArea(TPropObject object) : object_(object) {}
    // Notes the value of a (dotted) property name; any name but a Width or a Height passes,
    // as does a value that is no number (the line's own check refuses that).
    void Note(const std::string& name, const std::string& value);
    // Raises EConvertError naming the size and the limit when one is too large.
    void Check() const;

  private:
    struct TSides {
        std::string Path;  // the sized object's dotted path as the file wrote it, "" for itself
        std::optional<int64_t> Width, Height;
    };
    TPropObject object_;
    std::vector<TSides> sizes_;
};
// Raises EConvertError when width x height is more than kMaxControlArea pixels.
void CheckControlArea(int64_t width, int64_t height);
void ReadPropertyFromText(TPropObject object, const std::string& name, const std::string& value,
                          const std::string& decimalSeparator);
void ReadPropertyFromText(TPersistent* instance, const std::string& name, const std::string& value,
                          const std::string& decimalSeparator);

void StripPropertyPrefix(const std::string& prefix, std::string& name, std::string& foundPrefix);
void SplitAtSeparator(const std::string& text, const std::string& separator, std::string& left,
                      std::string& right);
bool ExtractListValue(const std::string& name, std::string& value, TStringList& list);
TPropObject GetObjectProperty(TPropObject object, const std::string& propName);

// Appends the object's stored properties to a description text in the loader's own form;
// a property that fails to write ends this object's part quietly.
void WriteObjectProperties(std::string& writer, TPropObject object, const std::string& indent);

// Sets every published property whose (dotted) name matches propertyName from a value's text,
// converting it by the property's kind; "True"/"False" are accepted for enumerations.
void OPCSetPropertyValue(TPropObject object, const std::string& prefix, const std::string& value,
                         const std::string& propertyName);
// Sets nothing: raises where OPCSetPropertyValue would refuse the value.
void CheckSchemeValue(TPropObject object, const std::string& prefix, const std::string& value,
                      const std::string& propertyName);
TTypeKind GetPropertyTypeKind(TPropObject object, const std::string& prefix,
                              const std::string& propertyName);

// Text without leading and trailing blanks and control characters.
std::string TrimText(const std::string& text);

// Escapes CR, LF and "#" as #13, #10 and #35 (and, when asked, tab as #9), and back, in one
// pass from the left; any other "#" reads as itself. The translation file's own form.
std::string EscapeLineBreaks(const std::string& text, bool escapeTab = false);
std::string UnescapeLineBreaks(const std::string& text);
// A string value of a property line. The file's format writes CR as #13, LF as #10 and
// everything else as it is, and reads #13 and #10 back. This program's reader takes #35 back as
// "#" too (files of its earlier versions wrote every "#" so), so a "#" followed by "13", "10" or
// "35" is written as #35, and every other "#" as it is: a text without those sequences is
// written exactly as the format writes it, and every text reads back as it was. No other code
// is read: "#9", "#32" read as themselves. The reader of a line trims a value's ends, so a
// text's blanks and control characters at either end are not kept, as in the format.
std::string EscapePropertyText(const std::string& text);
std::string UnescapePropertyText(const std::string& text);
