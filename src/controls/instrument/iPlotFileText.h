#pragma once
// What the plot's text files share: turning file bytes into lines of UTF-8, numbers written
// with "." whatever the locale and read back tolerantly, the error text that names the file
// and the line, and the safe save.

#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/Files.h"

// The file's text as UTF-8: a UTF-8 byte-order mark is dropped, and a file that is not valid
// UTF-8 is taken as the system code page.
std::string DecodeFileText(std::span<const uint8_t> bytes);
// The lines of a text one at a time, ended by CR LF, LF or CR (a last line without an end counts,
// an empty tail does not): settings files may hold millions of short lines, and a list of them
// all would take some thirty bytes a line beside the text.
class TTextLineReader {
  public:
    explicit TTextLineReader(const std::string& text) : text_(text) {}
    // The next line and its 1-based number; false after the last.
    bool Next(std::string& line);
    int LineNo() const { return lineNo_; }
    // False when the line Next gave is the file's last and has no end: a row a crash cut off.
    bool Ended() const { return ended_; }

  private:
    const std::string& text_;
    size_t pos_ = 0;
    int lineNo_ = 0;
    bool ended_ = true;
};
// Bytes taken from the front of a file read a piece at a time, or of bytes already in memory:
// the parsers of long data files read through one of these, so a file costs the piece held and
// the points it brings rather than its whole text.
class TByteInput {
  public:
    explicit TByteInput(std::span<const uint8_t> bytes) : view_(bytes) {}
    // Raises EiError naming the file when it cannot be read or is longer than maxBytes (naming
    // the limit); a read that fails later raises the same way.
    TByteInput(const std::string& fileName, size_t maxBytes);
    // The bytes held from the position on, at least one unless the input is at its end.
    std::span<const uint8_t> Available();
    // The next n bytes, or all that are left when fewer are.
    std::span<const uint8_t> Peek(size_t n);
    // Takes n of the bytes Available or Peek gave.
    void Skip(size_t n) { pos_ += n; }
    // Bytes taken since the start.
    int64_t Offset() const { return base_ + int64_t(pos_); }
    bool AtEnd() { return Available().empty(); }
    // Lowers the most bytes the input may hold, for a reader that learns from the file's start
    // how long it may be. Raises EiError naming the file and the limit when it is longer.
    void Limit(size_t maxBytes);

  private:
    std::span<const uint8_t> Held() const { return file_ ? std::span(buf_) : view_; }
    void Fill(size_t n);
    std::span<const uint8_t> view_;
    std::unique_ptr<TFileReader> file_;
    std::string fileName_;
    std::vector<uint8_t> buf_;
    size_t pos_ = 0;
    int64_t base_ = 0;
};
// The lines of a TByteInput, each decoded as DecodeFileText decodes a file: for files of lines
// too many to hold as one text. Reading stops at a line longer than maxLine, which is not read
// whole: TooLong tells, and LineNo() + 1 is its number.
class TByteLineReader {
  public:
    TByteLineReader(TByteInput& in, size_t maxLine) : in_(in), maxLine_(maxLine) {}
    // The next line and its 1-based number; false after the last or at a line too long.
    bool Next(std::string& line);
    int LineNo() const { return lineNo_; }
    bool TooLong() const { return tooLong_; }
    size_t MaxLine() const { return maxLine_; }
    // As TTextLineReader::Ended.
    bool Ended() const { return ended_; }

  private:
    TByteInput& in_;
    size_t maxLine_;
    std::string raw_;
    int lineNo_ = 0;
    bool tooLong_ = false;
    bool ended_ = true;
};
// Lines joined, each ended by CR LF.
std::vector<uint8_t> JoinTextLines(const std::vector<std::string>& lines);

// Numbers are written with FloatToStr (iPropText.h), which reads back exactly with "." as the
// point. A number with "." or "," as the point and blanks around it; nullopt when the text is not a
// whole finite number.
std::optional<double> ReadFileFloat(const std::string& text);
// A point's X or Y as a data file or log holds it: a number as ReadFileFloat takes it, or one of
// FloatToStr's words for a value that is no finite number, so every point a channel held loads
// back as it was. Settings keep to ReadFileFloat: none of them takes such a value.
std::optional<double> ReadFileValue(const std::string& text);

// "<file>: line <n>: <what>" (or without the line when line is 0).
std::string FileFault(const std::string& fileName, int line, const std::string& what);
// The file's bytes, or raises EiError naming the file (and the limit, for a longer one).
std::vector<uint8_t> ReadFileBytes(const std::string& fileName,
                                   size_t maxBytes = kMaxReadFileBytes);
// Written to a temporary file renamed over the target; raises EiError naming the file.
void SaveFileBytes(const std::string& fileName, const std::vector<uint8_t>& bytes);
// The same, the error's text behind errorPrefix ("Error Saving Properties - ").
void SaveFileBytes(const std::string& fileName, const std::vector<uint8_t>& bytes,
                   const char* errorPrefix);
// A file written a piece at a time by write, which hands each piece to the function it is
// given: what is saved need not be held whole. As SaveFileBytes, the pieces go to a temporary
// file renamed over the target once write returns; raises EiError naming the file.
using TFilePieceSink = std::function<void(std::string_view piece)>;
void SaveFileInPieces(const std::string& fileName,
                      const std::function<void(const TFilePieceSink&)>& write);

// Applies staged; should that fail part-way, applies before (what was there) and raises the
// first error again, so a load never leaves half a file applied.
template <class Apply, class T>
void ApplyOrRestore(Apply apply, const T& staged, const T& before) {
    try {
        apply(staged);
    } catch (const std::exception&) {
        try {
            apply(before);
        } catch (const std::exception&) {
        }
        throw;
    }
}
