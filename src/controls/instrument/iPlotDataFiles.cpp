#include "controls/instrument/iPlotDataFiles.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>
#include <utility>

#include "controls/instrument/iPlotFileText.h"
#include "controls/instrument/iPropText.h"
#include "platform/core/Excerpt.h"
#include "platform/ui/Classes.h"

namespace {

constexpr char kMagic[] = "Compact Interval";
// A missing value and the end of the data, as singles.
constexpr float kMissing = 1e38f;
constexpr float kEndMarker = 2e38f;
// Larger magnitudes read back as a missing value or the end marker.
constexpr double kLargestCompactValue = 9e37;
// What a writer gathers before it hands a piece of the file on.
constexpr size_t kFilePieceBytes = size_t(1) << 20;

// Gathers a file's bytes and hands them on a piece at a time. Its room grows with what it holds,
// up to a piece: a small file, as most saves are, must not cost a piece's allocation (under a
// sanitizer, a mapping made and dropped on every write).
class TPieceBuffer {
  public:
    explicit TPieceBuffer(const TFilePieceSink& out) : out_(out) {}
    std::string& Text() { return text_; }
    // Called after each whole part (the header, a row). Hands the piece on once it is full, or
    // once another part as long as the longest so far would take it past a piece, so the room
    // never has to grow past one; at the end, whatever is left.
    void Flush(bool end = false) {
        if (text_.empty()) return;
        longest_ = std::max(longest_, text_.size() - mark_);
        const size_t wanted = text_.size() + longest_;
        if (end || wanted > kFilePieceBytes) {
            out_(text_);
            text_.clear();
        } else if (wanted > text_.capacity()) {
            // Into fresh room: a string grown in place at least doubles, past a piece.
            std::string room;
            room.reserve(std::min(std::max(2 * text_.capacity(), wanted), kFilePieceBytes));
            room.append(text_);
            text_.swap(room);
        }
        mark_ = text_.size();
    }

  private:
    const TFilePieceSink& out_;
    std::string text_;
    size_t mark_ = 0;     // where the part being written began
    size_t longest_ = 0;  // the longest part so far
};

// All the pieces written, as one block of bytes.
template <class Write>
std::vector<uint8_t> Gathered(Write write) {
    std::vector<uint8_t> bytes;
    write([&](std::string_view piece) { bytes.insert(bytes.end(), piece.begin(), piece.end()); });
    return bytes;
}

// The first maxFields fields of a line into fields, which keeps its room from row to row: a
// wide table's rows have thousands, and a plot reads only the columns of its own channels.
void SplitFields(std::string_view line, char separator, std::vector<std::string_view>& fields,
                 size_t maxFields = std::string_view::npos) {
    fields.clear();
    for (size_t start = 0; fields.size() < maxFields;) {
        const size_t at = line.find(separator, start);
        fields.push_back(line.substr(start, at == std::string_view::npos ? at : at - start));
        if (at == std::string_view::npos) return;
        start = at + 1;
    }
}

std::string_view TrimView(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ') s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ') s.remove_suffix(1);
    return s;
}

// A field as a message quotes it: a row of millions of columns must not become the message.
std::string Quoted(std::string_view field) { return "\"" + Excerpt(field) + "\""; }

bool EndsWithNoCase(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && SameText(text.substr(text.size() - tail.size()), tail);
}

std::string PointYText(const TiFilePoint& p) {
    if (p.Status == ipdpsNull) return "Null";
    if (p.Status == ipdpsEmpty) return "Empty";
    return FloatToStr(p.Y);
}

// One Y field: blank (no point), Null, Empty or a number; false for anything else.
bool ReadYField(std::string_view text, double x, bool& present, TiFilePoint& point) {
    const std::string t(TrimView(text));
    present = !t.empty();
    if (!present) return true;
    if (SameText(t, "Null")) {
        point = {x, 0, ipdpsNull};
        return true;
    }
    if (SameText(t, "Empty")) {
        point = {x, 0, ipdpsEmpty};
        return true;
    }
    const auto y = ReadFileValue(t);
    if (!y) return false;
    point = {x, *y, ipdpsValid};
    return true;
}

TiDataFileContents TextFault(int line, const std::string& what) {
    TiDataFileContents out;
    out.Error = what;
    out.Line = line;
    return out;
}

const char* const kCompactRangeFault = "value outside the range a Compact Interval file holds";

