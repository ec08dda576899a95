#include "platform/ui/ScktComp.h"

#include <QElapsedTimer>
#include <QHostAddress>
#include <QTcpSocket>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/core/ErrorLog.h"
#include "platform/ui/Forms.h"

namespace {

// Development and test machines set RV350_LOOPBACK_ONLY: there a connection may go to this
// machine only, whatever address a test or a typed setting names.
bool LoopbackOnly() {
    const char* v = std::getenv("RV350_LOOPBACK_ONLY");
    return v && *v && std::string(v) != "0";
}

bool IsLoopbackHost(const std::string& host) {
    const QHostAddress a(QString::fromStdString(host));
    if (!a.isNull()) return a.isLoopback();
    return host == "localhost";
}

TClientSocket::TErrorBox& ErrorBox() {
    static TClientSocket::TErrorBox box = [](const std::string& text) {
        if (Application) Application->ShowException(text);
    };
    return box;
}

// The handlers were written against the classic socket error numbers.
int ToSocketErrorCode(QAbstractSocket::SocketError e) {
    switch (e) {
        case QAbstractSocket::ConnectionRefusedError:
            return 10061;
        case QAbstractSocket::HostNotFoundError:
            return 11001;
        case QAbstractSocket::SocketTimeoutError:
            return 10060;
        case QAbstractSocket::NetworkError:
            return 10050;
        case QAbstractSocket::SocketAccessError:
            return 10013;
        case QAbstractSocket::AddressInUseError:
            return 10048;
        default:
            return 10054;
    }
}

// Connecting or connected: the socket may still carry a session.
bool Live(const QTcpSocket& t) {
    return t.state() == QAbstractSocket::HostLookupState ||
           t.state() == QAbstractSocket::ConnectingState ||
           t.state() == QAbstractSocket::ConnectedState;
}

// Before a connection is closed, the bytes already sent through it (a log-out, typically) are
// handed to the system, waiting at most a few frames' time on a network that will not take
// them; what it did not take is logged.
void LetWrittenBytesGo(QTcpSocket& t) {
    constexpr int kCloseFlushMs = 100;
    t.flush();
    QElapsedTimer waited;
    waited.start();
    while (t.bytesToWrite() > 0 && waited.elapsed() < kCloseFlushMs &&
           t.state() == QAbstractSocket::ConnectedState) {
        t.waitForBytesWritten(static_cast<int>(kCloseFlushMs - waited.elapsed()));
    }
    if (t.bytesToWrite() > 0)
        LogError("socket", "closing: " + std::to_string(t.bytesToWrite()) +
                               " bytes sent were not written: " + t.errorString().toStdString());
}

TErrorEvent ToErrorEvent(QAbstractSocket::SocketError e, bool connected) {
    if (e == QAbstractSocket::HostNotFoundError) return eeLookup;
    if (!connected) return eeConnect;
    return eeGeneral;
}

}  // namespace

void TClientSocket::SetErrorBox(TErrorBox box) {
    ErrorBox() = box ? std::move(box) : [](const std::string& text) {
        if (Application) Application->ShowException(text);
    };
}

TClientSocket::TClientSocket(void* owner) : Owner(owner), alive_(std::make_shared<bool>(true)) {}

TClientSocket::~TClientSocket() {
    *alive_ = false;
    if (tcp_) {
        QObject::disconnect(tcp_.get(), nullptr, nullptr, nullptr);
        if (tcp_->state() == QAbstractSocket::ConnectedState) LetWrittenBytesGo(*tcp_);
        tcp_->abort();
    }
}

void TClientSocket::SetActive(bool value) {
    // A connection that is over, or still closing, is no connection to keep: activating again
    // starts a fresh one instead of leaving the new session to a socket that will never carry it.
    if (value && active_ && tcp_ && !Live(*tcp_)) SetActive(false);
    if (value == active_) return;
    if (value) {
        active_ = true;
        pending_.clear();
        tcp_ = std::make_unique<QTcpSocket>();
        QTcpSocket* t = tcp_.get();
        QObject::connect(t, &QAbstractSocket::stateChanged, [this](QAbstractSocket::SocketState s) {
            if (s == QAbstractSocket::ConnectingState) HandleConnecting();
        });
        QObject::connect(t, &QAbstractSocket::connected, [this] { HandleConnected(); });
        QObject::connect(t, &QIODevice::readyRead, [this] { HandleReadyRead(); });
        QObject::connect(t, &QAbstractSocket::errorOccurred,
                         [this](QAbstractSocket::SocketError e) { HandleError(e); });
        QObject::connect(t, &QAbstractSocket::disconnected, [this] { HandleDisconnected(); });
        if (LoopbackOnly() && !IsLoopbackHost(address_)) {
            // Fails as an unreachable unit does, after the caller has returned.
            std::fprintf(stderr, "socket: %s is not this machine; not connecting (loopback only)\n",
                         address_.c_str());
            QTimer::singleShot(0, t,
                               [this] { HandleError(QAbstractSocket::ConnectionRefusedError); });
            return;
        }
        t->connectToHost(QString::fromStdString(address_), static_cast<quint16>(port_));
        return;
    }
    bool wasConnected = socket_.Connected();
    active_ = false;
    up_ = false;
    pending_.clear();
    if (tcp_) {
        // A handler may close the socket from inside one of its own events: let Qt finish
        // the event before the socket object goes.
        QObject::disconnect(tcp_.get(), nullptr, nullptr, nullptr);
        if (wasConnected) LetWrittenBytesGo(*tcp_);
        // Closed here and now, whatever is left: a socket that lingered in its closing state
        // would still be there when the next session starts.
        tcp_->abort();
        tcp_.release()->deleteLater();
    }
    if (wasConnected && OnDisconnect) OnDisconnect(Sender, &socket_);
}

