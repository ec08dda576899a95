#pragma once
// The plot's data files as pure functions between bytes and a staging model of points: the
// separated text table (one X and Y column pair per channel), the shared-X text log (one X
// column, one Y column per channel), the byte format "Compact Interval" and a channel's own
// data and log lines. Every parser checks what it reads (counts, numbers, complete rows) and
// gives the first fault with its line or byte offset; nothing is applied from a file that does
// not read whole. A text file takes back the words its writers put for a value that is no finite
// number, and no other spelling of one.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "controls/instrument/iPlotDataStore.h"
#include "controls/instrument/iPlotFileText.h"

struct TiFilePoint {
    double X = 0, Y = 0;
    TiPlotDataPointStatus Status = ipdpsValid;
    // The same point as a file holds it: a value that is no number is the same as another.
    bool operator==(const TiFilePoint& o) const {
        auto same = [](double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); };
        return same(X, o.X) && same(Y, o.Y) && Status == o.Status;
    }
};
using TiFileChannel = std::vector<TiFilePoint>;

struct TiDataFileContents {
    std::vector<TiFileChannel> Channels;
    std::string Error;    // empty when the whole file read
    int Line = 0;         // 1-based line of the fault in a text file
    int64_t Offset = -1;  // byte offset of the fault in a Compact Interval file
};

// The most channels a data file may hold: a Compact Interval file's count, a text file's header.
constexpr int kMaxCompactIntervalChannels = 10000;
// The most points a data file may bring, all its channels together: a plot's buffer budget in
// the standard store. Each parser stops at the first point past its maxPoints, so a file of
// tiny rows costs no more than the points it may bring.
constexpr int64_t kMaxFilePoints = kMaxPlotBufferBytes / 24;
// The longest a channel's own data file may be, and the least a plot's is held to (one of many
// channels may be longer: MaxDataFileBytes). A point takes 24 bytes in the standard store and at
// most 51 bytes of text in the files the plot writes (two numbers of 24 characters, a separator and
// the line end); at 72 bytes a point the limit leaves room for the empty columns of channels that
// end early. Files are read a piece at a time, so a load holds the points it brings, not the file:
// the limit bounds the time a load may take, the points budget its memory.
constexpr size_t kMaxDataFileBytes = size_t(kMaxPlotBufferBytes) * 3;
// The longest line of a text data file: a header of many long titles, or a row of every channel.
constexpr size_t kMaxDataLineBytes = size_t(16) << 20;
// The most bytes of text a number takes in the files: FloatToStr's longest, as
// "-2.2250738585072014E-308".
constexpr size_t kMaxNumberTextBytes = 24;
// The longest data file, after a header of headerBytes, whose rows take rowBytes besides their
// points' numbers (a text row's separators and line end, a Compact Interval row's singles): a row
// for each of the most points a file may bring, which is what the plot writes for one channel
// that holds them all beside channels of one point; never less than kMaxDataFileBytes. A wide
// plot writes every channel's columns on every row, so what it may write, and read back, grows
// with its channel count.
constexpr size_t MaxDataFileBytes(size_t rowBytes, size_t headerBytes) {
    const size_t most = headerBytes +
                        size_t(kMaxFilePoints) * (rowBytes + 2 * kMaxNumberTextBytes) +
                        2 * rowBytes + 4;
    return most > kMaxDataFileBytes ? most : kMaxDataFileBytes;
}
// The longest any header allows: what a file is held to before its header is read.
constexpr size_t kMaxAnyDataFileBytes =
    std::max(MaxDataFileBytes(4 * size_t(kMaxCompactIntervalChannels), 64),
             MaxDataFileBytes(2 * size_t(kMaxCompactIntervalChannels) + 1, kMaxDataLineBytes + 2));
// The longest a plot's data file may be, from the header at the input's start (not taken): as
// MaxDataFileBytes for the channels that will be read, those the header names up to maxChannels
// (the plot's); a header that names none the reader takes leaves kMaxDataFileBytes. A header's
// claim of many channels buys no time for a plot of few: the file is refused from its length.
size_t DataFileByteLimit(TByteInput& in, size_t maxChannels);
// The fault of a file with more than maxPoints points, naming the limit.
std::string TooManyPointsText(int64_t maxPoints);

