/*
 * A cross-thread message queue. Post and Send append items under one mutex and then call the
 * owner's wake function, and the owner's thread drains the queue in Dispatch, handing each message
 * to the handler. Send waits on the condition variable until Release marks its item Done, the
 * queue shuts down, or its channel is cancelled. A Send from the owner thread runs the handler
 * inline. Items are shared pointers, so a sender that has given up can still mark its item
 * Abandoned while the dispatcher holds it.
 */
#include "platform/core/Messages.h"

TMessageQueue::TMessageQueue(Handler handler, Wake wake)
    : handler_(std::move(handler)), wake_(std::move(wake)), owner_(std::this_thread::get_id()) {}

TMessageQueue::~TMessageQueue() { Shutdown(); }

void TMessageQueue::SetOwnerThread(std::thread::id id) {
    std::lock_guard<std::mutex> g(lock_);
    owner_ = id;
}

void TMessageQueue::Post(uint32_t msg, WPARAM wParam, LPARAM lParam) {
    {
        std::lock_guard<std::mutex> g(lock_);
        if (shutdown_) return;
        auto item = std::make_shared<Item>();
        item->Message = {msg, wParam, lParam, 0};
        queue_.push_back(std::move(item));
    }
    wake_();
}

bool TMessageQueue::Send(uint32_t msg, WPARAM wParam, LPARAM lParam, TSendChannel* channel,
                         LRESULT* result) {
    std::unique_lock<std::mutex> g(lock_);
    // A cancelled channel stays cancelled until Reset, so a worker's later Send returns false at
    // once and queues nothing.
    if (shutdown_ || (channel && channel->cancelled_)) return false;
    if (std::this_thread::get_id() == owner_) {
        // The lock is dropped before the handler runs because the handler may itself Post or Send,
        // and the mutex is not recursive.
        g.unlock();
        TMessage m{msg, wParam, lParam, 0};
        handler_(m);
        if (result) *result = m.Result;
        return true;
    }
    auto item = std::make_shared<Item>();
    item->Message = {msg, wParam, lParam, 0};
    item->Channel = channel;
    item->IsSend = true;
    queue_.push_back(item);
    // wake_ is called without the lock, so a wake-up that dispatches at once or posts again cannot
    // deadlock.
    g.unlock();
    wake_();
    g.lock();
    // Woken by Release, CancelSends or Shutdown. The predicate is checked again, so a wake-up
    // meant for another item only sends this sender back to waiting.
    handled_.wait(g, [&] { return item->Done || shutdown_ || (channel && channel->cancelled_); });
    if (!item->Done) {
        // The handler may still be running with this message (a handler that closes the link);
        // Abandoned only keeps the dispatcher from starting it.
        item->Abandoned = true;
        return false;
    }
    if (result) *result = item->Message.Result;
    return true;
}

void TMessageQueue::CancelSends(TSendChannel& channel) {
    {
        std::lock_guard<std::mutex> g(lock_);
        channel.cancelled_ = true;
    }
    handled_.notify_all();
}

void TMessageQueue::Dispatch() {
    for (;;) {
        std::shared_ptr<Item> item;
        {
            std::lock_guard<std::mutex> g(lock_);
            if (queue_.empty()) return;
            item = queue_.front();
            queue_.pop_front();
            // Abandoned items and items on a cancelled channel are dropped without running; their
            // senders have already returned false.
            if (item->Abandoned || (item->Channel && item->Channel->cancelled_)) continue;
        }
        TMessage m = item->Message;
        try {
            handler_(m);
        } catch (...) {
            // The exception goes on to the loop's exception box, but the sender must not stay
            // blocked behind it, and what is still queued must not wait for an unrelated wake.
            Release(*item, m.Result);
            bool more;
            {
                std::lock_guard<std::mutex> g(lock_);
                more = !queue_.empty();
            }
            if (more) wake_();
            throw;
        }
        Release(*item, m.Result);
    }
}

void TMessageQueue::Release(Item& item, LRESULT result) {
    // A posted message has no waiter, so there is nothing to release.
    if (!item.IsSend) return;
    {
        std::lock_guard<std::mutex> g(lock_);
        item.Message.Result = result;
        item.Done = true;
    }
    handled_.notify_all();
}

void TMessageQueue::Shutdown() {
    {
        std::lock_guard<std::mutex> g(lock_);
        shutdown_ = true;
        // Posted messages that were still queued are dropped, and senders woken by the notify see
        // shutdown_ and return false.
        queue_.clear();
    }
    handled_.notify_all();
}
