#pragma once
// The ways the simulated unit can be reached: a TCP server on a loopback address and the master
// side of a pseudo-terminal. Each runs one thread that feeds received bytes to the unit and
// makes the writes it returns.

#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>

#include "SimUnit.h"

// True for a dotted IPv4 address in 127.0.0.0/8; nothing else may be served.
bool IsLoopbackAddress(const std::string& address);

class TSimTransport {
  public:
    explicit TSimTransport(TSimUnit& unit);
    virtual ~TSimTransport();
    // Ends the thread; the transport may be started again.
    void Stop();

  protected:
    // Runs the loop on fd (the connection); returns when stopped, asked to end the connection
    // (EndRequested then tells how), the unit ended it itself (unitEnd_ then tells how) or the
    // peer went away. Returns false when the peer closed.
    bool Serve(int fd);
    void StartThread();
    virtual void Run() = 0;
    bool WriteAll(int fd, const std::vector<uint8_t>& bytes);
    void Perform(int fd, const std::vector<TSimWrite>& writes);

    TSimUnit& unit_;
    int stopFd_ = -1;
    int endFd_ = -1;  // wakes Serve to end the connection it serves
    std::atomic<bool> stopping_{false};
    TSimEnd unitEnd_ = TSimEnd::None;  // set by Serve, on the transport's thread
    std::thread thread_;
};

class TSimTcpServer : public TSimTransport {
  public:
    using TSimTransport::TSimTransport;
    ~TSimTcpServer() override;
    // Listens on address:port (port 0: any free port). False, with a reason, for an address
    // that is not loopback or a port that cannot be bound.
    bool Start(const std::string& address, int port, std::string* error = nullptr);
    int Port() const { return port_; }
    // Connections accepted so far.
    int Connections() const { return connections_; }
    // The unit goes away: its connection closes and its port refuses connections.
    void Drop();
    // The unit is back, listening on the port it had.
    bool Restart(std::string* error = nullptr);
    // The unit ends the connection it serves, closing its socket (reset: with a zero linger,
    // so the editor sees a reset instead of an orderly close), and goes on listening for the
    // next. Returns once the socket is closed; false when no connection was being served.
    enum class TEnd { Close, Reset };
    bool EndConnection(TEnd how = TEnd::Close);
    // Connections ended so far on request or by the unit itself (TSimFaults::EndAtFrame), each
    // counted once its socket is closed.
    int Ended() const;

  private:
    void Run() override;
    int listenFd_ = -1;
    int port_ = 0;
    std::string address_;
    std::atomic<int> connections_{0};
    mutable std::mutex endLock_;
    std::condition_variable endDone_;
    bool serving_ = false;  // guarded by endLock_
    int ended_ = 0;         // connections ended on request; guarded by endLock_
    std::atomic<int> endHow_{0};
};

class TSimPty : public TSimTransport {
  public:
    using TSimTransport::TSimTransport;
    ~TSimPty() override;
    bool Start(std::string* error = nullptr);
    // The device a serial link opens.
    const std::string& SlavePath() const { return slavePath_; }
    // The unit goes silent: nothing on the line is read or answered. The line stays.
    void Drop() { Stop(); }
    // The unit is back; what was sent to it while it was away is gone.
    void Restart();

  private:
    void Run() override;
    int master_ = -1;
    int slave_ = -1;  // kept open so the line stays up between the link's sessions
    std::string slavePath_;
};