// The header's title text: separators, tabs, line breaks and the column markers it must not
// hold are replaced, so the header always splits into the columns written.
std::string SanitizeDataTitle(const std::string& title, char separator);

// The points a data file is written from, one at a time: a plot's channels as they are, without
// a copy of them all beside them.
class TiDataFileSource {
  public:
    virtual ~TiDataFileSource() = default;
    virtual int ChannelCount() const = 0;
    virtual int64_t PointCount(int channel) const = 0;
    virtual TiFilePoint Point(int channel, int64_t index) const = 0;
};
// Points held in memory as a source.
class TiFileChannelsSource : public TiDataFileSource {
  public:
    explicit TiFileChannelsSource(const std::vector<TiFileChannel>& channels)
        : channels_(channels) {}
    int ChannelCount() const override { return static_cast<int>(channels_.size()); }
    int64_t PointCount(int channel) const override {
        return static_cast<int64_t>(channels_[size_t(channel)].size());
    }
    TiFilePoint Point(int channel, int64_t index) const override {
        return channels_[size_t(channel)][size_t(index)];
    }

  private:
    const std::vector<TiFileChannel>& channels_;
};

// Text table: header "<title>(X)", "<title>(Y)" per channel, then a row per point index; a
// channel without that point leaves its two columns empty. Written to out in pieces of about
// a megabyte, so the writer holds a piece, not the file.
void WriteTextDataFile(const std::vector<std::string>& titles, const TiDataFileSource& points,
                       char separator, const TFilePieceSink& out);
std::vector<uint8_t> BuildTextDataFile(const std::vector<std::string>& titles,
                                       const std::vector<TiFileChannel>& channels, char separator);
// Reads either text layout, told apart by the header's structure: "(X)" alone in the first
// column and "(Y)" columns after it is the shared-X log, "(X)"/"(Y)" pairs the table. The
// separator is the tab when the header holds one, else the comma. Gives as many channels as
// the header names, up to maxChannels; the columns past them, in the header or in a row, are
// passed over. A last row without its line end that does not read (a log cut off by a crash)
// is passed over too.
TiDataFileContents ParseTextDataFile(std::span<const uint8_t> bytes,
                                     int64_t maxPoints = kMaxFilePoints,
                                     size_t maxChannels = kMaxCompactIntervalChannels);
// The same, read a piece at a time (a file's TByteInput): what it holds is the points it reads.
TiDataFileContents ParseTextDataFile(TByteInput& in, int64_t maxPoints = kMaxFilePoints,
                                     size_t maxChannels = kMaxCompactIntervalChannels);

// The shared-X log's header and one row of its `channels` columns; a Null point is "Null", an
// Empty one "Empty", and a channel past the values given (one the logged array left out) an
// empty column.
std::string SharedXLogHeader(const std::vector<std::string>& titles, char separator);
std::string SharedXLogRow(double x, const std::vector<TiFilePoint>& values, char separator,
                          size_t channels);

// Compact Interval: magic, channel count, per row the X of rows 0 and 1 and every Y as
// little-endian singles, the end marker. Refuses (error set, no bytes) what the format cannot
// hold: Null or Empty points, values a single cannot carry, X values after the second row that
// do not follow the interval of the first two, and those whose X the reader, working it out
// from the first two rows' singles, would carry past what it keeps.
struct TiCompactIntervalBytes {
    std::vector<uint8_t> Bytes;
    std::string Error;
};
TiCompactIntervalBytes BuildCompactIntervalFile(const std::vector<TiFileChannel>& channels);
// The same written to out in pieces; the fault, with nothing written, or "".
std::string WriteCompactIntervalFile(const TiDataFileSource& points, const TFilePieceSink& out);
// The header alone (magic and count), as a log begins.
std::vector<uint8_t> CompactIntervalHeader(int channelCount);
// The bytes of row `row` of a log of `channels` channels: X for rows 0 and 1, then Y, per
// channel. A channel past the values given has the file's "no value" for its Y, and for its X
// the row's x: the X of the first two rows is all the reader learns of a channel's X.
std::vector<uint8_t> CompactIntervalRow(int row, double x, const std::vector<TiFilePoint>& values,
                                        size_t channels);
