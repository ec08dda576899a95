#pragma once
// The pacing every link adds on top of its transport (LCommProc, LUsbProc, LNetProc): the send
// queue, the keep-alive, the frame assembler and the synchronous hand-over of each reply to the
// main window.
//
// Base is the plain link. It supplies CloseAfterWriting, the worker, which calls OnRxByte with the
// link's lock held and, when a byte completed a frame (frameComplete_), DeliverFrame after
// releasing it; the channel the hand-over waits on (channel_), so Close can release it; and
// ReplyMessage.

#include <atomic>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "link/LFrameAssembler.h"
#include "link/LSendQueue.h"
#include "link/Lcmd.h"
#include "link/Ltraffic.h"
#include "platform/core/Timer.h"

template <class Base>
class LPaced : public Base {
  public:
    template <class... Args>
    LPaced(uint8_t keepAliveAddress, uint32_t keepAliveTimeoutMs, Args&&... args)
        : Base(std::forward<Args>(args)...),
          queue_(this->Lock(), [this](const std::vector<uint8_t>& f) { Base::SendVector(f); }),
          keepAliveAddress_(keepAliveAddress),
          keepAliveTimeoutMs_(keepAliveTimeoutMs) {}

    // The worker calls back into this object: it must end before the members go.
    ~LPaced() override { LPaced::Close(); }

    void Close() override {
        if (keepAlive_) keepAlive_->SetEnabled(false);
        // Frames queued behind an unanswered one still go: the reply no longer matters, the
        // frame may (a log-out).
        Base::CloseAfterWriting(queue_.TakeAll());
        assembler_.Clear();
        held_.clear();
        keepAlive_.reset();
    }

    void SendBytes(const uint8_t* bytes, size_t count) override {
        if (!bytes) return;
        Enqueue(std::vector<uint8_t>(bytes, bytes + count), false);
    }
    void SendVector(const std::vector<uint8_t>& frame) override { Enqueue(frame, false); }

    void Enqueue(std::vector<uint8_t> frame, bool force) override {
        if (!this->IsOpen() || frame.empty()) return;
        // The keep-alive goes out a whole interval after the last enqueue.
        if (keepAlive_) {
            keepAlive_->SetEnabled(false);
            keepAlive_->SetEnabled(true);
        }
        queue_.Enqueue(std::move(frame), force);
    }

    void SetKeepAlivePaused(bool paused) override { paused_ = paused; }
    uint64_t NewestTicket() const override { return queue_.NewestTicket(); }
    uint64_t ReplyTicket() const override { return queue_.ReplyTicket(); }
    bool KeepAlivePaused() const { return paused_; }

    // Assembles frames (worker thread, lock held).
    void OnRxByte(uint8_t byte) override {
        if (assembler_.Push(byte)) this->frameComplete_ = true;
        // A frame has begun once its 0x10 0x02 are in: a lone 0x10 may be a stray byte.
        if (assembler_.Size() == 2) replyBegan_ = queue_.WriteMark();
    }

    // GUI thread, kKeepAliveIntervalMs after the last enqueue.
    void OnKeepAliveTimer() {
        if (paused_ || !queue_.IsIdle()) return;
        this->SetTimeout(keepAliveTimeoutMs_);
        Enqueue(LCmd(keepAliveAddress_, kCmdKeepAlive).Pack(kPackFrame), false);
    }

    const LSendQueue& Queue() const { return queue_; }
    uint8_t KeepAliveAddress() const { return keepAliveAddress_; }
    TTimer* KeepAliveTimer() const { return keepAlive_.get(); }

  protected:
    // Before the worker starts: the keep-alive timer, on the GUI thread's timer service, armed
    // at once, so a link that is opened and then left alone still gets its keep-alive an
    // interval later.
    void StartPacing() {
        keepAlive_ = std::make_unique<TTimer>();
        keepAlive_->SetInterval(kKeepAliveIntervalMs);
        keepAlive_->SetEnabled(true);
        keepAlive_->SetOnTimer([this](void*) { OnKeepAliveTimer(); });
    }
    void StopPacing() { keepAlive_.reset(); }

    // Worker thread, lock held: what the completed frame is to the frames sent.
    bool TakeReply() override {
        reply_ = queue_.TakeReply(assembler_.Frame(), HoldGraceMs(this->Timeout()), replyBegan_);
        if (reply_ == LSendQueue::TReply::Held)
            held_ = assembler_.Frame();
        else if (!queue_.Holding())
            held_.clear();
        return reply_ == LSendQueue::TReply::Answer;
    }
    void OnFrameWritten() override { queue_.NoteWritten(); }
    int64_t HeldReplyDueMs() const override { return queue_.HeldDueMs(); }
    bool TakeHeldReply() override {
        if (!queue_.SettleHeld()) return false;
        reply_ = LSendQueue::TReply::Answer;
        return true;
    }

    // Worker thread, without the lock: hands the frame to the main window and waits until it
    // has been handled, then, when it answered the frame out, sends the next queued frame.
    // False when Close cancelled the hand-over; the worker then touches nothing more.
    bool DeliverFrame() override {
        delivered_ = assembler_.Frame();
        this->LogReply(delivered_);
        return HandOver();
    }
    // The held reply, its grace over, as the answer to the frame out.
    bool DeliverHeldReply() override {
        delivered_ = std::move(held_);
        held_.clear();
        return HandOver();
    }

  private:
    bool HandOver() {
        // The main window acts on the answers to its frames and on the unit's notices. Anything
        // else would act twice (a second upload started, a transfer step taken again) or on a
        // frame not yet answered.
        if (reply_ != LSendQueue::TReply::Answer && reply_ != LSendQueue::TReply::Notice)
            return true;
        const uint32_t replyTime = queue_.ReplyTimeMs();
        IMessageTarget* owner = this->Owner();
        if (!owner) return true;
        if (!owner->Send(this->ReplyMessage(), reinterpret_cast<WPARAM>(&delivered_),
                         static_cast<LPARAM>(replyTime), &this->channel_)) {
            return false;
        }
        if (reply_ == LSendQueue::TReply::Answer) queue_.SendNext();
        return true;
    }

    LSendQueue queue_;
    LFrameAssembler assembler_;
    std::vector<uint8_t> delivered_;  // what the main window reads during the hand-over
    std::vector<uint8_t> held_;       // a reply that may be owed: the worker's alone
    uint64_t replyBegan_ = 0;         // the queue's write mark as the frame assembled began
    LSendQueue::TReply reply_ = LSendQueue::TReply::Answer;  // of the frame being delivered
    std::unique_ptr<TTimer> keepAlive_;
    const uint8_t keepAliveAddress_;
    const uint32_t keepAliveTimeoutMs_;
    std::atomic<bool> paused_{false};
};
