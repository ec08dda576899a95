#pragma once
// The main window with its discovery, information, progress and raw-traffic windows, created
// as the program creates them; modal showings are recorded and shown without a nested loop.

#include <QCoreApplication>
#include <chrono>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "platform/ui/QtTimers.h"
#include "ui/dialogs/Fhiddata.h"
#include "ui/dialogs/Finformation.h"
#include "ui/dialogs/Fnetwork.h"
#include "ui/dialogs/Fprocess.h"
#include "ui/main/Fmain.h"

struct THubWindows {
    THubWindows() {
        main = std::make_unique<TfmMain>(nullptr);
        fmMain = main.get();
        network = std::make_unique<TfmNetwork>(nullptr);
        fmNetwork = network.get();
        process = std::make_unique<TfmProcess>(nullptr);
        fmProcess = process.get();
        information = std::make_unique<TfmInformation>(nullptr);
        fmInformation = information.get();
        hidData = std::make_unique<TfmHidData>(nullptr);
        fmHidData = hidData.get();
        main->ShowModalForm = [this](TForm* f) {
            modal.push_back(f->Name());
            f->Show();
        };
        main->TrafficLog = [this](const std::string& line) { log.push_back(line); };
        main->ShowLockPrompt = [this] { lockPrompts++; };
        main->SerialPorts = [this] { return ports; };
    }
    ~THubWindows() {
        main.reset();  // closes the link first
        fmNetwork = nullptr;
        fmProcess = nullptr;
        fmInformation = nullptr;
        fmHidData = nullptr;
    }
    // Runs the GUI thread until pred holds or ms of real time passed.
    static bool Pump(const std::function<bool()>& pred, int ms = 10000) {
        auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(ms);
        for (;;) {
            QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
            if (pred()) return true;
            if (std::chrono::steady_clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
    }

    std::unique_ptr<TfmMain> main;
    std::unique_ptr<TfmNetwork> network;
    std::unique_ptr<TfmProcess> process;
    std::unique_ptr<TfmInformation> information;
    std::unique_ptr<TfmHidData> hidData;
    std::vector<std::string> modal;
    std::vector<std::string> log;
    std::vector<TSerialPortEntry> ports;
    int lockPrompts = 0;
};

// The windows of a program whose unit address is 127.0.0.1 at this port (the simulated unit's
// or a test's own listener); the address is read when the main window is created.
inline std::unique_ptr<THubWindows> HubForUnitAt(int port) {
    const std::string address = "127.0.0.1:" + std::to_string(port);
    setenv("RV350_UNIT_ADDRESS", address.c_str(), 1);
    auto hub = std::make_unique<THubWindows>();
    setenv("RV350_UNIT_ADDRESS", "127.0.0.1", 1);
    return hub;
}

// Real-time timers on the GUI thread, as the running program has them.
struct TQtTime {
    TQtTime() { SetTimerService(&service); }
    ~TQtTime() { SetTimerService(nullptr); }
    TQtTimerService service;
};
