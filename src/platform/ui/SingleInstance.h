#pragma once
// One running copy of the program per user. The first start holds a lock file and listens on a
// local socket, both named by a key; a later start finds the lock held, asks the first copy over
// the socket to come to the front, and ends. The lock decides, so two starts at the same moment
// cannot both run, and no other program's window title can stop this one.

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

    // True when this is the first copy: it now holds the lock and listens. False when another
    // copy holds it; that copy has then been asked to come to the front (waiting at most
    // timeoutMs for it to take the request).
    bool Acquire(int timeoutMs = 2000);

    // In the first copy: the window a later start brings back (restored when minimised, raised
    // and activated). Null: requests are taken and ignored.
    void SetWindow(TForm* form) { form_ = form; }
    // Requests taken so far, for tests.
    int Requests() const { return requests_; }

  private:
    void Activate();

    std::string key_;
    std::unique_ptr<QLockFile> lock_;
    std::unique_ptr<QLocalServer> server_;
    TForm* form_ = nullptr;
    int requests_ = 0;
};
