#pragma once
// One running copy of the program per user and display session. The first start holds a lock
// file and listens on a local socket, both named by a key and the display the program shows its
// windows on, in a folder only the user can enter; a later start in the same session finds the
// lock held, asks the first copy over the socket to come to the front, and ends. Another user,
// or the same user on another display, holds a lock of their own and starts as usual. The lock
// decides, so two starts at the same moment cannot both run, and no other program's window
// title can stop this one.

#include <memory>
#include <string>

class TForm;
class QLocalServer;
class QLockFile;

class TSingleInstance {
  public:
    // key: the same for every copy of the program (letters, digits, '-' and '_').
    explicit TSingleInstance(std::string key);
    ~TSingleInstance();
    TSingleInstance(const TSingleInstance&) = delete;
    TSingleInstance& operator=(const TSingleInstance&) = delete;

    // True when this is the first copy in its session: it now holds the lock and listens. Also
    // true when no private folder can be had for the lock: starting twice beats never starting.
    // False when another copy holds it; that copy has then been asked to come to the front
    // (waiting at most timeoutMs for it to take the request).
    bool Acquire(int timeoutMs = 2000);
    // After a refused Acquire: whether the running copy took the request to come forward.
    bool Reached() const { return reached_; }
    // The lock file's path once Acquire has run (empty when no private folder could be had).
    const std::string& LockPath() const { return lockPath_; }

    // The display session the program shows its windows on: the Wayland socket or the X
    // display (its screen number dropped: ":0" and ":0.0" are one session), else the
    // toolkit's platform name. Letters, digits, '-' and '_' only.
    static std::string SessionName();

    // In the first copy: the window a later start brings back (restored when minimised, raised
    // and activated). Null: requests are taken and ignored.
    void SetWindow(TForm* form) { form_ = form; }
    // Requests taken so far, for tests.
    int Requests() const { return requests_; }

  private:
    void Listen(const std::string& socketPath);
    void Activate();

    std::string key_;
    std::string lockPath_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    TForm* form_ = nullptr;
    int requests_ = 0;
    bool reached_ = false;
};
