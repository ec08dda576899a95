// One running copy per key, user and display session: the lock decides, the second copy in the
// same session hands a request to the first over the local socket and ends; the first comes
// forward. Another user or another display starts a copy of its own. The lock lives where no
// other user can plant or take it. A window of another program whose title names the program
// does not count.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QProcess>
#include <QTemporaryDir>
#include <QUuid>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <thread>

#include "platform/ui/Forms.h"
#include "platform/ui/SingleInstance.h"

namespace {

std::string FreshKey() {
    return "rv350test-" + QUuid::createUuid().toString(QUuid::Id128).toStdString();
}

// Sets environment variables for one test and puts the old values back.
class EnvScope {
  public:
    ~EnvScope() {
        for (auto it = saved_.rbegin(); it != saved_.rend(); ++it) {
            if (it->second)
                setenv(it->first.c_str(), it->second->c_str(), 1);
            else
                unsetenv(it->first.c_str());
        }
    }
    void Set(const std::string& name, const char* value) {
        const char* old = std::getenv(name.c_str());
        saved_.emplace_back(name, old ? std::optional<std::string>(old) : std::nullopt);
        if (value)
            setenv(name.c_str(), value, 1);
        else
            unsetenv(name.c_str());
    }

  private:
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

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

// Where the lock goes without a runtime folder: a folder of the user's own in the temporary
// folder, closed to everybody else.
TEST(SingleInstance, WithoutARuntimeFolderTheLockGoesIntoAPrivateFolderOfTheUser) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    EnvScope env;
    env.Set("XDG_RUNTIME_DIR", nullptr);
    env.Set("TMPDIR", tmp.path().toLocal8Bit().constData());
    TSingleInstance instance(FreshKey());
    ASSERT_TRUE(instance.Acquire());
    const std::filesystem::path folder =
        tmp.path().toStdString() + "/rv350edit-" + std::to_string(geteuid());
    EXPECT_EQ(std::filesystem::path(instance.LockPath()).parent_path(), folder);
    struct stat st {};
    ASSERT_EQ(lstat(folder.c_str(), &st), 0);
    EXPECT_TRUE(S_ISDIR(st.st_mode));
    EXPECT_EQ(st.st_mode & 0777, 0700u);
    EXPECT_EQ(st.st_uid, geteuid());
}

// A folder of that name that is not a closed folder of this user's (someone made it first, or
// made it a link elsewhere) is never used: the program starts without the lock, and nothing is
// written through it.
TEST(SingleInstance, AFolderThatIsNotClosedToOthersIsNotUsed) {
    struct Case {
        const char* what;
        bool link;
        mode_t mode;
    } const kCases[] = {
        {"a link to another folder", true, 0700},
        {"open to everybody", false, 0777},
        {"open to the group", false, 0750},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        const std::string folder =
            tmp.path().toStdString() + "/rv350edit-" + std::to_string(geteuid());
        const std::string elsewhere = tmp.path().toStdString() + "/elsewhere";
        if (c.link) {
            ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
            ASSERT_EQ(symlink(elsewhere.c_str(), folder.c_str()), 0);
        } else {
            ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
            ASSERT_EQ(chmod(folder.c_str(), c.mode), 0);
        }
        EnvScope env;
        env.Set("XDG_RUNTIME_DIR", nullptr);
        env.Set("TMPDIR", tmp.path().toLocal8Bit().constData());
        TSingleInstance instance(FreshKey());
        EXPECT_TRUE(instance.Acquire());
        EXPECT_EQ(instance.LockPath(), "");
        if (c.link) {
            EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
        }
    }
}

TEST(SingleInstance, TheSessionIsTheDisplayWithoutItsScreenNumber) {
    struct Case {
        const char* display;
        const char* wayland;
        const char* session;
    } const kCases[] = {
        {":0", nullptr, "_0"},
        {":0.0", nullptr, "_0"},
        {":1.2", nullptr, "_1"},
        {"localhost:10.0", nullptr, "localhost_10"},
        {nullptr, "wayland-1", "wayland-1"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.display ? c.display : c.wayland);
        EnvScope env;
        env.Set("DISPLAY", c.display);
        env.Set("WAYLAND_DISPLAY", c.wayland);
        EXPECT_EQ(TSingleInstance::SessionName(), c.session);
    }
}

// Starts the helper with env; returns its first line ("first" or "second").
std::string StartHelper(QProcess& p, const QString& key, const QProcessEnvironment& env,
                        QStringList extra = {}) {
    p.setProcessEnvironment(env);
    p.start(RV350_SINGLE_INSTANCE_HELPER, QStringList{key, "hold"} + extra);
    if (!p.waitForStarted(5000)) return "not started";
    if (!p.waitForReadyRead(10000)) return "no answer";
    return p.readLine().trimmed().toStdString();
}

void EndHelper(QProcess& p) {
    p.kill();
    p.waitForFinished(5000);
}

QProcessEnvironment HelperEnvironment(const QString& tmp, const char* display) {
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("QT_QPA_PLATFORM", "offscreen");
    env.remove("WAYLAND_DISPLAY");
    env.remove("XDG_RUNTIME_DIR");
    env.insert("TMPDIR", tmp);
    env.insert("DISPLAY", display);
    return env;
}

// The same user on another display starts a copy of its own; on another screen of the same
// display it is the same session.
TEST(SingleInstance, AcrossProcessesEachDisplaySessionHasItsOwnCopy) {
    struct Case {
        const char* first;
        const char* second;
        const char* answer;
    } const kCases[] = {
        {":91", ":92", "first"},
        {":91", ":91.1", "second"},
        {"localhost:12.0", "localhost:12", "second"},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.first) + " then " + c.second);
        QTemporaryDir tmp;
        ASSERT_TRUE(tmp.isValid());
        const QString key = QString::fromStdString(FreshKey());
        QProcess first, second;
        ASSERT_EQ(StartHelper(first, key, HelperEnvironment(tmp.path(), c.first)), "first");
        EXPECT_EQ(StartHelper(second, key, HelperEnvironment(tmp.path(), c.second)), c.answer);
        EndHelper(second);
        EndHelper(first);
    }
}

// Another user on the same display, with no runtime folder, so both fall back to the one
// temporary folder of the machine: each starts a copy, and each is still one copy of its own.
TEST(SingleInstance, AcrossProcessesAnotherUserStartsACopyOfItsOwn) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to start a copy as another user";
    const uid_t other = 65534;
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    // The machine's temporary folder: everybody may make things there, nobody may take
    // another's.
    ASSERT_EQ(chmod(tmp.path().toLocal8Bit().constData(), 01777), 0);
    const QProcessEnvironment env = HelperEnvironment(tmp.path(), ":93");
    const QStringList asOther{"uid=" + QString::number(other)};
    const QString key = QString::fromStdString(FreshKey());
    QProcess mine, theirs, theirsAgain;
    ASSERT_EQ(StartHelper(mine, key, env), "first");
    EXPECT_EQ(StartHelper(theirs, key, env, asOther), "first");
    EXPECT_EQ(StartHelper(theirsAgain, key, env, asOther), "second");
    EndHelper(theirsAgain);
    EndHelper(theirs);
    EndHelper(mine);
}

}  // namespace
