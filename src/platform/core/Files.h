#pragma once
// Whole-file helpers. Saves go to a temporary file in the same folder that is renamed over the
// target, so a failed save never destroys the old file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The whole file, or nothing when it cannot be read.
std::optional<std::vector<uint8_t>> ReadAllBytes(const std::string& path);
// Writes atomically; false (old file untouched) on any failure.
bool WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool WriteAllText(const std::string& path, const std::string& text);
bool FileExists(const std::string& path);
// -1 when the file does not exist.
int64_t FileLength(const std::string& path);
// The folder of the running program, with a trailing '/'.
std::string ProgramFolder();
bool SetCurrentDir(const std::string& path);
