/*
 * Fixture helpers for transfer tests that run the application's windows against a simulated unit
 * over TCP. The constructor installs the Qt timer service and makes a temporary directory per
 * process and test. StartWindows starts the server, then builds the main window and the other
 * dialogs and points the fm-prefixed window pointers at them. Connect must come after
 * StartWindows. Tests drive the GUI with Pump and read the unit's recorded frames through
 * TransferFrames, Codes and Payload. Teardown destroys the windows before clearing the timer
 * service and removing the directory.
 */
#pragma once
// The main window with the windows the transfers use, connected over TCP to a simulated unit on
// an ephemeral loopback port. Modal showings are recorded and shown without a nested loop;
// file dialogs and message boxes are scripted.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "SimTransports.h"
#include "SimUnit.h"
#include "link/Ldefine.h"
#include "platform/ui/Dialogs.h"
#include "platform/ui/QtTimers.h"
#include "ui/dialogs/Finformation.h"
#include "ui/dialogs/Flockpassword.h"
#include "ui/dialogs/Flocksetup.h"
#include "ui/dialogs/Fnetwork.h"
#include "ui/dialogs/Fnetworksetup.h"
#include "ui/dialogs/Fpresetlists.h"
#include "ui/dialogs/Fprocess.h"
#include "ui/dialogs/Fstorename.h"
#include "ui/main/Fmain.h"

using Bytes = std::vector<uint8_t>;

