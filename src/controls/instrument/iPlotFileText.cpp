/*
 * Turns the plot's text files into UTF-8 lines and numbers, and writes bytes back. DecodeFileText
 * decodes raw bytes, falling back to the system code page for unmarked files that are not valid
 * UTF-8. TTextLineReader splits already decoded text into lines. TByteInput buffers a file in
 * one-megabyte pieces (or reads from a held view), so TByteLineReader can split it line by line
 * and decode each line without loading it whole. Every failure throws EiError with a message built
 * by FileFault.
 */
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
    // The three bytes are the UTF-8 byte order mark, which is dropped once it is found at the
    // start.
    const bool marked = text.rfind("\xEF\xBB\xBF", 0) == 0;
    if (marked) text.erase(0, 3);
    std::string out;
    for (size_t i = 0; i < text.size();) {
        uint32_t cp = 0;
        // Files from older versions were written in the system code page; in a file marked as
        // UTF-8 a broken character is only that.
        if (!NextUtf8(text, i, cp)) {
            // The whole text is converted again from the start, and what was already decoded into
            // out is discarded.
            if (!marked) return AnsiToUtf8(text);
            cp = 0xFFFD;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

// Lines end at CR, LF or CR LF, with CR LF taken as one end. ended_ is false only for a last line
// with no end. Example: "a\r\nb" gives "a" (pos_ moves to 3), then "b" with ended_ false. "a\n"
// gives only "a", because pos_ then reaches the end.
bool TTextLineReader::Next(std::string& line) {
    if (pos_ >= text_.size()) return false;
    const size_t end = text_.find_first_of("\r\n", pos_);
    ended_ = true;
    if (end == std::string::npos) {
        line.assign(text_, pos_, std::string::npos);
        pos_ = text_.size();
        ended_ = false;
    } else {
        line.assign(text_, pos_, end - pos_);
        pos_ = end + 1;
        if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
    }
    ++lineNo_;
    return true;
}

// A faulty or oversized file throws here, so a constructed reader has a usable file.
TByteInput::TByteInput(const std::string& fileName, size_t maxBytes)
    : file_(std::make_unique<TFileReader>(fileName, maxBytes)), fileName_(fileName) {
    if (file_->Fault() == TFileFault::TooLong)
        throw EiError(FileFault(fileName, 0, FileTooLongText(maxBytes)));
    if (file_->Fault() != TFileFault::None) throw EiError(FileFault(fileName, 0, "cannot be read"));
}

// Ensures n unread bytes are held, unless the file ends first. Example: pos_ 900 of 1000 held and
// n = 200: 900 bytes are dropped, base_ grows by 900, and up to max(1 MiB, 100) more bytes are
// read.
void TByteInput::Fill(size_t n) {
    if (!file_ || buf_.size() - pos_ >= n) return;
    // What was taken goes before more is read: the buffer holds a piece and what is left of the
    // last one.
    buf_.erase(buf_.begin(), buf_.begin() + static_cast<std::ptrdiff_t>(pos_));
    base_ += int64_t(pos_);
    pos_ = 0;
    constexpr size_t kPiece = size_t(1) << 20;
    while (buf_.size() < n) {
        const size_t had = buf_.size();
        buf_.resize(had + std::max(kPiece, n - had));
        const size_t got = file_->Read(buf_.data() + had, buf_.size() - had);
        buf_.resize(had + got);
        if (file_->Fault() == TFileFault::TooLong)
            throw EiError(FileFault(fileName_, 0, "grew past its limit while it was read"));
        if (file_->Fault() != TFileFault::None)
            throw EiError(FileFault(fileName_, 0, "cannot be read"));
        // End of file: fewer than n bytes may stay held.
        if (got == 0) return;
    }
}

void TByteInput::Limit(size_t maxBytes) {
    const bool fits = file_ ? file_->Limit(maxBytes) : view_.size() <= maxBytes;
    if (!fits) throw EiError(FileFault(fileName_, 0, FileTooLongText(maxBytes)));
}

// Empty only when nothing is left to read.
std::span<const uint8_t> TByteInput::Available() {
    Fill(1);
    return Held().subspan(pos_);
}

std::span<const uint8_t> TByteInput::Peek(size_t n) {
    Fill(n);
    const std::span<const uint8_t> rest = Held().subspan(pos_);
    // Near the end this is shorter than n.
    return rest.first(std::min(n, rest.size()));
}

// Same line rules as TTextLineReader, read across buffered pieces. Once a line passes maxLine_
// (with maxLine_ 10, 8 held plus 5 more gives 13), tooLong_ stays set and every later call returns
// false.
bool TByteLineReader::Next(std::string& line) {
    if (tooLong_) return false;
    raw_.clear();
    ended_ = true;
    bool any = false;
    for (;;) {
        const std::span<const uint8_t> held = in_.Available();
        if (held.empty()) {
            // A last line without an end counts; an empty tail does not.
            if (!any) return false;
            ended_ = false;
            break;
        }
        any = true;
        const auto end = std::find_if(held.begin(), held.end(),
                                      [](uint8_t b) { return b == '\r' || b == '\n'; });
        const size_t n = static_cast<size_t>(end - held.begin());
        if (raw_.size() + n > maxLine_) {
            tooLong_ = true;
            return false;
        }
        raw_.append(reinterpret_cast<const char*>(held.data()), n);
        if (end == held.end()) {
            in_.Skip(n);
            continue;
        }
        const bool cr = *end == '\r';
        in_.Skip(n + 1);
        if (cr) {
            // Peek refills the buffer, so a CR LF split across two pieces still counts as one line
            // end.
            const std::span<const uint8_t> next = in_.Peek(1);
            if (!next.empty() && next[0] == '\n') in_.Skip(1);
        }
        break;
    }
    ++lineNo_;
    // Rows of numbers are plain ASCII, their own UTF-8: handed over without a copy.
    if (std::none_of(raw_.begin(), raw_.end(), [](char c) { return uint8_t(c) >= 0x80; }))
        line.swap(raw_);
    else
        line = DecodeFileText({reinterpret_cast<const uint8_t*>(raw_.data()), raw_.size()});
    return true;
}

// Every line, the last included, ends in CR LF. An empty list gives no bytes.
std::vector<uint8_t> JoinTextLines(const std::vector<std::string>& lines) {
    std::vector<uint8_t> out;
    for (const std::string& l : lines) {
        out.insert(out.end(), l.begin(), l.end());
        out.push_back('\r');
        out.push_back('\n');
    }
    return out;
}

// Both parse errors and infinite or NaN results give nullopt.
std::optional<double> ReadFileFloat(const std::string& text) {
    try {
        const double v = StrToFloat(text);
        if (!std::isfinite(v)) return std::nullopt;
        return v;
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

std::optional<double> ReadFileValue(const std::string& text) {
    // Words for non-finite values are checked first, on trimmed text, since ReadFileFloat rejects
    // those values.
    if (const auto word = NotFiniteFromStr(TrimText(text))) return word;
    return ReadFileFloat(text);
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

// Each piece is written as soon as write hands it over, and a failed write throws out of write
// itself. Commit is reached only after write returns.
void SaveFileInPieces(const std::string& fileName,
                      const std::function<void(const TFilePieceSink&)>& write) {
    const auto fault = [&] { return EiError(FileFault(fileName, 0, "cannot be written")); };
    TFileWriter file(fileName);
    // A full disk stops the writer at once; the temporary file goes with the writer.
    write([&](std::string_view piece) {
        if (!file.Write(reinterpret_cast<const uint8_t*>(piece.data()), piece.size()))
            throw fault();
    });
    if (!file.Commit()) throw fault();
}

// Any std::exception is rethrown with the prefix, e.g. "Save: " followed by "f.txt: cannot be
// written".
void SaveFileBytes(const std::string& fileName, const std::vector<uint8_t>& bytes,
                   const char* errorPrefix) {
    try {
        SaveFileBytes(fileName, bytes);
    } catch (const std::exception& e) {
        throw EiError(errorPrefix + std::string(e.what()));
    }
}