void TClientSocket::HandleConnecting() {
    if (OnConnecting) OnConnecting(Sender, &socket_);
}

void TClientSocket::HandleConnected() {
    // Each send is a whole frame the unit waits for; none is held back to join the next, and
    // none is left behind in the system when the connection closes right after it.
    up_ = true;
    tcp_->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    // Bytes sent while connecting go out first, in order.
    if (!pending_.empty()) {
        std::string bytes;
        bytes.swap(pending_);
        tcp_->write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
    if (OnConnect) OnConnect(Sender, &socket_);
}

void TClientSocket::HandleReadyRead() {
    if (!tcp_ || tcp_->bytesAvailable() <= 0) return;
    if (OnRead) OnRead(Sender, &socket_);
    // A handler takes at most a bufferful per event; what it left gets another event, as the
    // socket layer the handlers were written for re-announces unread data.
    if (tcp_ && tcp_->bytesAvailable() > 0 && OnRead) ScheduleRead();
}

void TClientSocket::ScheduleRead() {
    if (readScheduled_) return;
    readScheduled_ = true;
    std::weak_ptr<bool> alive = alive_;
    QTimer::singleShot(0, [this, alive] {
        auto a = alive.lock();
        if (!a || !*a) return;
        readScheduled_ = false;
        HandleReadyRead();
    });
}

void TClientSocket::HandleError(int qtError) {
    auto e = static_cast<QAbstractSocket::SocketError>(qtError);
    // The far end closing is the end of the connection, not an error.
    if (e == QAbstractSocket::RemoteHostClosedError) return;
    bool connected = socket_.Connected();
    int code = ToSocketErrorCode(e);
    std::string what = tcp_ ? tcp_->errorString().toStdString() : std::string();
    // The handler may deactivate the socket; nothing below touches it unchecked.
    if (OnError) OnError(Sender, &socket_, ToErrorEvent(e, connected), code);
    if (code != 0) {
        ErrorBox()("Windows socket error: " + what + " (" + std::to_string(code) + "), on API '" +
                   (connected ? "send" : "connect") + "'");
    }
    if (active_ && tcp_ && tcp_->state() != QAbstractSocket::ConnectedState) {
        // The attempt, or the connection, is over; the component is inactive again.
        const bool wasUp = up_;
        active_ = false;
        up_ = false;
        pending_.clear();
        QObject::disconnect(tcp_.get(), nullptr, nullptr, nullptr);
        tcp_.release()->deleteLater();
        // A connection that was up has ended: its handlers hear of it as of any other end.
        if (wasUp && OnDisconnect) OnDisconnect(Sender, &socket_);
    }
}

void TClientSocket::HandleDisconnected() {
    if (!active_) return;
    active_ = false;
    up_ = false;
    pending_.clear();
    if (tcp_) {
        QObject::disconnect(tcp_.get(), nullptr, nullptr, nullptr);
        tcp_.release()->deleteLater();
    }
    if (OnDisconnect) OnDisconnect(Sender, &socket_);
}

int TCustomWinSocket::ReceiveBuf(void* buf, int count) {
    QTcpSocket* t = owner_->tcp_.get();
    if (!t || count < 0) return -1;
    if (count == 0) return 0;
    qint64 n = t->read(static_cast<char*>(buf), count);
    return n < 0 ? -1 : static_cast<int>(n);
}

int TCustomWinSocket::ReceiveLength() const {
    QTcpSocket* t = owner_->tcp_.get();
    return t ? static_cast<int>(t->bytesAvailable()) : 0;
}

int TCustomWinSocket::SendBuf(const void* buf, int count) {
    QTcpSocket* t = owner_->tcp_.get();
    if (!t || !owner_->active_ || count <= 0) return 0;
    if (t->state() == QAbstractSocket::ConnectedState) {
        qint64 n = t->write(static_cast<const char*>(buf), count);
        return n < 0 ? 0 : static_cast<int>(n);
    }
    // Not connected yet: keep the bytes (within bounds) for the moment it is.
    auto& pending = owner_->pending_;
    if (pending.size() + static_cast<size_t>(count) > TClientSocket::kMaxPendingBytes) return 0;
    pending.append(static_cast<const char*>(buf), static_cast<size_t>(count));
    return count;
}

std::string TCustomWinSocket::RemoteAddress() const {
    QTcpSocket* t = owner_->tcp_.get();
    if (!t || t->state() != QAbstractSocket::ConnectedState) return {};
    QHostAddress a = t->peerAddress();
    bool isV4 = false;
    quint32 v4 = a.toIPv4Address(&isV4);
    return isV4 ? QHostAddress(v4).toString().toStdString() : a.toString().toStdString();
}

int TCustomWinSocket::RemotePort() const {
    QTcpSocket* t = owner_->tcp_.get();
    return t ? t->peerPort() : 0;
}

bool TCustomWinSocket::Connected() const {
    QTcpSocket* t = owner_->tcp_.get();
    return t && t->state() == QAbstractSocket::ConnectedState;
}
