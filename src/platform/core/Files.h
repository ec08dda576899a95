#pragma once
// Whole-file helpers. Saves go to a temporary file in the same folder that is renamed over the
// target, so a failed save never destroys the old file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// More than any file the program writes or reads (its window descriptions take under 1 MB, a
// day's data log of a dozen channels sampled each second some 10 MB): a longer one is refused
// from its length alone, before a byte of it is read.
inline constexpr size_t kMaxReadFileBytes = size_t(16) << 20;
// Settings files of name-and-value lines (a control's properties, schemes, a plot's settings,
// annotations and translations) are read as a list of lines, some forty bytes a line however
// short: their limit keeps a file of empty lines within some eighty megabytes. The settings a
// plot writes take one or two kilobytes a channel.
inline constexpr size_t kMaxSettingsFileBytes = size_t(4) << 20;

// Every reader of a file comes through here. Only a regular file is read: a FIFO, a device or a
// folder is refused at once, never waited on (opening a FIFO blocks until a writer comes).
// At most maxBytes of the file, or nothing when it cannot be read.
std::optional<std::vector<uint8_t>> ReadFileHead(const std::string& path, size_t maxBytes);
enum class TFileFault { None, Unreadable, TooLong };
// The whole file, or nothing when it cannot be read or is longer than maxBytes; fault, when
// given, tells which.
std::optional<std::vector<uint8_t>> ReadAllBytes(const std::string& path,
                                                 size_t maxBytes = kMaxReadFileBytes,
                                                 TFileFault* fault = nullptr);
// Words a message carries after a file's name, naming the limit: "is longer than 16 MB, the
// most a file may hold".
std::string FileTooLongText(size_t maxBytes = kMaxReadFileBytes);
// Writes atomically; false (old file untouched) on any failure.
bool WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool WriteAllText(const std::string& path, const std::string& text);
bool FileExists(const std::string& path);
// -1 when the file does not exist.
int64_t FileLength(const std::string& path);
// The folder of the running program, with a trailing '/'.
std::string ProgramFolder();
bool SetCurrentDir(const std::string& path);