// What is said of a point whose X or Y a Compact Interval file cannot hold.
std::string CompactIntervalRangeFault(int channel, int64_t point);
// Why row `row` of a log cannot take these values (X as CompactIntervalRow picks them), or "":
// the reader would not give a channel of the row back its point. A Y a single cannot carry is
// refused as the data file refuses it; a Null or Empty one is logged as "no value" (the
// format's only way to say it), which loads as no point. Rows 0 and 1 carry the X every
// later row follows, so a value a single cannot hold there would leave the whole log without
// its X. A later row carries none: the reader works a channel's X out from the singles of its
// first two rows, which firstRows holds as the log wrote them (CompactIntervalRow's bytes of
// rows 0 and 1), and a step that fits can still carry it past what the reader keeps.
std::string CompactIntervalRowFault(int row, double x, const std::vector<TiFilePoint>& values,
                                    size_t channels, std::span<const uint8_t> firstRows);
// The count must be 1 to kMaxCompactIntervalChannels; reading stops at the end marker or at
// the end of the file, inside a row too (a log cut off by a crash: the values before the cut
// load). Rows after the second take X from the first two rows' interval. Gives the count's
// channels up to maxChannels; the values of the others are read over.
TiDataFileContents ParseCompactIntervalFile(std::span<const uint8_t> bytes,
                                            int64_t maxPoints = kMaxFilePoints,
                                            size_t maxChannels = kMaxCompactIntervalChannels);
TiDataFileContents ParseCompactIntervalFile(TByteInput& in, int64_t maxPoints = kMaxFilePoints,
                                            size_t maxChannels = kMaxCompactIntervalChannels);
// The single the format writes for "no value", count times: what completes a row a crash cut.
std::vector<uint8_t> CompactIntervalNoValues(size_t count);
bool IsCompactIntervalFile(std::span<const uint8_t> bytes);
// Looks at the input's first line without taking it.
bool IsCompactIntervalFile(TByteInput& in);

// A channel's data file: "X<sep>Y" per point, "Null" for a gap, Empty points left out.
std::vector<uint8_t> BuildChannelDataFile(const TiFileChannel& points, char separator);
// One row, without its line end: X and Y as FloatToStr writes them ("-1.5E-7", "1000000",
// "INF", "NAN"), or "Null" for Y. ChannelRowFit knows this form: the two change together.
std::string ChannelDataLine(const TiFilePoint& point, char separator);
// The longest row ChannelDataLine writes, without its line end.
constexpr size_t kMaxChannelRowBytes = 2 * kMaxNumberTextBytes + 1;
// How text stands to a row ChannelDataLine writes with either separator (tab or comma), without
// its line end: the whole row, only its start (what a crash leaves of it), or no part of one.
// A whole row is the start of a longer one too ("1<tab>2" of "1<tab>2.5"): it fits as Whole.
enum class TChannelRowFit { None, Start, Whole };
TChannelRowFit ChannelRowFit(std::string_view text);
// The separator a channel's data file is read with, and its log goes on in: the tab when its
// first line holds one, else the comma.
char ChannelFileSeparator(std::string_view firstLine);
// The separator is ChannelFileSeparator's of the first line; lines with an empty X are skipped;
// "Null" in any case is a gap. A last line without its line end that does not read (a log cut off
// by a crash) is passed over, as ParseTextDataFile passes over such a row.
TiDataFileContents ParseChannelDataFile(std::span<const uint8_t> bytes,
                                        int64_t maxPoints = kMaxFilePoints);
TiDataFileContents ParseChannelDataFile(TByteInput& in, int64_t maxPoints = kMaxFilePoints);
