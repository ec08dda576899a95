// The program's start-up as a user meets it, on the real X11 platform of an X server of its own:
// from the process start to the main window mapped and painted, with every window created, and
// the memory the process holds 3 s later with the event loop running. Each start is a process
// of its own (this program run again), and beside each runs the start of an empty toolkit
// window of the same size (empty_window, linked with the toolkit alone), waited for in the same
// way, so that the two read side by side however fast the machine is at the moment.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>
#include <QWindow>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>

#include "BenchApplication.h"
#include "ProcessClock.h"
#include "XInput.h"
#include "app/Startup.h"
#include "platform/ui/Forms.h"
#include "platform/ui/WidgetSupport.h"
#include "ui/main/Fmain.h"

namespace {

// Decimal megabytes.
double ResidentMegabytes() {
    std::ifstream statm("/proc/self/statm");
    long pages = 0, resident = 0;
    statm >> pages >> resident;
    return resident * double(sysconf(_SC_PAGESIZE)) / 1e6;
}

// Until the window is mapped and its first paint is in the X server.
void WaitUntilShown(QWidget* window) {
    QElapsedTimer clock;
    clock.start();
    while (!(window->windowHandle() && window->windowHandle()->isExposed()) &&
           clock.elapsed() < 10000)
        QApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents, 20);
    QCoreApplication::sendPostedEvents();
    QApplication::processEvents();
    WaitForToolkitRequests();
}

// The child runs: the program's windows made as main() makes them, the main window shown;
// prints the seconds to the shown window and the resident megabytes 3 s later.
int StartProgram(int argc, char** argv) {
    TApplication app(argc, argv);
    CreateApplicationForms(app);
    // No connecting: its dialog would wait for an answer.
    fmMain->tmStartConnect.SetEnabled(false);
    app.MainForm()->Show();
    WaitUntilShown(WidgetOf(app.MainForm()));
    const double shown = SecondsSinceProcessStart();
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < 3000) {
        QApplication::processEvents(QEventLoop::AllEvents, 50);
        usleep(20000);
    }
    std::printf("%.6f %.3f\n", shown, ResidentMegabytes());
    return 0;
}

const char* self = nullptr;

// Runs `program` with `mode` (this program again, or the empty window); its two figures, or
// false.
bool RunChild(const char* program, const char* mode, double& seconds, double& megabytes) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        dup2(fds[1], STDOUT_FILENO);
        close(fds[0]);
        close(fds[1]);
        execl(program, program, mode, static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    std::string out;
    char buffer[256];
    for (ssize_t n; (n = read(fds[0], buffer, sizeof buffer)) > 0;) out.append(buffer, size_t(n));
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) && WEXITSTATUS(status) == 0 &&
           std::sscanf(out.c_str(), "%lf %lf", &seconds, &megabytes) == 2;
}

void BM_ProgramStartUp(benchmark::State& state) {
    double emptyTotal = 0, ratioTotal = 0, resident = 0;
    for (auto _ : state) {
        double program = 0, empty = 0, unused = 0;
        if (!RunChild(self, "--program", program, resident) ||
            !RunChild(RV350_EMPTY_WINDOW, "", empty, unused)) {
            state.SkipWithError("a start failed");
            break;
        }
        state.SetIterationTime(program);
        emptyTotal += empty;
        ratioTotal += program / empty;
    }
    const double n = double(state.iterations());
    state.counters["empty_window_s"] = emptyTotal / n;
    state.counters["times_empty_window"] = ratioTotal / n;
    state.counters["resident_MB_after_3s"] = resident;
}
BENCHMARK(BM_ProgramStartUp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(5);

}  // namespace

int main(int argc, char** argv) {
    setenv("RV350_UNIT_ADDRESS", "127.0.0.1", 1);
    setenv("RV350_SERIAL_PORTS", "", 1);
    setenv("RV350_LOOPBACK_ONLY", "1", 1);
    setenv("QT_QPA_PLATFORM", "xcb", 1);
    setenv("QT_SCALE_FACTOR", "1", 0);
    setenv("QT_FONT_DPI", "96", 0);
    if (argc == 2 && std::strcmp(argv[1], "--program") == 0) return StartProgram(argc, argv);
    self = "/proc/self/exe";
    // The children reach this server through DISPLAY.
    TBenchXServer server;
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
