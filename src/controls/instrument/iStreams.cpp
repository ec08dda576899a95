// The memory streams of the scheme files: lines of the system code page written whole, and
// the small tag reader the scheme loader walks them with.

#include "controls/instrument/iClasses.h"
#include "platform/core/CodePage.h"
#include "platform/core/Files.h"

namespace {
constexpr size_t kMaxLine = 255;

// Counts UTF-8 code points by skipping continuation bytes (10xxxxxx): "é" is two bytes but counts
// once.
size_t CharacterCount(const std::string& utf8) {
    size_t n = 0;
    for (unsigned char ch : utf8)
        if ((ch & 0xC0) != 0x80) ++n;
    return n;
}
}  // namespace

void TiMemoryStream::LoadFromFile(const std::string& path) {
    TFileFault fault = TFileFault::None;
    auto bytes = ReadAllBytes(path, kMaxSettingsFileBytes, &fault);
    if (fault == TFileFault::TooLong)
        throw EiError(path + " " + FileTooLongText(kMaxSettingsFileBytes));
    if (!bytes) throw EiError("Could not load file " + path);
    bytes_ = std::move(*bytes);
    position_ = 0;
}

// The limit is checked in characters before the text is converted to the system code page. The
// converted bytes overwrite from the current position and extend the buffer past its end.
void TiMemoryStream::WriteString(const std::string& value) {
    if (CharacterCount(value) > kMaxLine) throw EiError("String Exceeds 255 Characters");
    const std::string ansi = CutAnsi(Utf8ToAnsi(value), kMaxLine);
    // A position beyond the end first has zero bytes filled in up to it.
    if (position_ > Size()) bytes_.resize(position_);
    for (char ch : ansi) {
        if (position_ < Size())
            bytes_[position_] = static_cast<uint8_t>(ch);
        else
            bytes_.push_back(static_cast<uint8_t>(ch));
        ++position_;
    }
}

void TiMemoryStream::WriteCRLF() { WriteString("\r\n"); }

void TiMemoryStream::WriteStringCRLF(const std::string& value) {
    WriteString(value);
    WriteCRLF();
}

char TiMemoryStream::ReadChar() {
    // Every byte is returned, the last one too; only a read past the end fails.
    if (position_ < 0 || position_ >= Size()) throw EiError("EOF");
    return static_cast<char>(bytes_[position_++]);
}

void TiXMLMemoryStream::StartElement(const std::string& name) { WriteStringCRLF("<" + name + ">"); }

void TiXMLMemoryStream::EndElement(const std::string& name) { WriteStringCRLF("</" + name + ">"); }

void TiXMLMemoryStream::WriteElement(const std::string& name, const std::string& value) {
    WriteStringCRLF("<" + name + ">" + value + "</" + name + ">");
}

// Reads up to and including '>' and keeps only what precedes the first space, so attributes drop:
// the rest of "Item id=2>" yields "Item".
std::string TiXMLMemoryStream::ReadNameTo(char first) {
    std::string name;
    bool collecting = true;
    for (char ch = first; ch != '>'; ch = ReadChar()) {
        if (ch == ' ') collecting = false;
        if (collecting) name += ch;
    }
    return name;
}

// Skips end tags: after a '<' followed by '/', it moves on to the next '<'. The stream ends just
// past the start tag's '>', and running out of bytes throws "EOF".
std::string TiXMLMemoryStream::GetNameElementStart() {
    while (ReadChar() != '<') {
    }
    char ch = ReadChar();
    while (ch == '/') {
        while (ReadChar() != '<') {
        }
        ch = ReadChar();
    }
    return ReadNameTo(ch);
}

void TiXMLMemoryStream::GotoElementStart(const std::string& value) {
    while (GetNameElementStart() != value) {
    }
}

// Steps back one so the '<' is left for GetNameElementStop.
std::string TiXMLMemoryStream::GetElementValue() {
    std::string value;
    for (char ch = ReadChar(); ch != '<'; ch = ReadChar()) value += ch;
    SetPosition(Position() - 1);
    return value;
}

std::string TiXMLMemoryStream::GetNameElementStop() {
    if (ReadChar() != '<') throw EiError("XML Parsing Error - \"<\" not Found");
    if (ReadChar() != '/') throw EiError("XML Parsing Error - \"/\" not Found");
    return ReadNameTo(ReadChar());
}

// The value is only the text before the first '<', so this suits elements that hold plain text.
std::string TiXMLMemoryStream::GetElement(const std::string& name) {
    GotoElementStart(name);
    const std::string value = GetElementValue();
    while (GetNameElementStop() != name) {
    }
    return value;
}

// Line breaks before a piece are skipped. A tag comes back without its brackets, and text stops
// before the next '<': "\r\n<A>1</A>" gives "A", then "1", then "/A".
std::string TiXMLMemoryStream::GetNextPiece() {
    char ch = ReadChar();
    while (ch == '\r' || ch == '\n') ch = ReadChar();
    std::string piece;
    if (ch == '<') {
        for (ch = ReadChar(); ch != '>'; ch = ReadChar()) piece += ch;
        return piece;
    }
    for (; ch != '<'; ch = ReadChar()) piece += ch;
    SetPosition(Position() - 1);
    return piece;
}

// The position is restored whether the read succeeds or throws.
std::string TiXMLMemoryStream::PeekNextPiece() {
    const int64_t at = Position();
    try {
        std::string piece = GetNextPiece();
        SetPosition(at);
        return piece;
    } catch (...) {
        SetPosition(at);
        throw;
    }
}
