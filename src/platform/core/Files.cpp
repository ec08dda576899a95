#include "platform/core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>

namespace {

// At most maxBytes of the file; with refuseOver, a file whose length is already past
// refuseOver is refused before anything is read.
std::optional<std::vector<uint8_t>> ReadHead(const std::string& path, size_t maxBytes,
                                             size_t refuseOver, TFileFault& fault) {
    fault = TFileFault::Unreadable;
    // O_NONBLOCK lets a FIFO open without a writer so that its kind can be seen and refused; it
    // changes nothing for a regular file.
    int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return std::nullopt;
    }
    if (st.st_size > 0 && static_cast<uint64_t>(st.st_size) > refuseOver) {
        ::close(fd);
        fault = TFileFault::TooLong;
        return std::nullopt;
    }
    std::vector<uint8_t> out;
    // The length known, the bytes land in one block; a file that grows meanwhile still stops
    // at maxBytes.
    out.reserve(
        static_cast<size_t>(std::min<uint64_t>(static_cast<uint64_t>(st.st_size), maxBytes)));
    uint8_t buf[65536];
    while (out.size() < maxBytes) {
        ssize_t n = ::read(fd, buf, std::min(sizeof buf, maxBytes - out.size()));
        if (n < 0) {
            if (errno == EINTR) continue;
            ::close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        out.insert(out.end(), buf, buf + n);
    }
    ::close(fd);
    fault = TFileFault::None;
    return out;
}

}  // namespace

std::optional<std::vector<uint8_t>> ReadFileHead(const std::string& path, size_t maxBytes) {
    TFileFault fault;
    return ReadHead(path, maxBytes, SIZE_MAX, fault);
}

std::optional<std::vector<uint8_t>> ReadAllBytes(const std::string& path, size_t maxBytes,
                                                 TFileFault* fault) {
    // One byte past the limit tells a file that fits from one that grew past it while read.
    const size_t head = maxBytes == SIZE_MAX ? maxBytes : maxBytes + 1;
    TFileFault why;
    auto bytes = ReadHead(path, head, maxBytes, why);
    if (bytes && bytes->size() > maxBytes) {
        bytes.reset();
        why = TFileFault::TooLong;
    }
    if (fault) *fault = why;
    return bytes;
}

TFileReader::TFileReader(const std::string& path, size_t maxBytes) : maxBytes_(maxBytes) {
    // As ReadHead: a FIFO opens without waiting for a writer, and is then refused.
    fd_ = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd_ < 0) return;
    struct stat st;
    if (::fstat(fd_, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd_);
        fd_ = -1;
        return;
    }
    if (st.st_size > 0 && static_cast<uint64_t>(st.st_size) > maxBytes) {
        ::close(fd_);
        fd_ = -1;
        fault_ = TFileFault::TooLong;
        return;
    }
    fault_ = TFileFault::None;
}

TFileReader::~TFileReader() {
    if (fd_ >= 0) ::close(fd_);
}

size_t TFileReader::Read(uint8_t* out, size_t size) {
    if (fault_ != TFileFault::None || size == 0) return 0;
    // One byte past the limit tells a file that grew while read from one that fits.
    const size_t room = maxBytes_ == SIZE_MAX ? SIZE_MAX : maxBytes_ + 1 - read_;
    for (;;) {
        const ssize_t n = ::read(fd_, out, std::min(size, room));
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            fault_ = TFileFault::Unreadable;
            return 0;
        }
        read_ += static_cast<size_t>(n);
        if (read_ > maxBytes_) {
            fault_ = TFileFault::TooLong;
            return 0;
        }
        return static_cast<size_t>(n);
    }
}

bool TFileReader::Limit(size_t maxBytes) {
    if (fault_ != TFileFault::None) return fault_ != TFileFault::TooLong;
    struct stat st;
    const bool longer =
        ::fstat(fd_, &st) == 0 && st.st_size > 0 && static_cast<uint64_t>(st.st_size) > maxBytes;
    if (longer || read_ > maxBytes) {
        fault_ = TFileFault::TooLong;
        return false;
    }
    maxBytes_ = std::min(maxBytes_, maxBytes);
    return true;
}

std::string FileTooLongText(size_t maxBytes) {
    std::string size;
    if (maxBytes >= (size_t(1) << 20) && maxBytes % (size_t(1) << 20) == 0)
        size = std::to_string(maxBytes >> 20) + " MB";
    else if (maxBytes >= 1024 && maxBytes % 1024 == 0)
        size = std::to_string(maxBytes >> 10) + " kB";
    else
        size = std::to_string(maxBytes) + " bytes";
    return "is longer than " + size + ", the most a file may hold";
}

namespace {
bool WriteRaw(int fd, const uint8_t* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}
}  // namespace

TFileWriter::TFileWriter(const std::string& path) : path_(path) {
    std::vector<char> name(path.begin(), path.end());
    for (char c : std::string(".XXXXXX")) name.push_back(c);
    name.push_back('\0');
    fd_ = ::mkstemp(name.data());
    ok_ = fd_ >= 0;
    if (ok_) temp_ = name.data();
}

TFileWriter::~TFileWriter() {
    if (fd_ >= 0) ::close(fd_);
    if (!temp_.empty()) ::unlink(temp_.c_str());
}

bool TFileWriter::Write(const uint8_t* data, size_t size) {
    ok_ = ok_ && WriteRaw(fd_, data, size);
    return ok_;
}

bool TFileWriter::Commit() {
    if (fd_ < 0) return false;
    bool ok = ok_ && ::fsync(fd_) == 0;
    // mkstemp makes the file private; a saved file gets the usual permissions.
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd_, 0666 & ~mask);
    ok = (::close(fd_) == 0) && ok;
    fd_ = -1;
    if (ok) ok = ::rename(temp_.c_str(), path_.c_str()) == 0;
    // Renamed, the temporary name is the target's: nothing is left to remove.
    if (ok) temp_.clear();
    ok_ = ok;
    return ok;
}

bool AppendFileBytes(const std::string& path, const uint8_t* data, size_t size) {
    // O_NONBLOCK refuses a FIFO without a reader instead of waiting for one.
    int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_NOCTTY | O_CLOEXEC,
                    0666);
    if (fd < 0) return false;
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return false;
    }
    bool ok = WriteRaw(fd, data, size);
    if (!ok) ::ftruncate(fd, st.st_size);
    if (::close(fd) != 0 && ok) {
        ok = false;
        ::truncate(path.c_str(), st.st_size);
    }
    return ok;
}

bool WriteAllBytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    TFileWriter file(path);
    return file.Write(bytes.data(), bytes.size()) && file.Commit();
}

bool WriteAllText(const std::string& path, const std::string& text) {
    return WriteAllBytes(path, std::vector<uint8_t>(text.begin(), text.end()));
}

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int64_t FileLength(const std::string& path) {
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) return -1;
    return st.st_size;
}

std::string ProgramFolder() {
    char buf[PATH_MAX];
    ssize_t n = ::readlink("/proc/self/exe", buf, sizeof buf - 1);
    if (n <= 0) return "./";
    std::string p(buf, static_cast<size_t>(n));
    auto slash = p.rfind('/');
    return slash == std::string::npos ? std::string("./") : p.substr(0, slash + 1);
}

bool SetCurrentDir(const std::string& path) { return ::chdir(path.c_str()) == 0; }
