#pragma once
// What the plot's data log and a channel's own log share: a log grows by appending to its file,
// and a log a crash cut off inside its last row is made whole before it goes on.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

// Each raises EiError naming the file when it cannot read or write it. Bytes the disk refuses
// leave the file as it was before the append, so a log's rows, held until they are in the file,
// can go again without a torn row in front of them.
void AppendBytes(const std::string& fileName, std::span<const uint8_t> bytes);
// The last n bytes of a file of the given length (all of it when shorter).
std::vector<uint8_t> ReadFileTail(const std::string& fileName, int64_t length, size_t n);
void CutFile(const std::string& fileName, int64_t length);

// A text log of the given length, its first headerBytes a header, whose last row may have lost
// its line end: the row keeps its fields a separator closes, and gets its line end, when reads
// takes those fields and the line end as a row of the log; otherwise the row goes whole.
void MendTornTextLog(const std::string& fileName, int64_t headerBytes, int64_t length,
                     char separator, const std::function<bool(std::span<const uint8_t>)>& reads);

// A channel's log of the given length, to be appended to. A channel's log has no header to tell
// it from another file, so it is known by its rows: its first line is a row the channel writes,
// and so is its last, or what a crash left of one after a whole row. A row is only X and Y, so
// a last row that lost any of its text goes whole; a file that holds only the start of a row
// goes whole too. Any other file raises EiError naming it, and is left as it was. Gives the
// separator the log's rows are written with, its first row's; none when it holds no row.
std::optional<char> MendTornChannelLog(const std::string& fileName, int64_t length);
