#pragma once
// Whole-file helpers. Saves go to a temporary file in the same folder that is renamed over the
// target, so a failed save never destroys the old file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// More than any file the program writes or reads: a longer one is refused, not held.
inline constexpr size_t kMaxReadFileBytes = size_t(64) << 20;

// Every reader of a file comes through here. Only a regular file is read: a FIFO, a device or a
// folder is refused at once, never waited on (opening a FIFO blocks until a writer comes).
// At most maxBytes of the file, or nothing when it cannot be read.
std::optional<std::vector<uint8_t>> ReadFileHead(const std::string& path, size_t maxBytes);
// The whole file, or nothing when it cannot be read or is longer than maxBytes.
std::optional<std::vector<uint8_t>> ReadAllBytes(const std::string& path,
                                                 size_t maxBytes = kMaxReadFileBytes);
// Writes atomically; false (old file untouched) on any failure.
bool WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool WriteAllText(const std::string& path, const std::string& text);
bool FileExists(const std::string& path);
// -1 when the file does not exist.
int64_t FileLength(const std::string& path);
// The folder of the running program, with a trailing '/'.
std::string ProgramFolder();
bool SetCurrentDir(const std::string& path);
