#pragma once
// Whole-file helpers. Saves go to a temporary file in the same folder that is renamed over the
// target, so a failed save never destroys the old file.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// More than any file the program reads whole (its window descriptions take under 1 MB): a longer
// one is refused from its length alone, before a byte of it is read. Files whose length grows
// with what they hold have limits of their own, set from what that may take: a plot's data files
// (iPlotDataFiles.h) and pictures (ImageCodecs.h).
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
// A regular file read a piece at a time, for files whose result costs less than their text:
// what the reader holds is the pieces it is given, never the whole file. As ReadAllBytes, only
// a regular file opens, and one longer than maxBytes is refused from its length before a byte is
// read (or, should it grow while read, at the first byte past the limit).
class TFileReader {
  public:
    TFileReader(const std::string& path, size_t maxBytes);
    ~TFileReader();
    TFileReader(const TFileReader&) = delete;
    TFileReader& operator=(const TFileReader&) = delete;
    // None once open; Unreadable or TooLong when the file did not open, or a read failed.
    TFileFault Fault() const { return fault_; }
    // Up to size bytes of what follows; 0 at the end of the file or after a fault.
    size_t Read(uint8_t* out, size_t size);
    // Lowers the limit, for a reader that learns from the file's start how long it may be:
    // false (and the fault TooLong) when the file is already longer.
    bool Limit(size_t maxBytes);

  private:
    int fd_ = -1;
    size_t maxBytes_;
    size_t read_ = 0;
    TFileFault fault_ = TFileFault::Unreadable;
};
// Words a message carries after a file's name, naming the limit: "is longer than 16 MB, the
// most a file may hold".
std::string FileTooLongText(size_t maxBytes = kMaxReadFileBytes);
// A file written a piece at a time, so that what is written need not be held whole: the pieces
// go to a temporary file in the same folder, which Commit renames over the target. Without
// Commit, or after any failure, the temporary file is removed and the target stays as it was.
class TFileWriter {
  public:
    explicit TFileWriter(const std::string& path);
    ~TFileWriter();
    TFileWriter(const TFileWriter&) = delete;
    TFileWriter& operator=(const TFileWriter&) = delete;
    // False once the temporary file could not be made or a write failed.
    bool Write(const uint8_t* data, size_t size);
    bool Commit();

  private:
    std::string path_, temp_;
    int fd_ = -1;
    bool ok_ = false;
};
// Appends to a regular file, made when missing. What is appended goes in whole or not at all:
// should the disk refuse any of it (full, or past a size limit), the file is cut back to the
// length it had, so that it can go again with nothing torn in front of it. False on any failure.
bool AppendFileBytes(const std::string& path, const uint8_t* data, size_t size);
// Writes atomically; false (old file untouched) on any failure.
bool WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes);
bool WriteAllText(const std::string& path, const std::string& text);
bool FileExists(const std::string& path);
// -1 when the file does not exist.
int64_t FileLength(const std::string& path);
// The folder of the running program, with a trailing '/'.
std::string ProgramFolder();
bool SetCurrentDir(const std::string& path);
