#include "controls/instrument/iPlotDataFiles.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstring>

#include "controls/instrument/iPlotFileText.h"
#include "controls/instrument/iPropText.h"
#include "platform/ui/Classes.h"

namespace {

constexpr char kMagic[] = "Compact Interval";
// A missing value and the end of the data, as singles.
constexpr float kMissing = 1e38f;
constexpr float kEndMarker = 2e38f;
// Larger magnitudes read back as a missing value or the end marker.
constexpr double kLargestCompactValue = 9e37;

std::vector<std::string> SplitFields(const std::string& line, char separator) {
    std::vector<std::string> fields;
    size_t start = 0;
    for (;;) {
        const size_t at = line.find(separator, start);
        fields.push_back(line.substr(start, at - start));
        if (at == std::string::npos) return fields;
        start = at + 1;
    }
}

bool EndsWithNoCase(const std::string& text, const std::string& tail) {
    return text.size() >= tail.size() && SameText(text.substr(text.size() - tail.size()), tail);
}

std::string PointYText(const TiFilePoint& p) {
    if (p.Status == ipdpsNull) return "Null";
    if (p.Status == ipdpsEmpty) return "Empty";
    return FloatToStr(p.Y);
}

// One Y field: blank (no point), Null, Empty or a number; false for anything else.
bool ReadYField(const std::string& text, double x, bool& present, TiFilePoint& point) {
    const std::string t = TrimText(text);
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
    const auto y = ReadFileFloat(t);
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

bool FitsSingle(double v) { return std::isfinite(v) && std::fabs(v) <= kLargestCompactValue; }

void PutRawSingle(std::vector<uint8_t>& out, float v) {
    uint32_t bits = 0;
    std::memcpy(&bits, &v, 4);
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(bits >> (8 * i)));
}

// A value a single cannot carry is written as the file's "no value".
void PutSingle(std::vector<uint8_t>& out, double value) {
    PutRawSingle(out, FitsSingle(value) ? static_cast<float>(value) : kMissing);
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

std::vector<uint8_t> BuildTextDataFile(const std::vector<std::string>& titles,
                                       const std::vector<TiFileChannel>& channels, char separator) {
    std::vector<std::string> lines;
    std::string header;
    size_t rows = 0;
    for (size_t i = 0; i < channels.size(); ++i) {
        const std::string t = SanitizeDataTitle(i < titles.size() ? titles[i] : "", separator);
        if (i) header += separator;
        header += t + "(X)" + separator + t + "(Y)";
        rows = std::max(rows, channels[i].size());
    }
    lines.push_back(header);
    for (size_t r = 0; r < rows; ++r) {
        std::string line;
        for (size_t i = 0; i < channels.size(); ++i) {
            if (i) line += separator;
            if (r < channels[i].size())
                line += FloatToStr(channels[i][r].X) + separator + PointYText(channels[i][r]);
            else
                line += separator;
        }
        lines.push_back(line);
    }
    return JoinTextLines(lines);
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

template <class Lines>
TiDataFileContents ParseTextDataLines(Lines& lines, int64_t maxPoints) {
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
    const std::vector<std::string> head = SplitFields(first, sep);
    // Pairs first: with untitled channels a paired header also starts with "(X)" alone.
    bool paired = head.size() % 2 == 0;
    for (size_t i = 0; paired && i < head.size(); ++i)
        paired = EndsWithNoCase(TrimText(head[i]), i % 2 ? "(Y)" : "(X)");
    bool sharedX = !paired && SameText(TrimText(head[0]), "(X)");
    for (size_t i = 1; sharedX && i < head.size(); ++i)
        sharedX = EndsWithNoCase(TrimText(head[i]), "(Y)");
    if (!paired && !sharedX)
        return TextFault(1,
                         "expected a header of \"(X)\" and \"(Y)\" column pairs, or \"(X)\" "
                         "and \"(Y)\" columns");
    const size_t channels = sharedX ? head.size() - 1 : head.size() / 2;
    TiDataFileContents out;
    out.Channels.resize(channels);
    int64_t points = 0;
    std::vector<std::string> f;
    for (bool have = more; have; have = lines.Next(line)) {
        // An empty row holds no point.
        if (line.empty()) continue;
        const int lineNo = lines.LineNo();
        // Counted before the row is split, as the header's columns are.
        if (size_t(std::count(line.begin(), line.end(), sep)) + 1 > head.size())
            return TextFault(lineNo,
                             "expected at most " + std::to_string(head.size()) + " columns");
        f = SplitFields(line, sep);
        auto field = [&](size_t i) { return i < f.size() ? f[i] : std::string(); };
        for (size_t c = 0; c < channels; ++c) {
            const std::string xText = TrimText(field(sharedX ? 0 : 2 * c));
            if (xText.empty()) continue;
            const auto x = ReadFileFloat(xText);
            if (!x) return TextFault(lineNo, "expected a number for X, not \"" + xText + "\"");
            TiFilePoint p;
            bool present = false;
            const std::string yText = field(sharedX ? c + 1 : 2 * c + 1);
            if (!ReadYField(yText, *x, present, p))
                return TextFault(lineNo, "expected a number, \"Null\" or \"Empty\" for Y, not \"" +
                                             TrimText(yText) + "\"");
            if (!present) continue;
            if (++points > maxPoints) return TextFault(lineNo, TooManyPointsText(maxPoints));
            out.Channels[c].push_back(p);
        }
    }
    if (!LinesFault(lines).empty()) return TextFault(lines.LineNo() + 1, LinesFault(lines));
    return out;
}

}  // namespace

TiDataFileContents ParseTextDataFile(std::span<const uint8_t> bytes, int64_t maxPoints) {
    const std::string text = DecodeFileText(bytes);
    TTextLineReader lines(text);
    return ParseTextDataLines(lines, maxPoints);
}

TiDataFileContents ParseTextDataFile(TByteInput& in, int64_t maxPoints) {
    TByteLineReader lines(in, kMaxDataLineBytes);
    return ParseTextDataLines(lines, maxPoints);
}

std::string SharedXLogHeader(const std::vector<std::string>& titles, char separator) {
    std::string line = "(X)";
    for (const std::string& t : titles) line += separator + SanitizeDataTitle(t, separator) + "(Y)";
    return line;
}

std::string SharedXLogRow(double x, const std::vector<TiFilePoint>& values, char separator) {
    std::string line = FloatToStr(x);
    for (const TiFilePoint& p : values) line += separator + PointYText(p);
    return line;
}

std::vector<uint8_t> CompactIntervalHeader(int channelCount) {
    const std::string head = std::string(kMagic) + "\r\n" + std::to_string(channelCount) + "\r\n";
    return {head.begin(), head.end()};
}

std::vector<uint8_t> CompactIntervalRow(int row, const std::vector<TiFilePoint>& values) {
    std::vector<uint8_t> out;
    for (const TiFilePoint& p : values) {
        if (row < 2) PutSingle(out, p.X);
        // The format has no gap: a Null or Empty value is logged as no value.
        PutSingle(out, p.Status == ipdpsValid ? p.Y : double(kMissing));
    }
    return out;
}

TiCompactIntervalBytes BuildCompactIntervalFile(const std::vector<TiFileChannel>& channels) {
    TiCompactIntervalBytes out;
    if (channels.empty()) {
        out.Error = "Compact Interval files need at least one channel";
        return out;
    }
    size_t rows = 0;
    for (size_t c = 0; c < channels.size(); ++c) {
        const TiFileChannel& ch = channels[c];
        rows = std::max(rows, ch.size());
        for (size_t i = 0; i < ch.size(); ++i) {
            const std::string where =
                "channel " + std::to_string(c) + ", point " + std::to_string(i) + ": ";
            if (ch[i].Status != ipdpsValid) {
                out.Error = where + "Compact Interval files cannot hold Null or Empty points";
                return out;
            }
            if (!FitsSingle(ch[i].X) || !FitsSingle(ch[i].Y)) {
                out.Error = where + "value outside the range a Compact Interval file holds";
                return out;
            }
            if (i >= 2) {
                // Only the first two X are stored; later ones must follow their interval.
                const double expected = ch[0].X + double(i) * (ch[1].X - ch[0].X);
                const double tolerance = 1e-6 * std::max({1.0, std::fabs(expected)});
                if (std::fabs(ch[i].X - expected) > tolerance) {
                    out.Error = where + "X does not follow the interval of the first two points";
                    return out;
                }
            }
        }
    }
    out.Bytes = CompactIntervalHeader(static_cast<int>(channels.size()));
    for (size_t r = 0; r < rows; ++r) {
        for (const TiFileChannel& ch : channels) {
            const bool has = r < ch.size();
            if (r < 2) PutSingle(out.Bytes, has ? ch[r].X : kMissing);
            PutSingle(out.Bytes, has ? ch[r].Y : kMissing);
        }
    }
    PutRawSingle(out.Bytes, kEndMarker);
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

TiDataFileContents ParseCompactIntervalFile(std::span<const uint8_t> bytes, int64_t maxPoints) {
    TByteInput in(bytes);
    return ParseCompactIntervalFile(in, maxPoints);
}

TiDataFileContents ParseCompactIntervalFile(TByteInput& in, int64_t maxPoints) {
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
    out.Channels.resize(static_cast<size_t>(count));
    std::vector<double> x0(static_cast<size_t>(count)), step(static_cast<size_t>(count));
    auto readSingle = [&](double& v) {
        const std::span<const uint8_t> b = in.Peek(4);
        if (b.size() < 4) return false;
        uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) bits |= uint32_t(b[i]) << (8 * i);
        float f = 0;
        std::memcpy(&f, &bits, 4);
        v = f;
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
            if (row < 2 && !readSingle(x)) return fault(at, "Invalid Data");
            if (row < 2 && x > 1.5e38) return out;
            if (!readSingle(y)) return fault(in.Offset(), "Invalid Data");
            if (y > 1.5e38) return out;
            if (std::isnan(x) || std::isnan(y)) return fault(at, "Invalid Data");
            const size_t ci = static_cast<size_t>(c);
            if (row == 0) x0[ci] = x;
            if (row == 1) step[ci] = x - x0[ci];
            if (row >= 2) x = x0[ci] + double(row) * step[ci];
            if (std::fabs(x) < kLargestCompactValue && std::fabs(y) < kLargestCompactValue) {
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
        if (lineNo == 1) sep = line.find('\t') != std::string::npos ? '\t' : ',';
        const size_t at = line.find(sep);
        const std::string xText = at == std::string::npos ? "" : TrimText(line.substr(0, at));
        if (xText.empty()) continue;
        if (int64_t(out.Channels[0].size()) >= maxPoints)
            return TextFault(lineNo, TooManyPointsText(maxPoints));
        const std::string yText = TrimText(line.substr(at + 1));
        const auto x = ReadFileFloat(xText);
        if (!x) return TextFault(lineNo, "expected a number for X, not \"" + xText + "\"");
        if (SameText(yText, "Null")) {
            out.Channels[0].push_back({*x, 0, ipdpsNull});
            continue;
        }
        const auto y = ReadFileFloat(yText);
        if (!y)
            return TextFault(lineNo, "expected a number or \"Null\" for Y, not \"" + yText + "\"");
        out.Channels[0].push_back({*x, *y, ipdpsValid});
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
