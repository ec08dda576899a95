#pragma once
// Window descriptions: the line-oriented text a window is built from.
//
//   object fmAbout: TfmAbout
//     Caption = 'About'
//     OnShow = FormShow
//     object lbName: TLabel
//       Font.Style = [fsBold]
//       Caption = 'Line one'#13#10'line two'
//     end
//   end
//
// Values: numbers (decimal, $hex, floats), True/False, enumeration and colour names, sets in
// brackets ([fsBold, fsItalic]), strings in quotes with '' for a quote and #13#10 for control
// characters (pieces may be joined with + across lines), item lists
// (Items.Strings = ( 'one' 'two' )), collections (Panels = < item Text = 'x' end >), pictures
// as the image file's bytes in hex (Picture.Data = { 89504E47... }) or as a path beside the
// description or under the resources (Picture = 'artwork/knob.jpg'), and references to other
// components of the window by name (PopupMenu = pmCurve). "//" starts a comment. A component
// without a name is written "object TImageList", by its class alone.
//
// The loader creates each nested object from the class registry, sets its properties in file
// order through the class's property table, binds events to the window's handlers by name and
// runs Loaded() on everything once the whole text has been read. It is strict: an unknown class,
// property or handler, a value of the wrong kind or a duplicate name stops the load with an
// error naming the file and line. A property the text does not mention keeps the value the
// constructor gave it.

#include <stdexcept>
#include <string>
#include <vector>

#include "platform/core/Files.h"
#include "platform/ui/TypInfo.h"

class EFormError : public std::runtime_error {
  public:
    EFormError(const std::string& file, int line, const std::string& message);
    const std::string& File() const { return file_; }
    int Line() const { return line_; }
    const std::string& Message() const { return message_; }

  private:
    std::string file_;
    int line_;
    std::string message_;
};

// Reads a description into root: root's own properties, then the objects nested in it, which
// root comes to own. fileName only names the text in errors and anchors relative picture paths.
void ReadDescription(TComponent& root, const std::string& text, const std::string& fileName,
                     const THandlerTable* handlers);
// The same from a file or a compiled-in resource (":/forms/Fmain.form").
void LoadDescription(TComponent& root, const std::string& path, const THandlerTable* handlers);

// Writes root and the components it nests as a description; properties that are not stored or
// equal their declared default are left out, events are not written.
std::string WriteDescription(const TComponent& root);

// One object's stored properties in the same form, without its "object" line: each line
// starts with indent; values equal to their declared default are left out.
std::string WriteObjectPropertiesText(const TClassInfo& info, void* instance,
                                      const std::string& indent);

// Makes the program's compiled-in resources (resources/ in the source tree, read as
// ":/forms/Fmain.form" and so on) readable. Explicit, as every start-up step is; TApplication
// and the loader call it, and later calls do nothing.
void InitProgramResources();
// Bytes of a file or resource; false when it cannot be read. fault, when given, tells a file
// longer than the most a file may hold from one that cannot be read at all.
bool ReadResourceBytes(const std::string& path, std::vector<uint8_t>& bytes,
                       TFileFault* fault = nullptr);
