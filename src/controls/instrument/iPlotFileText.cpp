#include "controls/instrument/iPlotFileText.h"

#include <algorithm>
#include <cmath>

#include "controls/instrument/iPropText.h"
#include "controls/instrument/iTypes.h"
#include "platform/core/CodePage.h"
#include "platform/core/Files.h"
#include "platform/core/Utf8.h"

std::string DecodeFileText(std::span<const uint8_t> bytes) {
    // Plain ASCII, as every file the plot writes of numbers, is its own UTF-8.
    if (std::none_of(bytes.begin(), bytes.end(), [](uint8_t b) { return b >= 0x80; }))
        return std::string(bytes.begin(), bytes.end());
    std::string text(bytes.begin(), bytes.end());
    const bool marked = text.rfind("\xEF\xBB\xBF", 0) == 0;
    if (marked) text.erase(0, 3);
    std::string out;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = 0;
        // Files from older versions were written in the system code page; in a file marked as
        // UTF-8 a broken character is only that.
        if (!NextUtf8(text, i, cp)) {
            if (!marked) return AnsiToUtf8(text);
            cp = 0xFFFD;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

bool TTextLineReader::Next(std::string& line) {
    if (pos_ >= text_.size()) return false;
    const size_t end = text_.find_first_of("\r\n", pos_);
    if (end == std::string::npos) {
        line.assign(text_, pos_, std::string::npos);
        pos_ = text_.size();
    } else {
        line.assign(text_, pos_, end - pos_);
        pos_ = end + 1;
        if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    }
    ++lineNo_;
    return true;
}

std::vector<std::string> SplitTextLines(const std::string& text) {
    std::vector<std::string> lines;
    TTextLineReader reader(text);
    for (std::string line; reader.Next(line);) lines.push_back(line);
    return lines;
}

std::vector<uint8_t> JoinTextLines(const std::vector<std::string>& lines) {
    std::vector<uint8_t> out;
    for (const std::string& l : lines) {
        out.insert(out.end(), l.begin(), l.end());
        out.push_back('\r');
        out.push_back('\n');
    }
    return out;
}

std::optional<double> ReadFileFloat(const std::string& text) {
    try {
        const double v = StrToFloat(text);
        if (!std::isfinite(v)) return std::nullopt;
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::string FileFault(const std::string& fileName, int line, const std::string& what) {
    if (line <= 0) return fileName + ": " + what;
    return fileName + ": line " + std::to_string(line) + ": " + what;
}

std::vector<uint8_t> ReadFileBytes(const std::string& fileName, size_t maxBytes) {
    TFileFault fault = TFileFault::None;
    auto bytes = ReadAllBytes(fileName, maxBytes, &fault);
    if (fault == TFileFault::TooLong)
        throw EiError(FileFault(fileName, 0, FileTooLongText(maxBytes)));
    if (!bytes) throw EiError(FileFault(fileName, 0, "cannot be read"));
    return std::move(*bytes);
}

void SaveFileBytes(const std::string& fileName, const std::vector<uint8_t>& bytes) {
    if (!WriteAllBytes(fileName, bytes)) throw EiError(FileFault(fileName, 0, "cannot be written"));
}

void SaveFileBytes(const std::string& fileName, const std::vector<uint8_t>& bytes,
                   const char* errorPrefix) {
    try {
        SaveFileBytes(fileName, bytes);
    } catch (const std::exception& e) {
        throw EiError(errorPrefix + std::string(e.what()));
    }
}