// Runs the GUI thread until pred holds or ms of real time passed.
inline bool Pump(const std::function<bool()>& pred, int ms = 10000) {
    // The deadline uses the steady clock, so changes to the system time do not shorten or stretch
    // the wait.
    auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
    for (;;) {
        // Each pass handles queued events for at most 5 ms. The predicate is checked only after
        // that, so even a predicate that already holds gets one pass of events first.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
        if (pred()) return true;
        // The deadline is checked after the predicate, so a predicate that turns true on the last
        // pass still counts; otherwise the result is false.
        if (std::chrono::steady_clock::now() > end) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
}

// The frames a unit received, without the link's keep-alives and the live status requests.
inline std::vector<Bytes> TransferFrames(const TSimUnit& unit) {
    std::vector<Bytes> out;
    for (const Bytes& f : unit.Frames()) {
        // A frame needs at least 6 bytes to have a command code at index 5; shorter ones are
        // dropped.
        if (f.size() < 6) continue;
        const uint8_t code = f[5];
        if (code == kCmdKeepAlive || code == kCmdLevels || code == kCmdPoll) continue;
        out.push_back(f);
    }
    return out;
}

inline std::vector<int> Codes(const std::vector<Bytes>& frames) {
    std::vector<int> codes;
    // There is no size check here, so frames must have at least 6 bytes, as TransferFrames leaves
    // them.
    for (const Bytes& f : frames) codes.push_back(f[5]);
    return codes;
}

inline Bytes Payload(const Bytes& frame) {
    // The first 6 bytes and the last 3 are cut off: a 12-byte frame gives bytes 6 to 8, and a
    // frame of 9 bytes or fewer gives an empty payload.
    if (frame.size() < 9) return {};
    return Bytes(frame.begin() + 6, frame.end() - 3);
}

class TransferTest : public ::testing::Test {
  protected:
    TransferTest() {
        SetTimerService(&timers);
        // The process id and the test name keep parallel processes and separate tests out of each
        // other's directories.
        dir = std::filesystem::temp_directory_path() /
              ("rv350-transfers-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::create_directories(dir);
    }
    ~TransferTest() override {
        // Windows are destroyed while the timer service is still installed; only then is it
        // removed.
        DestroyWindows();
        SetTimerService(nullptr);
        std::error_code ec;
        // The error_code overload keeps a failed removal from throwing out of the destructor.
        std::filesystem::remove_all(dir, ec);
    }

    // Starts the simulated unit and creates the windows aimed at it.
    void StartWindows() {
        // Port 0 lets the system choose a free port, which Port() reports afterwards.
        ASSERT_TRUE(server.Start("127.0.0.1", 0));
        const std::string address = "127.0.0.1:" + std::to_string(server.Port());
        // The address with the port is in place only while the main window is constructed; it is
        // then overwritten with the bare host.
        setenv("RV350_UNIT_ADDRESS", address.c_str(), 1);
        main = std::make_unique<TfmMain>(nullptr);
        setenv("RV350_UNIT_ADDRESS", "127.0.0.1", 1);
        fmMain = main.get();
        network = std::make_unique<TfmNetwork>(nullptr);
        fmNetwork = network.get();
        process = std::make_unique<TfmProcess>(nullptr);
        fmProcess = process.get();
        information = std::make_unique<TfmInformation>(nullptr);
        fmInformation = information.get();
        recall = std::make_unique<TfmRecallPreset>(nullptr);
        fmRecallPreset = recall.get();
        store = std::make_unique<TfmStorePreset>(nullptr);
        fmStorePreset = store.get();
        storeName = std::make_unique<TfmStoreName>(nullptr);
        fmStoreName = storeName.get();
        lockSetup = std::make_unique<TfmLockSetup>(nullptr);
        fmLockSetup = lockSetup.get();
        lockPassWord = std::make_unique<TfmLockPassWord>(nullptr);
        fmLockPassWord = lockPassWord.get();
        networkSetup = std::make_unique<TfmNetworkSetup>(nullptr);
        fmNetworkSetup = networkSetup.get();
        BindPresetDialogs();
        // A modal showing records the form's name in modal and shows the form without blocking, so
        // tests go on at once and can check the order of showings.
        main->ShowModalForm = [this](TForm* f) {
            modal.push_back(f->Name());
            f->Show();
        };
    }

    // Connects and waits for the parameter upload to end.
    bool Connect() {
        main->rzbMenuLinkClick(nullptr);
        // This waits for the default 10 s and returns false if the link or the level timer never
        // comes up.
        return Pump([&] { return main->Linked && main->tmInLevelDet.Enabled(); });
    }

    void DestroyWindows() {
        main.reset();  // closes the link first
        for (auto* p : {&fmNetwork}) *p = nullptr;
        fmProcess = nullptr;
        fmInformation = nullptr;
        fmRecallPreset = nullptr;
        fmStorePreset = nullptr;
        fmStoreName = nullptr;
        fmLockSetup = nullptr;
        fmLockPassWord = nullptr;
        fmNetworkSetup = nullptr;
    }

    std::string PathOf(const std::string& name) const { return (dir / name).string(); }

    void AnswerFile(const std::string& path) {
        // The answer is added at the back of the scripted file-dialog answers, as accepted with
        // this single path.
        dialogs.FileAnswers.push_back(TFileDialogAnswer{true, {path}, 1});
    }

    TQtTimerService timers;
    TScriptedDialogs dialogs;
    // Declared after dialogs, so the scope is built after the provider it installs and destroyed
    // before it.
    TDialogProviderScope dialogScope{&dialogs};
    std::filesystem::path dir;
    TSimUnit unit;
    // The server holds the unit declared just above, so the unit is built first and outlives it.
    TSimTcpServer server{unit};
    std::unique_ptr<TfmMain> main;
    std::unique_ptr<TfmNetwork> network;
    std::unique_ptr<TfmProcess> process;
    std::unique_ptr<TfmInformation> information;
    std::unique_ptr<TfmRecallPreset> recall;
    std::unique_ptr<TfmStorePreset> store;
    std::unique_ptr<TfmStoreName> storeName;
    std::unique_ptr<TfmLockSetup> lockSetup;
    std::unique_ptr<TfmLockPassWord> lockPassWord;
    std::unique_ptr<TfmNetworkSetup> networkSetup;
    // Names of the forms handed to ShowModalForm, in the order they were shown.
    std::vector<std::string> modal;
};