bool FitsSingle(double v) { return std::isfinite(v) && std::fabs(v) <= kLargestCompactValue; }

// What the reader gets back for a value written as a single: the single, or "no value".
double StoredSingle(double v) { return FitsSingle(v) ? static_cast<float>(v) : kMissing; }

// Whether the reader keeps a value it read or worked out: a larger one could be "no value" or
// the end marker.
bool ReadsBack(double v) { return std::fabs(v) < kLargestCompactValue; }

// The X the reader gives row `row` of a channel whose first two rows hold the singles x0 and
// x1: only those two are stored, and a later row's is where their interval reaches.
double CompactIntervalX(int64_t row, double x0, double x1) {
    if (row < 2) return row == 0 ? x0 : x1;
    return x0 + double(row) * (x1 - x0);
}

float SingleOf(std::span<const uint8_t, 4> b) {
    uint32_t bits = 0;
    for (int i = 0; i < 4; ++i) bits |= uint32_t(b[size_t(i)]) << (8 * i);
    float f = 0;
    std::memcpy(&f, &bits, 4);
    return f;
}

template <class Bytes>
void PutRawSingle(Bytes& out, float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    for (int i = 0; i < 4; ++i)
        out.push_back(static_cast<typename Bytes::value_type>(bits >> (8 * i)));
}

// A value a single cannot carry is written as the file's "no value".
template <class Bytes>
void PutSingle(Bytes& out, double value) {
    PutRawSingle(out, static_cast<float>(StoredSingle(value)));
}

}  // namespace

std::string SanitizeDataTitle(const std::string& title, char separator) {
    std::string out;
    for (char c : title) {
        if (c == separator || c == '\t' || c == '\r' || c == '\n' || c == ',')
            out += ' ';
        else
            out += c;
    }
    // The column markers are the header's structure: a title must not bring its own.
    for (const char* marker : {"(X)", "(Y)", "(x)", "(y)"}) {
        for (size_t at; (at = out.find(marker)) != std::string::npos;) out.replace(at, 3, "( )");
    }
    return out;
}

void WriteTextDataFile(const std::vector<std::string>& titles, const TiDataFileSource& points,
                       char separator, const TFilePieceSink& out) {
    TPieceBuffer piece(out);
    std::string& text = piece.Text();
    const int channels = points.ChannelCount();
    int64_t rows = 0;
    for (int i = 0; i < channels; ++i) {
        const std::string t =
            SanitizeDataTitle(size_t(i) < titles.size() ? titles[size_t(i)] : "", separator);
        if (i) text += separator;
        text += t + "(X)" + separator + t + "(Y)";
        rows = std::max(rows, points.PointCount(i));
        piece.Flush();
    }
    text += "\r\n";
    for (int64_t r = 0; r < rows; ++r) {
        for (int i = 0; i < channels; ++i) {
            if (i) text += separator;
            if (r < points.PointCount(i)) {
                const TiFilePoint p = points.Point(i, r);
                text += FloatToStr(p.X);
                text += separator;
                text += PointYText(p);
            } else {
                text += separator;
            }
        }
        text += "\r\n";
        piece.Flush();
    }
    piece.Flush(true);
}

std::vector<uint8_t> BuildTextDataFile(const std::vector<std::string>& titles,
                                       const std::vector<TiFileChannel>& channels, char separator) {
    return Gathered([&](const TFilePieceSink& out) {
        WriteTextDataFile(titles, TiFileChannelsSource(channels), separator, out);
    });
}

std::string TooManyPointsText(int64_t maxPoints) {
    return "holds more than " + std::to_string(maxPoints) +
           " points, the most a data file may bring into a plot's buffers (" +
           std::to_string(kMaxPlotBufferBytes >> 20) + " MB)";
}

