#include "platform/ui/SingleInstance.h"

#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QGuiApplication>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QWidget>
#include <functional>

#include "platform/ui/Forms.h"

namespace {
constexpr char kRaiseRequest[] = "raise\n";
// Longer session names (a Wayland socket given by its full path) are shortened to a hash, so
// the socket's path stays within what a local socket address can hold.
constexpr qsizetype kLongestSessionName = 40;

// A folder nobody but this user can enter or plant things in: it must be a real folder (not a
// link to one), the user's own, closed to group and others.
bool IsPrivateFolder(const QByteArray& path) {
    struct stat st {};
    if (::lstat(path.constData(), &st) != 0) return false;
    return S_ISDIR(st.st_mode) && st.st_uid == ::geteuid() && (st.st_mode & 077) == 0;
}

// The user's runtime folder when the session manager made one, else a folder of the user's own
// in the temporary folder. The temporary folder is shared by every user of the machine: a lock
// there alone would let the first user's copy keep everybody else's from starting.
QString PrivateFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && IsPrivateFolder(QFile::encodeName(runtime))) return runtime;
    const QString own = QDir::tempPath() + "/rv350edit-" + QString::number(::geteuid());
    const QByteArray ownPath = QFile::encodeName(own);
    // Made closed from the start; one that is there already must pass the same test.
    ::mkdir(ownPath.constData(), 0700);
    return IsPrivateFolder(ownPath) ? own : QString();
}

// "host:12.1" -> "host:12": the screens of one X display are one session.
QString WithoutScreen(const QString& display) {
    const qsizetype colon = display.lastIndexOf(':');
    const qsizetype dot = display.indexOf('.', colon < 0 ? 0 : colon);
    return dot < 0 ? display : display.left(dot);
}

std::string FileNamePart(const QString& text) {
    std::string out;
    for (QChar c : text) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') ||
                           (c >= '0' && c <= '9') || c == '-' || c == '_';
        out.push_back(plain ? static_cast<char>(c.unicode()) : '_');
    }
    return out;
}
}  // namespace

TSingleInstance::TSingleInstance(std::string key) : key_(std::move(key)) {}

TSingleInstance::~TSingleInstance() {
    if (server_) server_->close();
    if (lock_) lock_->unlock();
}

std::string TSingleInstance::SessionName() {
    const QString platform = QGuiApplication::platformName();
    const QString x = qEnvironmentVariable("DISPLAY");
    const QString wayland = qEnvironmentVariable("WAYLAND_DISPLAY");
    // A Wayland desktop also sets DISPLAY for its X clients; the platform in use decides.
    QString session;
    if (platform.startsWith("wayland") && !wayland.isEmpty()) {
        session = wayland;
    } else if (!x.isEmpty()) {
        session = WithoutScreen(x);
    } else if (!wayland.isEmpty()) {
        session = wayland;
    } else {
        session = platform.isEmpty() ? QStringLiteral("console") : platform;
    }
    if (session.size() > kLongestSessionName)
        session = QString::number(std::hash<std::string>{}(session.toStdString()), 16);
    return FileNamePart(session);
}

bool TSingleInstance::Acquire(int timeoutMs) {
    reached_ = false;
    const QString folder = PrivateFolder();
    if (folder.isEmpty()) {
        lockPath_.clear();
        return true;
    }
    const QString base = folder + "/" + QString::fromStdString(key_ + "-" + SessionName());
    lockPath_ = (base + ".lock").toStdString();
    const std::string socketPath = (base + ".sock").toStdString();
    lock_ = std::make_unique<QLockFile>(QString::fromStdString(lockPath_));
    // A lock left by a copy that died is taken over at once: QLockFile checks its process.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
        Listen(socketPath);
        return true;
    }
    lock_.reset();
    // The first copy may still be starting and not listen yet: try until the deadline.
    QLocalSocket socket;
    for (int waited = 0; waited <= timeoutMs; waited += 100) {
        socket.connectToServer(QString::fromStdString(socketPath));
        if (socket.waitForConnected(100)) {
            socket.write(kRaiseRequest);
            reached_ = socket.waitForBytesWritten(timeoutMs);
            socket.disconnectFromServer();
            break;
        }
    }
    return false;
}

void TSingleInstance::Listen(const std::string& socketPath) {
    server_ = std::make_unique<QLocalServer>();
    server_->setSocketOptions(QLocalServer::UserAccessOption);
    const QString name = QString::fromStdString(socketPath);
    // The lock is ours, so a socket of that name is a leftover of a dead copy.
    QLocalServer::removeServer(name);
    server_->listen(name);
    QObject::connect(server_.get(), &QLocalServer::newConnection, [this] {
        while (QLocalSocket* peer = server_->nextPendingConnection()) {
            QObject::connect(peer, &QLocalSocket::readyRead, [this, peer] {
                if (peer->readAll().contains("raise")) Activate();
            });
            QObject::connect(peer, &QLocalSocket::disconnected, peer, &QObject::deleteLater);
        }
    });
}

void TSingleInstance::Activate() {
    ++requests_;
    if (!form_) return;
    QWidget* w = form_->Window();
    if (w->isMinimized()) w->showNormal();
    w->raise();
    w->activateWindow();
}
