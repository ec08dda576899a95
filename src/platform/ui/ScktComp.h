#pragma once
// The client socket component: one TCP connection whose events arrive on the GUI thread.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

class QTcpSocket;
class TClientSocket;

enum TErrorEvent { eeGeneral, eeSend, eeReceive, eeConnect, eeDisconnect, eeAccept, eeLookup };

// The connection as the event handlers see it.
class TCustomWinSocket {
  public:
    // Copies at most count received bytes into buf; the number copied, or -1 without a
    // connection.
    int ReceiveBuf(void* buf, int count);
    // Bytes received and not yet taken.
    int ReceiveLength() const;
    // Sends the bytes; before the connection is up they are kept and go out when it is.
    // Returns the number of bytes accepted: count, or 0 when the bytes cannot be taken (no
    // connection attempt, or the kept bytes would pass their bound).
    int SendBuf(const void* buf, int count);
    // Dotted address of the far end ("" without a connection).
    std::string RemoteAddress() const;
    int RemotePort() const;
    bool Connected() const;

  private:
    friend class TClientSocket;
    explicit TCustomWinSocket(TClientSocket* owner) : owner_(owner) {}
    TClientSocket* owner_;
};

class TClientSocket {
  public:
    using TSocketNotifyEvent = std::function<void(void* Sender, TCustomWinSocket* Socket)>;
    using TSocketErrorEvent = std::function<void(void* Sender, TCustomWinSocket* Socket,
                                                 TErrorEvent ErrorEvent, int& ErrorCode)>;
    // Bytes kept while the connection is being made.
    static constexpr size_t kMaxPendingBytes = 64 * 1024;

    explicit TClientSocket(void* owner = nullptr);
    ~TClientSocket();
    TClientSocket(const TClientSocket&) = delete;
    TClientSocket& operator=(const TClientSocket&) = delete;

    std::string Name;
    void* Owner = nullptr;
    void* Sender = this;  // what handlers receive

    const std::string& Address() const { return address_; }
    void SetAddress(const std::string& address) { address_ = address; }
    int Port() const { return port_; }
    void SetPort(int port) { port_ = port; }

    // True from activation until the connection ends; setting it connects or disconnects.
    bool Active() const { return active_; }
    void SetActive(bool value);
    void Open() { SetActive(true); }
    void Close() { SetActive(false); }

    TCustomWinSocket* Socket() { return &socket_; }

    TSocketNotifyEvent OnConnecting;
    TSocketNotifyEvent OnConnect;
    // Once for each connection that was made, when it ends: the far end closed or reset it, an
    // error ended it, or SetActive(false) closed it (then from inside that call).
    TSocketNotifyEvent OnDisconnect;
    TSocketNotifyEvent OnRead;
    TSocketErrorEvent OnError;

    // Where an error that no OnError handler silenced is reported; the exception box of the
    // application unless replaced (tests record it).
    using TErrorBox = std::function<void(const std::string& text)>;
    static void SetErrorBox(TErrorBox box);

  private:
    friend class TCustomWinSocket;
    void HandleConnecting();
    void HandleConnected();
    void HandleReadyRead();
    void HandleError(int qtError);
    void HandleDisconnected();
    void ScheduleRead();

    std::string address_;
    int port_ = 0;
    bool active_ = false;
    bool up_ = false;  // the connection was made and has not ended yet
    bool readScheduled_ = false;
    std::string pending_;  // bytes sent before the connection was up
    TCustomWinSocket socket_{this};
    std::unique_ptr<QTcpSocket> tcp_;
    std::shared_ptr<bool> alive_;  // lets a queued read event see that its socket is gone
};