namespace {

// Lines held whole in memory have no fault of their own.
std::string LinesFault(const TTextLineReader&) { return {}; }
std::string LinesFault(const TByteLineReader& lines) {
    if (!lines.TooLong()) return {};
    return "expected at most " + std::to_string(lines.MaxLine()) + " bytes in a line";
}

// What a row that does not read makes of a text file. A last row without its line end was cut
// off by a crash while it was written: it is passed over, and the file gives the whole rows
// before it. Any other row is the file's fault.
template <class Lines>
TiDataFileContents RowFault(const Lines& lines, int lineNo, const std::string& what,
                            TiDataFileContents before) {
    if (lines.Ended()) return TextFault(lineNo, what);
    return before;
}

template <class Lines>
TiDataFileContents ParseTextDataLines(Lines& lines, int64_t maxPoints, size_t maxChannels) {
    std::string first, line;
    if (!lines.Next(first)) {
        const std::string fault = LinesFault(lines);
        return TextFault(1, fault.empty() ? "expected a header line" : fault);
    }
    const bool more = lines.Next(line);
    if (!more && !LinesFault(lines).empty()) return TextFault(2, LinesFault(lines));
    // A plot without channels writes an empty header and nothing else.
    if (TrimText(first).empty() && !more) return {};
    const char sep = first.find('\t') != std::string::npos ? '\t' : ',';
    // Counted before the header is split: a line of separators would otherwise make millions
    // of columns, and channels, from a few megabytes.
    const size_t columns = size_t(std::count(first.begin(), first.end(), sep)) + 1;
    if (columns > 2 * size_t(kMaxCompactIntervalChannels))
        return TextFault(1, "expected at most " + std::to_string(kMaxCompactIntervalChannels) +
                                " channels in the header");
    std::vector<std::string_view> head;
    SplitFields(first, sep, head);
    // Pairs first: with untitled channels a paired header also starts with "(X)" alone.
    bool paired = head.size() % 2 == 0;
    for (size_t i = 0; paired && i < head.size(); ++i)
        paired = EndsWithNoCase(std::string(TrimView(head[i])), i % 2 ? "(Y)" : "(X)");
    bool sharedX = !paired && SameText(std::string(TrimView(head[0])), "(X)");
    for (size_t i = 1; sharedX && i < head.size(); ++i)
        sharedX = EndsWithNoCase(std::string(TrimView(head[i])), "(Y)");
    if (!paired && !sharedX)
        return TextFault(1,
                         "expected a header of \"(X)\" and \"(Y)\" column pairs, or \"(X)\" "
                         "and \"(Y)\" columns");
    // The channels past the plot's are passed over: a log keeps the columns of a channel
    // deleted while it ran, and a wider plot's file still gives this one its channels.
    const size_t channels = std::min(sharedX ? head.size() - 1 : head.size() / 2, maxChannels);
    const size_t fields = sharedX ? channels + 1 : 2 * channels;
    TiDataFileContents out;
    out.Channels.resize(channels);
    int64_t points = 0;
    std::vector<std::string_view> f;
    std::vector<size_t> taken;  // the channels the row gave a point, to take back a torn row
    for (bool have = more; have; have = lines.Next(line)) {
        // An empty row holds no point.
        if (line.empty()) continue;
        const int lineNo = lines.LineNo();
        // Only the plot's columns are split; what a row holds past them is passed over.
        SplitFields(line, sep, f, fields);
        auto field = [&](size_t i) { return i < f.size() ? f[i] : std::string_view(); };
        // A torn row goes whole: the points its first columns gave are taken back.
        auto fault = [&](const std::string& what) {
            for (size_t c : taken) out.Channels[c].pop_back();
            return RowFault(lines, lineNo, what, std::move(out));
        };
        taken.clear();
        for (size_t c = 0; c < channels; ++c) {
            const std::string_view xText = TrimView(field(sharedX ? 0 : 2 * c));
            if (xText.empty()) continue;
            const auto x = ReadFileValue(std::string(xText));
            if (!x) return fault("expected a number for X, not " + Quoted(xText));
            TiFilePoint p;
            bool present = false;
            const std::string_view yText = field(sharedX ? c + 1 : 2 * c + 1);
            if (!ReadYField(yText, *x, present, p))
                return fault("expected a number, \"Null\" or \"Empty\" for Y, not " +
                             Quoted(TrimView(yText)));
            if (!present) continue;
            if (++points > maxPoints) return TextFault(lineNo, TooManyPointsText(maxPoints));
            out.Channels[c].push_back(p);
            taken.push_back(c);
        }
    }
    if (!LinesFault(lines).empty()) return TextFault(lines.LineNo() + 1, LinesFault(lines));
    return out;
}

}  // namespace

TiDataFileContents ParseTextDataFile(std::span<const uint8_t> bytes, int64_t maxPoints,
                                     size_t maxChannels) {
    const std::string text = DecodeFileText(bytes);
    TTextLineReader lines(text);
    return ParseTextDataLines(lines, maxPoints, maxChannels);
}

