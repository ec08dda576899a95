// One running copy per key: the lock decides, the second copy hands a request to the first
// over the local socket and ends; the first comes forward. A window of another program whose
// title names the program does not count.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QProcess>
#include <QUuid>
#include <chrono>
#include <string>
#include <thread>

#include "platform/ui/Forms.h"
#include "platform/ui/SingleInstance.h"

namespace {

std::string FreshKey() {
    return "rv350test-" + QUuid::createUuid().toString(QUuid::Id128).toStdString();
}

bool PumpUntil(const std::function<bool()>& pred, int ms = 5000) {
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    while (!pred()) {
        if (std::chrono::steady_clock::now() > end) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

TEST(SingleInstance, TheFirstHoldsTheKeyAndASecondAsksItToComeForward) {
    const std::string key = FreshKey();
    TSingleInstance first(key);
    ASSERT_TRUE(first.Acquire());
    TSingleInstance second(key);
    EXPECT_FALSE(second.Acquire(500));
    EXPECT_TRUE(PumpUntil([&] { return first.Requests() == 1; }));
    TSingleInstance third(key);
    EXPECT_FALSE(third.Acquire(500));
    EXPECT_TRUE(PumpUntil([&] { return first.Requests() == 2; }));
}

TEST(SingleInstance, TheKeyIsFreeAgainOnceTheFirstHasEnded) {
    const std::string key = FreshKey();
    {
        TSingleInstance first(key);
        ASSERT_TRUE(first.Acquire());
    }
    TSingleInstance next(key);
    EXPECT_TRUE(next.Acquire());
}

TEST(SingleInstance, AWindowOfAnotherProgramWithTheProgramNameInItsTitleDoesNotCount) {
    TForm folder(nullptr);
    folder.SetCaption("RV350 Zovozor Uzuvara Redaza");
    folder.Show();
    TSingleInstance instance(FreshKey());
    EXPECT_TRUE(instance.Acquire());
}

// Two programs: the second start ends at once and the first, minimised, is restored.
TEST(SingleInstance, AcrossProcessesTheSecondStartEndsAndRestoresTheFirst) {
    const QString key = QString::fromStdString(FreshKey());
    QProcess first;
    first.start(RV350_SINGLE_INSTANCE_HELPER, {key, "minimised"});
    ASSERT_TRUE(first.waitForStarted(5000));
    ASSERT_TRUE(first.waitForReadyRead(10000));
    EXPECT_TRUE(first.readLine().startsWith("first")) << "the first copy did not start";

    QProcess second;
    second.start(RV350_SINGLE_INSTANCE_HELPER, {key});
    ASSERT_TRUE(second.waitForFinished(10000));
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_EQ(second.readAllStandardOutput().trimmed().toStdString(), "second");

    ASSERT_TRUE(first.waitForFinished(10000));
    EXPECT_EQ(first.exitCode(), 0);
    EXPECT_EQ(first.readAllStandardOutput().trimmed().toStdString(), "raised normal");
}

}  // namespace
