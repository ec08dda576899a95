// The program's start-up as a user meets it: from the process start to the main window shown
// and painted with every window created, and the memory the process holds 3 s later with the
// event loop running. One start per process (the windows are the program's own globals): run
// it several times, or time the whole process from outside, for a median.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "app/Startup.h"
#include "platform/ui/Forms.h"
#include "ui/main/Fmain.h"

namespace {

double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * double(sysconf(_SC_PAGESIZE)) / (1024.0 * 1024.0);
}

// Seconds since this process started, from the kernel's own record of its start.
double SecondsSinceProcessStart() {
    std::ifstream stat("/proc/self/stat");
    std::string line;
    std::getline(stat, line);
    // The fields after the command name, which is in parentheses and may hold spaces.
    std::istringstream fields(line.substr(line.rfind(')') + 2));
    std::string field;
    unsigned long long startTicks = 0;
    for (int i = 3; i <= 22 && fields >> field; ++i)
        if (i == 22) startTicks = std::stoull(field);
    std::ifstream uptimeFile("/proc/uptime");
    double uptime = 0;
    uptimeFile >> uptime;
    return uptime - double(startTicks) / double(sysconf(_SC_CLK_TCK));
}

void BM_ProgramStartUp(benchmark::State& state) {
    setenv("RV350_UNIT_ADDRESS", "127.0.0.1", 1);
    setenv("RV350_SERIAL_PORTS", "", 1);
    setenv("RV350_LOOPBACK_ONLY", "1", 1);
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    static int argc = 1;
    static char name[] = "bench_startup";
    static char* argv[] = {name, nullptr};
    double shownAfter = 0;
    for (auto _ : state) {
        static TApplication app(argc, argv);
        CreateApplicationForms(app);
        // No connecting: its dialog would wait for an answer.
        fmMain->tmStartConnect.SetEnabled(false);
        app.MainForm()->Show();
        // Shown and painted: the events the showing queued, the first paint among them.
        QApplication::processEvents();
        QApplication::processEvents();
        shownAfter = SecondsSinceProcessStart();
    }
    // 3 s of the running program, as a user would leave it.
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        usleep(20000);
    }
    state.counters["start_to_shown_s"] = shownAfter;
    state.counters["resident_MB_after_3s"] = ResidentMegabytes();
}
BENCHMARK(BM_ProgramStartUp)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace
