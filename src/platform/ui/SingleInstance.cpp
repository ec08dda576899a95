#include "platform/ui/SingleInstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QLockFile>
#include <QWidget>

#include "platform/ui/Forms.h"

namespace {
constexpr char kRaiseRequest[] = "raise\n";

// Per user: the lock and the socket live in the user's runtime or temporary folder.
QString LockPath(const std::string& key) {
    QString dir = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (dir.isEmpty() || !QDir(dir).exists()) dir = QDir::tempPath();
    return dir + "/" + QString::fromStdString(key) + ".lock";
}
}  // namespace

TSingleInstance::TSingleInstance(std::string key) : key_(std::move(key)) {}

TSingleInstance::~TSingleInstance() {
    if (server_) server_->close();
    if (lock_) lock_->unlock();
}

bool TSingleInstance::Acquire(int timeoutMs) {
    lock_ = std::make_unique<QLockFile>(LockPath(key_));
    // A lock left by a copy that died is taken over at once: QLockFile checks its process.
    lock_->setStaleLockTime(0);
    if (lock_->tryLock(0)) {
        server_ = std::make_unique<QLocalServer>();
        server_->setSocketOptions(QLocalServer::UserAccessOption);
        QString name = QString::fromStdString(key_);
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
        return true;
    }
    lock_.reset();
    // The first copy may still be starting and not listen yet: try until the deadline.
    QLocalSocket socket;
    for (int waited = 0; waited <= timeoutMs; waited += 100) {
        socket.connectToServer(QString::fromStdString(key_));
        if (socket.waitForConnected(100)) {
            socket.write(kRaiseRequest);
            socket.waitForBytesWritten(timeoutMs);
            socket.disconnectFromServer();
            break;
        }
    }
    return false;
}

void TSingleInstance::Activate() {
    ++requests_;
    if (!form_) return;
    QWidget* w = form_->Window();
    if (w->isMinimized()) w->showNormal();
    w->raise();
    w->activateWindow();
}