TiDataFileContents ParseTextDataFile(TByteInput& in, int64_t maxPoints, size_t maxChannels) {
    TByteLineReader lines(in, kMaxDataLineBytes);
    return ParseTextDataLines(lines, maxPoints, maxChannels);
}

std::string SharedXLogHeader(const std::vector<std::string>& titles, char separator) {
    std::string line = "(X)";
    for (const std::string& t : titles) line += separator + SanitizeDataTitle(t, separator) + "(Y)";
    return line;
}

std::string SharedXLogRow(double x, const std::vector<TiFilePoint>& values, char separator,
                          size_t channels) {
    std::string line = FloatToStr(x);
    for (size_t c = 0; c < channels; ++c) {
        line += separator;
        if (c < values.size()) line += PointYText(values[c]);
    }
    return line;
}

std::vector<uint8_t> CompactIntervalHeader(int channelCount) {
    const std::string head = std::string(kMagic) + "\r\n" + std::to_string(channelCount) + "\r\n";
    return {head.begin(), head.end()};
}

std::vector<uint8_t> CompactIntervalRow(int row, double x, const std::vector<TiFilePoint>& values,
                                        size_t channels) {
    std::vector<uint8_t> out;
    for (size_t c = 0; c < channels; ++c) {
        const bool has = c < values.size();
        if (row < 2) PutSingle(out, has ? values[c].X : x);
        // The format has no gap: a Null or Empty value is logged as no value.
        PutSingle(out, has && values[c].Status == ipdpsValid ? values[c].Y : double(kMissing));
    }
    return out;
}

std::string CompactIntervalRangeFault(int channel, int64_t point) {
    return "channel " + std::to_string(channel) + ", point " + std::to_string(point) + ": " +
           kCompactRangeFault;
}

std::string CompactIntervalRowFault(int row, double x, const std::vector<TiFilePoint>& values,
                                    size_t channels, std::span<const uint8_t> firstRows) {
    // A channel's X in row 0 sits at 8 * c, in row 1 a row of X and Y pairs further on.
    auto stored = [&](size_t at) {
        return at + 4 <= firstRows.size() ? double(SingleOf(firstRows.subspan(at).first<4>()))
                                          : double(kMissing);
    };
    for (size_t c = 0; c < channels; ++c) {
        const bool has = c < values.size();
        // A later row gives a channel the array left out no point, so no X to lose.
        if (row >= 2 && !has) continue;
        const double readX = row < 2
                                 ? StoredSingle(has ? values[c].X : x)
                                 : CompactIntervalX(row, stored(8 * c), stored(8 * (channels + c)));
        if (!ReadsBack(readX)) return CompactIntervalRangeFault(int(c), row);
        // A Y written as "no value" would not come back. A Null or Empty point is meant to be
        // written so, the format's only way to say it; a number is not, and the data file
        // refuses it.
        if (has && values[c].Status == ipdpsValid && !FitsSingle(values[c].Y))
            return CompactIntervalRangeFault(int(c), row);
    }
    return {};
}

std::vector<uint8_t> CompactIntervalNoValues(size_t count) {
    std::vector<uint8_t> out;
    for (size_t i = 0; i < count; ++i) PutRawSingle(out, kMissing);
    return out;
}

namespace {

// Why the points cannot go into a Compact Interval file, or "".
std::string CompactIntervalFault(const TiDataFileSource& points) {
    if (points.ChannelCount() < 1) return "Compact Interval files need at least one channel";
    for (int c = 0; c < points.ChannelCount(); ++c) {
        const int64_t n = points.PointCount(c);
        TiFilePoint first, second;
        for (int64_t i = 0; i < n; ++i) {
            const TiFilePoint p = points.Point(c, i);
            auto at = [&](const char* what) {
                return "channel " + std::to_string(c) + ", point " + std::to_string(i) + ": " +
                       what;
            };
            if (p.Status != ipdpsValid)
                return at("Compact Interval files cannot hold Null or Empty points");
            if (!FitsSingle(p.X) || !FitsSingle(p.Y)) return CompactIntervalRangeFault(c, i);
            if (i == 0) first = p;
            if (i == 1) second = p;
            if (i >= 2) {
                // The reader works X out from the singles of the first two, not from their own
                // X: where those do not fit a single exactly, later X drift from the plot's, the
                // further the longer the file, and can pass what the reader keeps while the
                // plot's still fit.
                const double readX =
                    CompactIntervalX(i, StoredSingle(first.X), StoredSingle(second.X));
                if (!ReadsBack(readX)) return CompactIntervalRangeFault(c, i);
                // Only the first two X are stored; later ones must follow their interval.
                const double expected = first.X + double(i) * (second.X - first.X);
                const double tolerance = 1e-6 * std::max({1.0, std::fabs(expected)});
                if (std::fabs(p.X - expected) > tolerance)
                    return at("X does not follow the interval of the first two points");
            }
        }
    }
    return {};
}

}  // namespace

