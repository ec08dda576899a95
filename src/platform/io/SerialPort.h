#pragma once
// Serial ports on libserialport: the port list, and one open port with the waits the serial
// link's worker needs (received bytes, a transmit wake-up or a stop, whichever comes first).

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

struct sp_port;

// One entry of the port list. The program names ports "COMn" and parses n back out of the
// name; the device path is what is actually opened.
struct TSerialPortEntry {
    std::string Name;  // "COM1", "COM2", ... in list order
    std::string Path;  // /dev/ttyS0, /dev/ttyUSB0, /dev/pts/7 ...
    int Number = 0;    // the n of Name
};

// The ports to try, in order: libserialport's enumeration sorted by the port number in the
// device name, or the colon-separated paths of RV350_SERIAL_PORTS when that is set (even empty).
std::vector<TSerialPortEntry> SerialPortList();
// The list built from device paths: sorted by their trailing number, ties by path.
std::vector<TSerialPortEntry> SerialPortListFromPaths(std::vector<std::string> paths);
// The list RV350_SERIAL_PORTS names, in its own order; nullopt when the variable is unset.
std::optional<std::vector<TSerialPortEntry>> SerialPortOverride();
// Path of port number n in the current list, empty when there is none.
std::string SerialPortPath(int number);

enum TParity { NoParity = 0, OddParity = 1, EvenParity = 2 };

// Error: the port failed (hung up, removed, not open). WaitFailed: the wait itself could not be
// made (poll failed, or the wake-up objects are unusable); the port may be fine.
enum class TSerialWait { Received, Transmit, Stop, Timeout, Error, WaitFailed };

class TSerialPort {
  public:
    TSerialPort();
    ~TSerialPort();
    TSerialPort(const TSerialPort&) = delete;
    TSerialPort& operator=(const TSerialPort&) = delete;

    // Opens the device exclusively in raw mode with the given framing and no flow control,
    // then purges both directions. False (and closed) when any step fails, also when the
    // wake-up objects could not be made.
    bool Open(const std::string& path, int baud = 115200, int byteSize = 8,
              TParity parity = NoParity, int stopBits = 1);
    // Drops what was received and not read, and what is still queued for the line, and closes.
    void Close();
    bool IsOpen() const { return fd_ >= 0; }
    int Baud() const { return baud_; }
    const std::string& Path() const { return path_; }

    // Waits up to timeoutMs for, in this order of priority: bytes to read, a transmit
    // wake-up, a stop. A wake-up is consumed by being reported. Error: the port failed
    // (hung up, removed) or the port is not open. WaitFailed: the wait could not be made.
    TSerialWait Wait(int64_t timeoutMs);
    // Wake a waiter; safe from any thread, also while nobody waits (the wake-up is kept).
    void WakeTransmit();
    void WakeStop();

    // Bytes the port holds for reading; negative on error.
    int BytesWaiting();
    // Reads what is waiting, at most buffer.size() bytes, without blocking; negative on error.
    int Read(std::span<uint8_t> buffer);
    // Writes every byte (waiting at most timeoutMs for the port to take them).
    bool Write(std::span<const uint8_t> bytes, unsigned timeoutMs = 1000);
    // Waits at most timeoutMs for the system to put every written byte on the line; false when
    // some are still queued (or the port cannot say).
    bool Drain(unsigned timeoutMs);
    // Drops whatever is queued in both directions.
    void Purge();

  private:
    sp_port* port_ = nullptr;  // null for devices opened without libserialport
    int fd_ = -1;
    int transmitWake_ = -1;
    int stopWake_ = -1;
    int baud_ = 0;
    std::string path_;
};
