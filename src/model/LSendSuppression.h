#pragma once
// Switching sending off while the window fills its controls from the model. Every such place
// opens a bracket with an LSuppressSend guard; brackets nest (a file load that refreshes every
// page, each page refreshing its bands), and sending comes back only when the outermost one
// closes, however it is left (return, exception). Work that would otherwise run once per
// changed value (recomputing a response curve, repainting a view) is deferred while a bracket
// is open and runs once when the outermost closes.

#include <functional>
#include <utility>
#include <vector>

class LSendSuppression {
  public:
    // True while any bracket is open: the model's setters then only store.
    bool Active() const { return depth_ > 0; }
    int Depth() const { return depth_; }

    // Runs work now when no bracket is open; otherwise once, when the outermost bracket closes.
    // Deferred work with the same key (the view it refreshes, say) runs once, in the order of
    // its first deferral.
    void RunOrDefer(const void* key, std::function<void()> work);

  private:
    friend class LSuppressSend;
    void Open() { ++depth_; }
    // Closes one bracket; the outermost runs the deferred work.
    void Close();

    int depth_ = 0;
    bool draining_ = false;
    std::vector<std::pair<const void*, std::function<void()>>> deferred_;
};

// One bracket of suppressed sending, from construction to destruction.
class LSuppressSend {
  public:
    explicit LSuppressSend(LSendSuppression& state) : state_(state) { state_.Open(); }
    // The deferred work runs here when this is the outermost bracket. Should it throw while
    // no other exception is on its way out, that exception leaves through here.
    ~LSuppressSend() noexcept(false) { state_.Close(); }
    LSuppressSend(const LSuppressSend&) = delete;
    LSuppressSend& operator=(const LSuppressSend&) = delete;

  private:
    LSendSuppression& state_;
};
