#pragma once
// The toolkit's application of a benchmark program, made in main's own frame: it goes, with the
// windows, pointing devices and screens it owns, before the exit handlers take down the
// toolkit's globals those need in their own ending. Made as a function's static, it ended after
// them, and the program crashed at exit.
//
// A program measured as a user meets it runs on an X server of its own (Xvfb, started here and
// stopped after the application is gone), through the toolkit's real X11 platform; the others
// on the offscreen platform, and say so in their names.
//
// Use, in place of BENCHMARK_MAIN():
//     RV350_BENCHMARK_MAIN(QApplication, TBenchDisplay::Offscreen)

#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/types.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QCoreApplication>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <stdexcept>
#include <string>

enum class TBenchDisplay { Offscreen, Xvfb };

// An X server of the benchmark's own on a free display number, so that nothing is drawn on the
// caller's screen and no other client's windows take part.
class TBenchXServer {
  public:
    TBenchXServer() {
        int fds[2];
        if (pipe(fds) != 0) throw std::runtime_error("no pipe for Xvfb");
        pid_ = fork();
        if (pid_ == 0) {
            close(fds[0]);
            const std::string fd = std::to_string(fds[1]);
            execlp("Xvfb", "Xvfb", "-displayfd", fd.c_str(), "-screen", "0", "1600x3000x24",
                   "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
            _exit(127);
        }
        close(fds[1]);
        // Xvfb writes its display number once it takes connections.
        std::string number;
        char c = 0;
        while (read(fds[0], &c, 1) == 1 && c != '\n') number += c;
        close(fds[0]);
        if (pid_ < 0 || number.empty()) throw std::runtime_error("Xvfb did not start");
        display_ = ":" + number;
        setenv("DISPLAY", display_.c_str(), 1);
    }
    ~TBenchXServer() {
        kill(pid_, SIGTERM);
        waitpid(pid_, nullptr, 0);
    }
    TBenchXServer(const TBenchXServer&) = delete;
    TBenchXServer& operator=(const TBenchXServer&) = delete;

  private:
    pid_t pid_ = -1;
    std::string display_;
};

template <class App>
int RunBenchmarks(int argc, char** argv, TBenchDisplay display) {
    // Nothing measured here may reach a real unit or a real serial port.
    setenv("RV350_UNIT_ADDRESS", "127.0.0.1", 1);
    setenv("RV350_SERIAL_PORTS", "", 1);
    setenv("RV350_LOOPBACK_ONLY", "1", 1);
    setenv("QT_SCALE_FACTOR", "1", 0);
    setenv("QT_FONT_DPI", "96", 0);
    std::optional<TBenchXServer> server;
    if (display == TBenchDisplay::Xvfb) {
        server.emplace();
        setenv("QT_QPA_PLATFORM", "xcb", 1);
    } else {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    {
        App app(argc, argv);
        benchmark::RunSpecifiedBenchmarks();
    }
    benchmark::Shutdown();
    return 0;
}

// The application made by RunBenchmarks.
template <class App>
App& BenchApp() {
    return *static_cast<App*>(QCoreApplication::instance());
}

#define RV350_BENCHMARK_MAIN(App, display) \
    int main(int argc, char** argv) { return RunBenchmarks<App>(argc, argv, display); }