std::string WriteCompactIntervalFile(const TiDataFileSource& points, const TFilePieceSink& out) {
    const std::string fault = CompactIntervalFault(points);
    if (!fault.empty()) return fault;
    const int channels = points.ChannelCount();
    TPieceBuffer piece(out);
    std::string& bytes = piece.Text();
    const std::vector<uint8_t> head = CompactIntervalHeader(channels);
    bytes.append(head.begin(), head.end());
    int64_t rows = 0;
    for (int c = 0; c < channels; ++c) rows = std::max(rows, points.PointCount(c));
    for (int64_t r = 0; r < rows; ++r) {
        for (int c = 0; c < channels; ++c) {
            const bool has = r < points.PointCount(c);
            const TiFilePoint p = has ? points.Point(c, r) : TiFilePoint{};
            if (r < 2) PutSingle(bytes, has ? p.X : kMissing);
            PutSingle(bytes, has ? p.Y : kMissing);
        }
        piece.Flush();
    }
    PutRawSingle(bytes, kEndMarker);
    piece.Flush(true);
    return {};
}

TiCompactIntervalBytes BuildCompactIntervalFile(const std::vector<TiFileChannel>& channels) {
    TiCompactIntervalBytes out;
    out.Bytes = Gathered([&](const TFilePieceSink& sink) {
        out.Error = WriteCompactIntervalFile(TiFileChannelsSource(channels), sink);
    });
    return out;
}

bool IsCompactIntervalFile(std::span<const uint8_t> bytes) {
    const size_t n = std::strlen(kMagic);
    if (bytes.size() < n) return false;
    std::string head(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(n));
    if (!SameText(head, kMagic)) return false;
    return bytes.size() == n || bytes[n] == '\r' || bytes[n] == '\n';
}

bool IsCompactIntervalFile(TByteInput& in) {
    return IsCompactIntervalFile(in.Peek(std::strlen(kMagic) + 1));
}

size_t DataFileByteLimit(TByteInput& in, size_t maxChannels) {
    auto isEnd = [](uint8_t b) { return b == '\r' || b == '\n'; };
    if (IsCompactIntervalFile(in)) {
        // The count is the second line, a few digits long, blanks around them as the reader
        // takes it.
        const std::span<const uint8_t> head = in.Peek(std::strlen(kMagic) + 32);
        size_t at = std::strlen(kMagic);
        while (at < head.size() && (isEnd(head[at]) || head[at] <= ' ')) ++at;
        int64_t count = 0;
        size_t digits = 0;
        for (; at < head.size() && head[at] >= '0' && head[at] <= '9' && digits < 9; ++digits)
            count = count * 10 + (head[at++] - '0');
        // Anything else is refused by the reader, at the least limit.
        if (count < 1 || count > kMaxCompactIntervalChannels) return kMaxDataFileBytes;
        return MaxDataFileBytes(4 * std::min(size_t(count), maxChannels), at + 2);
    }
    // The header line, looked at in growing pieces up to the longest line the reader takes.
    std::span<const uint8_t> head;
    size_t end = 0;
    for (size_t n = 4096;; n *= 2) {
        head = in.Peek(n);
        end = size_t(std::find_if(head.begin(), head.end(), isEnd) - head.begin());
        if (end < head.size() || head.size() < n || n > kMaxDataLineBytes) break;
    }
    if (end == head.size() || end > kMaxDataLineBytes) return kMaxDataFileBytes;
    const auto first = head.first(end);
    const uint8_t sep = std::find(first.begin(), first.end(), '\t') != first.end() ? '\t' : ',';
    const size_t columns = size_t(std::count(first.begin(), first.end(), sep)) + 1;
    if (columns > 2 * size_t(kMaxCompactIntervalChannels)) return kMaxDataFileBytes;
    // A row's separators before the last column read, and its line end: the columns of the
    // channels past the plot's are passed over, and grant no more time to the load.
    return MaxDataFileBytes(std::min(columns, 2 * maxChannels) + 1, end + 2);
}

