#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTimer>
#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/ui/Forms.h"
#include "platform/ui/LayeredWindow.h"

namespace {

// A form that records what reaches its message dispatch, and on which thread.
class TRecordingForm : public TForm {
public:
    std::vector<uint32_t> messages;
    std::vector<bool> onGuiThread;
    std::function<void(TMessage&)> onMessage;

protected:
    void Dispatch(TMessage& m) override {
        messages.push_back(m.Msg);
        onGuiThread.push_back(QThread::currentThread() == qApp->thread());
        if (onMessage) onMessage(m);
    }
};

void SpinUntil(const std::function<bool()>& done, int ms = 5000) {
    QElapsedTimer t;
    t.start();
    while (!done() && t.elapsed() < ms) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
}

TEST(FormMessages, PostedMessagesArriveInOrderOnTheGuiThread) {
    TRecordingForm form;
    std::thread worker([&] {
        for (uint32_t i = 0; i < 50; ++i) form.MessageTarget().Post(WM_USER + i, i, 0);
    });
    worker.join();
    SpinUntil([&] { return form.messages.size() == 50; });
    ASSERT_EQ(form.messages.size(), 50u);
    for (uint32_t i = 0; i < 50; ++i) EXPECT_EQ(form.messages[i], WM_USER + i);
    for (bool b : form.onGuiThread) EXPECT_TRUE(b);
}

// A splash shown while the program is still making its windows waits for the window system,
// but a component's message posted before it (a device list asked for "when the loop first
// runs") must not be handled then, before its owner has bound the handlers.
TEST(FormMessages, ASplashShownBeforeTheLoopRunsLeavesPostedMessagesForTheLoop) {
    TRecordingForm form;
    form.MessageTarget().Post(WM_USER + 1, 0, 0);
    form.MessageTarget().Post(WM_USER + 2, 0, 0);
    {
        TLayeredWindow splash;
        splash.SetBounds(0, 0, 40, 30);
        splash.Show();
        EXPECT_TRUE(form.messages.empty());
        {
            TMessageHold nested;  // holds nest; only the last one lets go
        }
        QCoreApplication::processEvents();
    }
    SpinUntil([&] { return form.messages.size() == 2; });
    EXPECT_EQ(form.messages, (std::vector<uint32_t>{WM_USER + 1, WM_USER + 2}));
}

TEST(FormMessages, SendFromAWorkerReturnsAfterTheHandlerRan) {
    TRecordingForm form;
    std::atomic<bool> handlerDone{false};
    form.onMessage = [&](TMessage& m) {
        handlerDone = true;
        m.Result = static_cast<LRESULT>(m.WParam) * 2;
    };
    std::atomic<bool> sawHandlerDone{false};
    std::atomic<bool> finished{false};
    LRESULT result = 0;
    bool ok = false;
    std::thread worker([&] {
        ok = form.MessageTarget().Send(WM_USER + 7, 21, 0, nullptr, &result);
        sawHandlerDone = handlerDone.load();
        finished = true;
    });
    SpinUntil([&] { return finished.load(); });
    worker.join();
    EXPECT_TRUE(ok);
    EXPECT_TRUE(sawHandlerDone);
    EXPECT_EQ(result, 42);
}

TEST(FormMessages, CancelledSendReturnsPromptlyWhileTheGuiThreadIsBusy) {
    TRecordingForm form;
    TSendChannel channel;
    std::atomic<bool> finished{false};
    bool ok = true;
    std::thread worker([&] {
        ok = form.MessageTarget().Send(WM_USER, 0, 0, &channel);
        finished = true;
    });
    // The GUI thread never dispatches here: it is "busy" and cancels, as Close would.
    QThread::msleep(20);
    form.MessageTarget().CancelSends(channel);
    QElapsedTimer t;
    t.start();
    worker.join();
    EXPECT_LT(t.elapsed(), 2000);
    EXPECT_FALSE(ok);
    // The cancelled message is not handled afterwards either.
    QCoreApplication::processEvents();
    EXPECT_TRUE(form.messages.empty());
}

TEST(FormMessages, JoiningAWorkerBlockedInSendAfterCancellingDoesNotDeadlock) {
    TRecordingForm form;
    TSendChannel channel;
    std::atomic<bool> stop{false};
    std::atomic<int> sends{0};
    // A worker that keeps handing over, like a link delivering replies.
    std::thread worker([&] {
        while (!stop) {
            if (!form.MessageTarget().Send(WM_USER + 1, 0, 0, &channel)) break;
            ++sends;
        }
    });
    SpinUntil([&] { return sends.load() >= 3; });
    // Close: cancel, then join on the GUI thread without dispatching anything.
    stop = true;
    form.MessageTarget().CancelSends(channel);
    worker.join();
    EXPECT_GE(sends.load(), 3);
}

TEST(FormMessages, SendOnTheGuiThreadItselfIsHandledAtOnce) {
    TRecordingForm form;
    EXPECT_TRUE(form.MessageTarget().Send(WM_USER + 3, 0, 0));
    EXPECT_EQ(form.messages, (std::vector<uint32_t>{WM_USER + 3}));
}

}  // namespace
