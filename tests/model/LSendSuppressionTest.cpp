// Suppressed sending: nested brackets, every way out, and the work deferred to the outermost
// close.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "model/LSendSuppression.h"

namespace {

// Each LSuppressSend raises Depth by one for its lifetime, and Active holds while Depth is above
// zero.
TEST(LSendSuppression, NestedBracketsReleaseOnlyAtTheOutermostClose) {
    LSendSuppression s;
    EXPECT_FALSE(s.Active());
    {
        LSuppressSend outer(s);
        EXPECT_TRUE(s.Active());
        {
            LSuppressSend inner(s);
            EXPECT_EQ(s.Depth(), 2);
        }
        EXPECT_TRUE(s.Active());
        EXPECT_EQ(s.Depth(), 1);
    }
    EXPECT_FALSE(s.Active());
    EXPECT_EQ(s.Depth(), 0);
}

TEST(LSendSuppression, EveryWayOutRestoresThePreviousState) {
    LSendSuppression s;
    // Both the early return and the normal return leave through q's destructor, which must undo
    // its count.
    auto early = [&](bool leave) {
        LSuppressSend q(s);
        if (leave) return 1;
        return 2;
    };
    EXPECT_EQ(early(true), 1);
    EXPECT_EQ(s.Depth(), 0);
    {
        LSuppressSend outer(s);
        // The inner bracket closes while the exception unwinds, dropping Depth back to the outer
        // bracket's 1.
        EXPECT_THROW(
            {
                LSuppressSend inner(s);
                throw std::runtime_error("bad file");
            },
            std::runtime_error);
        EXPECT_EQ(s.Depth(), 1);
    }
    EXPECT_EQ(s.Depth(), 0);
}

TEST(LSendSuppression, WorkRunsAtOnceWithoutABracket) {
    LSendSuppression s;
    int runs = 0;
    // With no bracket open, RunOrDefer calls the work before returning.
    s.RunOrDefer(&runs, [&] { ++runs; });
    EXPECT_EQ(runs, 1);
}

TEST(LSendSuppression, DeferredWorkRunsOncePerKeyWhenTheOutermostCloses) {
    LSendSuppression s;
    std::vector<std::string> log;
    int curveA = 0, curveB = 0;
    {
        LSuppressSend outer(s);
        // Each of the five inner brackets defers both keys again; repeats under a key are merged.
        // Each key's work then runs once, in order of first deferral, only when the outer bracket
        // closes, and by then Active is already false, which "sent=0" records.
        for (int band = 0; band < 5; ++band) {
            LSuppressSend inner(s);
            s.RunOrDefer(&curveA, [&] { log.push_back("A sent=" + std::to_string(s.Active())); });
            s.RunOrDefer(&curveB, [&] { log.push_back("B"); });
        }
        EXPECT_TRUE(log.empty());  // not at the inner closes
    }
    // Once each, in order of first deferral, with sending already back on.
    EXPECT_EQ(log, (std::vector<std::string>{"A sent=0", "B"}));
    log.clear();
    {
        LSuppressSend again(s);
        s.RunOrDefer(&curveA, [&] { log.push_back("A"); });
    }
    EXPECT_EQ(log, std::vector<std::string>{"A"});  // a new bracket defers anew
}

TEST(LSendSuppression, WorkWithoutKeyIsNeverMerged) {
    LSendSuppression s;
    int runs = 0;
    {
        LSuppressSend q(s);
        // A null key never matches, so both pieces of work are kept and run.
        s.RunOrDefer(nullptr, [&] { ++runs; });
        s.RunOrDefer(nullptr, [&] { ++runs; });
    }
    EXPECT_EQ(runs, 2);
}

TEST(LSendSuppression, WorkThatBracketsAgainRunsInTheSamePass) {
    LSendSuppression s;
    std::vector<int> order;
    {
        LSuppressSend q(s);
        // Work deferred while the queue drains joins the same pass, after the work now running.
        s.RunOrDefer(&order, [&] {
            order.push_back(1);
            LSuppressSend nested(s);
            s.RunOrDefer(&s, [&] { order.push_back(2); });
            EXPECT_EQ(order.size(), 1u);  // deferred behind the running work
        });
    }
    EXPECT_EQ(order, (std::vector<int>{1, 2}));
    EXPECT_EQ(s.Depth(), 0);
}

TEST(LSendSuppression, FailingWorkLeavesThroughTheCloseAfterTheRestRan) {
    LSendSuppression s;
    int runs = 0;
    // The first work throws; the second still runs, then the exception leaves through the close
    // with Depth back at 0.
    auto fill = [&] {
        LSuppressSend q(s);
        s.RunOrDefer(&runs, [] { throw std::runtime_error("curve"); });
        s.RunOrDefer(&s, [&] { ++runs; });
    };
    EXPECT_THROW(fill(), std::runtime_error);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(s.Depth(), 0);
    // While another exception is on its way out, the work still runs and its own failure is
    // dropped rather than ending the program.
    runs = 0;
    // A destructor that throws during unwinding would call std::terminate, so the work's
    // logic_error is swallowed and the runtime_error arrives.
    EXPECT_THROW(
        {
            LSuppressSend q(s);
            s.RunOrDefer(&runs, [&] {
                ++runs;
                throw std::logic_error("second");
            });
            throw std::runtime_error("first");
        },
        std::runtime_error);
    EXPECT_EQ(runs, 1);
}

}  // namespace