TiDataFileContents ParseCompactIntervalFile(std::span<const uint8_t> bytes, int64_t maxPoints,
                                            size_t maxChannels) {
    TByteInput in(bytes);
    return ParseCompactIntervalFile(in, maxPoints, maxChannels);
}

TiDataFileContents ParseCompactIntervalFile(TByteInput& in, int64_t maxPoints, size_t maxChannels) {
    TiDataFileContents out;
    auto fault = [&](int64_t offset, const std::string& what) {
        out.Channels.clear();
        out.Error = what;
        out.Offset = offset;
        return out;
    };
    // The two lines before the values are short: one a little longer than any is the fault.
    constexpr size_t kLongestHeadLine = 64;
    auto readLine = [&](std::string& line) {
        line.clear();
        for (;;) {
            const std::span<const uint8_t> held = in.Available();
            if (held.empty()) return false;
            const auto end = std::find(held.begin(), held.end(), uint8_t('\n'));
            const size_t n = static_cast<size_t>(end - held.begin());
            for (size_t i = 0; i < n && line.size() <= kLongestHeadLine; ++i)
                if (held[i] != '\r') line += static_cast<char>(held[i]);
            const bool ended = end != held.end();
            in.Skip(ended ? n + 1 : n);
            // A line past the longest is refused as it reads, without reading the rest of it.
            if (ended || line.size() > kLongestHeadLine) return true;
        }
    };
    std::string line;
    if (!readLine(line) || !SameText(line, kMagic))
        return fault(0, "expected \"Compact Interval\" on the first line");
    const int64_t countAt = in.Offset();
    if (!readLine(line)) return fault(countAt, "expected the channel count line");
    int count = 0;
    const std::string t = TrimText(line);
    bool digits = !t.empty() && t.size() <= 9;
    for (char c : t) digits = digits && c >= '0' && c <= '9';
    if (digits) count = std::stoi(t);
    if (!digits || count < 1 || count > kMaxCompactIntervalChannels)
        return fault(countAt, "expected a channel count from 1 to " +
                                  std::to_string(kMaxCompactIntervalChannels));
    // The channels past the plot's are read over: every row holds them all.
    out.Channels.resize(std::min(static_cast<size_t>(count), maxChannels));
    std::vector<double> x0(static_cast<size_t>(count)), x1(static_cast<size_t>(count));
    auto readSingle = [&](double& v) {
        const std::span<const uint8_t> b = in.Peek(4);
        if (b.size() < 4) return false;
        v = SingleOf(b.first<4>());
        in.Skip(4);
        return true;
    };
    int64_t points = 0;
    for (int row = 0;; ++row) {
        for (int c = 0; c < count; ++c) {
            const int64_t at = in.Offset();
            // The end of the file after a whole row ends the data as the marker does.
            if (c == 0 && in.AtEnd()) return out;
            double x = 0, y = 0;
            // A file that ends inside a row was cut off by a crash while a log wrote it: the
            // values before the cut are whole and load.
            if (row < 2 && !readSingle(x)) return out;
            if (row < 2 && x > 1.5e38) return out;
            if (!readSingle(y)) return out;
            if (y > 1.5e38) return out;
            if (std::isnan(x) || std::isnan(y)) return fault(at, "Invalid Data");
            const size_t ci = static_cast<size_t>(c);
            if (row == 0) x0[ci] = x;
            if (row == 1) x1[ci] = x;
            x = CompactIntervalX(row, x0[ci], x1[ci]);
            if (ci < out.Channels.size() && ReadsBack(x) && ReadsBack(y)) {
                if (++points > maxPoints) return fault(at, TooManyPointsText(maxPoints));
                out.Channels[ci].push_back({x, y, ipdpsValid});
            }
        }
    }
}

std::string ChannelDataLine(const TiFilePoint& point, char separator) {
    return FloatToStr(point.X) + separator +
           (point.Status == ipdpsNull ? std::string("Null") : FloatToStr(point.Y));
}

