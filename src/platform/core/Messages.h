#pragma once
// Window messages between threads: a worker reaches the GUI thread only through a message target.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

using WPARAM = uintptr_t;
using LPARAM = intptr_t;
using LRESULT = intptr_t;

constexpr uint32_t WM_USER = 0x0400;

struct TMessage {
    uint32_t Msg = 0;
    WPARAM WParam = 0;
    LPARAM LParam = 0;
    LRESULT Result = 0;
};

// A sender's handle on its pending sends. Cancelling is sticky until Reset, so a worker that
// calls Send after its link began closing returns at once instead of blocking the join.
class TSendChannel {
  public:
    bool Cancelled() const { return cancelled_; }
    void Reset() { cancelled_ = false; }

  private:
    friend class TMessageQueue;
    bool cancelled_ = false;  // guarded by the queue's lock
};

class IMessageTarget {
  public:
    virtual ~IMessageTarget() = default;
    // Queues the message for the target's thread and returns at once.
    virtual void Post(uint32_t msg, WPARAM wParam, LPARAM lParam) = 0;
    // Waits until the target's thread has handled the message. Returns false, without the
    // message being handled, when the channel is (or becomes) cancelled.
    virtual bool Send(uint32_t msg, WPARAM wParam, LPARAM lParam, TSendChannel* channel = nullptr,
                      LRESULT* result = nullptr) = 0;
    // Releases every Send waiting on the channel; called on the target's thread.
    virtual void CancelSends(TSendChannel& channel) = 0;
};

// The bookkeeping of a message target without any toolkit: the owner supplies the handler and
// a wake-up that makes its thread call Dispatch() soon.
class TMessageQueue : public IMessageTarget {
  public:
    using Handler = std::function<void(TMessage&)>;
    using Wake = std::function<void()>;

    TMessageQueue(Handler handler, Wake wake);
    ~TMessageQueue() override;

    void Post(uint32_t msg, WPARAM wParam, LPARAM lParam) override;
    bool Send(uint32_t msg, WPARAM wParam, LPARAM lParam, TSendChannel* channel = nullptr,
              LRESULT* result = nullptr) override;
    void CancelSends(TSendChannel& channel) override;

    // Handles everything queued so far, in order, on the owner's thread. An exception from the
    // handler ends the call after releasing that message's sender; the rest stay queued and a
    // wake-up is asked for them.
    void Dispatch();
    // The thread that owns the target; a Send from it is handled directly.
    void SetOwnerThread(std::thread::id id);
    // Cancels every pending send and refuses new ones (the target is going away).
    void Shutdown();

  private:
    struct Item {
        TMessage Message;
        TSendChannel* Channel = nullptr;
        bool IsSend = false;
        bool Done = false;
        bool Abandoned = false;
    };

    // Lets the sender of a handled message go on with the handler's result.
    void Release(Item& item, LRESULT result);

    Handler handler_;
    Wake wake_;
    std::thread::id owner_;
    std::mutex lock_;
    std::condition_variable handled_;
    std::deque<std::shared_ptr<Item>> queue_;
    bool shutdown_ = false;
};
