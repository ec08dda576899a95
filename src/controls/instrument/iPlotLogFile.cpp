#include "controls/instrument/iPlotLogFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <string_view>

#include "controls/instrument/iPlotDataFiles.h"
#include "controls/instrument/iPlotFileText.h"
#include "controls/instrument/iTypes.h"
#include "platform/core/Files.h"

namespace {
constexpr uint8_t kLineEnd[] = {'\r', '\n'};
}  // namespace

void AppendBytes(const std::string& fileName, std::span<const uint8_t> bytes) {
    if (!AppendFileBytes(fileName, bytes.data(), bytes.size()))
        throw EiError(FileFault(fileName, 0, "cannot be written"));
}

std::vector<uint8_t> ReadFileTail(const std::string& fileName, int64_t length, size_t n) {
    n = size_t(std::min<int64_t>(length, int64_t(n)));
    std::vector<uint8_t> out(n);
    std::ifstream in(fileName, std::ios::binary);
    if (in) in.seekg(length - int64_t(n));
    if (in) in.read(reinterpret_cast<char*>(out.data()), std::streamsize(n));
    if (!in) throw EiError(FileFault(fileName, 0, "cannot be opened to append to"));
    return out;
}

void CutFile(const std::string& fileName, int64_t length) {
    std::error_code error;
    std::filesystem::resize_file(fileName, uintmax_t(length), error);
    if (error) throw EiError(FileFault(fileName, 0, "cannot be written"));
}

// Rows appended to a row that lost its line end in a crash would join it, and the joined row
// would make the whole log unreadable. The fields a separator closes were written whole; the
// field the cut fell in is only the start of what was logged ("1041." of "1041.123457", "Nu"
// of "Null"), and goes. A row with no whole field, or one whose whole fields do not read,
// goes entirely, so the rows before it load as they did and nothing loads that was not logged.
void MendTornTextLog(const std::string& fileName, int64_t headerBytes, int64_t length,
                     char separator, const std::function<bool(std::span<const uint8_t>)>& reads) {
    const int64_t body = length - headerBytes;
    if (body <= 0) return;
    const std::vector<uint8_t> tail =
        ReadFileTail(fileName, length, size_t(std::min<int64_t>(body, kMaxDataLineBytes + 1)));
    auto isEnd = [](uint8_t b) { return b == '\r' || b == '\n'; };
    if (isEnd(tail.back())) return;
    const auto end = std::find_if(tail.rbegin(), tail.rend(), isEnd);
    const std::vector<uint8_t> torn(end.base(), tail.end());
    const auto lastSeparator = std::find(torn.rbegin(), torn.rend(), uint8_t(separator));
    const int64_t whole = lastSeparator.base() - torn.begin();
    // A row too long for any reader has no line end in the tail, nor its start: it is ended
    // after its last whole field in the tail, or as it stands, and stays refused as before.
    if (end == tail.rend() && int64_t(tail.size()) < body) {
        if (whole > 0) CutFile(fileName, length - int64_t(torn.size()) + whole);
        AppendBytes(fileName, kLineEnd);
        return;
    }
    std::vector<uint8_t> row(torn.begin(), torn.begin() + whole);
    row.insert(row.end(), std::begin(kLineEnd), std::end(kLineEnd));
    const bool keep = whole > 0 && reads(row);
    CutFile(fileName, length - int64_t(torn.size()) + (keep ? whole : 0));
    if (keep) AppendBytes(fileName, kLineEnd);
}

namespace {

// Whether the line that ends at rowEnd is a whole row the channel writes, which a line end or
// the file's start opens (its start must be in the tail, all of the file when wholeFile).
bool EndsWithWholeRow(std::string_view text, size_t rowEnd, bool wholeFile) {
    const size_t before =
        rowEnd == 0 ? std::string_view::npos : text.find_last_of("\r\n", rowEnd - 1);
    const size_t rowAt = before == std::string_view::npos ? 0 : before + 1;
    return (before != std::string_view::npos || wholeFile) &&
           ChannelRowFit(text.substr(rowAt, rowEnd - rowAt)) == TChannelRowFit::Whole;
}

// The end of text[0, end) without the one line end it ends with: an LF, a CR or a CR LF.
size_t BeforeLineEnd(std::string_view text, size_t end) {
    if (end > 0 && text[end - 1] == '\n') --end;
    if (end > 0 && text[end - 1] == '\r') --end;
    return end;
}

// The bytes of a channel log's torn last row, from the log's tail (all of it when wholeFile);
// 0 when the log ends with a whole row and its line end (or what a crash left of it); none when
// it does not end as a channel log.
std::optional<size_t> TornChannelRowBytes(std::string_view text, bool wholeFile) {
    // A file that ends with a line end ends as a log only when the line it closes is a row:
    // a table's total or a note after rows would be appended to otherwise.
    if (text.back() == '\r' || text.back() == '\n') {
        if (!EndsWithWholeRow(text, BeforeLineEnd(text, text.size()), wholeFile))
            return std::nullopt;
        return 0;
    }
    const size_t lineEnd = text.find_last_of("\r\n");
    const size_t tornAt = lineEnd == std::string_view::npos ? 0 : lineEnd + 1;
    const std::string_view torn = text.substr(tornAt);
    bool mends = ChannelRowFit(torn) != TChannelRowFit::None;
    if (mends && lineEnd == std::string_view::npos) {
        // All the file holds: its start must be in the tail.
        mends = wholeFile;
    } else if (mends) {
        // After a whole row and its one line end.
        mends = EndsWithWholeRow(text, BeforeLineEnd(text, tornAt), wholeFile);
    }
    if (!mends) return std::nullopt;
    return torn.size();
}

}  // namespace

std::optional<char> MendTornChannelLog(const std::string& fileName, int64_t length) {
    if (length <= 0) return std::nullopt;
    auto refusal = [&](const char* how) {
        return EiError(FileFault(fileName, 0, std::string(how) + "; not appended to"));
    };
    // The torn row, the line end before it, the row before that and the line end before it.
    const std::vector<uint8_t> tail = ReadFileTail(fileName, length, 2 * kMaxChannelRowBytes + 3);
    const std::optional<size_t> torn = TornChannelRowBytes(
        {reinterpret_cast<const char*>(tail.data()), tail.size()}, int64_t(tail.size()) == length);
    if (!torn) throw refusal("does not end as a channel log");
    // A file that ends as a channel log may still be none: a table's last rows read as rows
    // ("Time,Value", "0,1.5", "1,2.5"), and one whose first line is no row loads none of what
    // is appended to it. Its first line, and the line end that closes it, are read to know.
    const auto head = ReadFileHead(fileName, kMaxChannelRowBytes + 1);
    if (!head) throw EiError(FileFault(fileName, 0, "cannot be opened to append to"));
    const std::string_view first(reinterpret_cast<const char*>(head->data()), head->size());
    const size_t firstEnd = first.find_first_of("\r\n");
    // Without a line end in the head, the first line is the torn row that is all the file
    // holds (the tail is the file then), or longer than any row.
    if (firstEnd == std::string_view::npos
            ? int64_t(head->size()) < length
            : ChannelRowFit(first.substr(0, firstEnd)) != TChannelRowFit::Whole)
        throw refusal("does not start as a channel log");
    if (*torn > 0) CutFile(fileName, length - int64_t(*torn));
    // A file of one torn row holds no row once it goes.
    if (firstEnd == std::string_view::npos) return std::nullopt;
    return ChannelFileSeparator(first.substr(0, firstEnd));
}