namespace {

// How text stands to a number as FloatToStr writes it: an optional minus, digits, a point and
// digits, an "E", an optional minus and digits; or a word for what is no number, and "Null"
// for a Y that is a gap.
TChannelRowFit NumberFit(std::string_view t, bool nullWord) {
    if (t.size() > kMaxNumberTextBytes) return TChannelRowFit::None;
    TChannelRowFit word = TChannelRowFit::None;
    for (std::string_view w : {"NAN", "INF", "-INF", "Null"}) {
        if (w == "Null" && !nullWord) continue;
        if (t == w) return TChannelRowFit::Whole;
        if (w.starts_with(t)) word = TChannelRowFit::Start;
    }
    size_t i = 0;
    auto digits = [&] {
        const size_t from = i;
        while (i < t.size() && t[i] >= '0' && t[i] <= '9') ++i;
        return i > from;
    };
    if (i < t.size() && t[i] == '-') ++i;
    bool whole = digits();
    if (whole && i < t.size() && t[i] == '.') {
        ++i;
        whole = digits();
    }
    if (whole && i < t.size() && t[i] == 'E') {
        ++i;
        if (i < t.size() && t[i] == '-') ++i;
        whole = digits();
    }
    if (i < t.size()) return word;
    return whole ? TChannelRowFit::Whole : TChannelRowFit::Start;
}

}  // namespace

TChannelRowFit ChannelRowFit(std::string_view text) {
    const size_t sep = text.find_first_of("\t,");
    if (sep == std::string_view::npos)
        return NumberFit(text, false) == TChannelRowFit::None ? TChannelRowFit::None
                                                              : TChannelRowFit::Start;
    if (NumberFit(text.substr(0, sep), false) != TChannelRowFit::Whole) return TChannelRowFit::None;
    return NumberFit(text.substr(sep + 1), true);
}

char ChannelFileSeparator(std::string_view firstLine) {
    return firstLine.find('\t') != std::string_view::npos ? '\t' : ',';
}

std::vector<uint8_t> BuildChannelDataFile(const TiFileChannel& points, char separator) {
    std::vector<std::string> lines;
    for (const TiFilePoint& p : points)
        if (p.Status != ipdpsEmpty) lines.push_back(ChannelDataLine(p, separator));
    return JoinTextLines(lines);
}

namespace {

template <class Lines>
TiDataFileContents ParseChannelDataLines(Lines& lines, int64_t maxPoints) {
    TiDataFileContents out;
    out.Channels.resize(1);
    std::string line;
    char sep = ',';
    while (lines.Next(line)) {
        const int lineNo = lines.LineNo();
        if (lineNo == 1) sep = ChannelFileSeparator(line);
        const size_t at = line.find(sep);
        const std::string xText = at == std::string::npos ? "" : TrimText(line.substr(0, at));
        if (xText.empty()) continue;
        const std::string yText = TrimText(line.substr(at + 1));
        const auto x = ReadFileValue(xText);
        if (!x)
            return RowFault(lines, lineNo, "expected a number for X, not " + Quoted(xText),
                            std::move(out));
        const bool isNull = SameText(yText, "Null");
        const auto y = isNull ? std::optional<double>(0) : ReadFileValue(yText);
        if (!y)
            return RowFault(lines, lineNo,
                            "expected a number or \"Null\" for Y, not " + Quoted(yText),
                            std::move(out));
        // Counted once the row reads: a torn row past the last point a file may hold adds none.
        if (int64_t(out.Channels[0].size()) >= maxPoints)
            return TextFault(lineNo, TooManyPointsText(maxPoints));
        out.Channels[0].push_back({*x, *y, isNull ? ipdpsNull : ipdpsValid});
    }
    if (!LinesFault(lines).empty()) return TextFault(lines.LineNo() + 1, LinesFault(lines));
    return out;
}

}  // namespace

TiDataFileContents ParseChannelDataFile(std::span<const uint8_t> bytes, int64_t maxPoints) {
    const std::string text = DecodeFileText(bytes);
    TTextLineReader lines(text);
    return ParseChannelDataLines(lines, maxPoints);
}

TiDataFileContents ParseChannelDataFile(TByteInput& in, int64_t maxPoints) {
    TByteLineReader lines(in, kMaxDataLineBytes);
    return ParseChannelDataLines(lines, maxPoints);
}
