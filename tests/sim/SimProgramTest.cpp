// The rv350sim program as scripts/run starts it.

#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Starts the program with its output on a pipe; the first line it prints is returned.
struct Program {
    // Child process id; -1 when none is running or it has been reaped.
    pid_t pid = -1;
    // Read end of the pipe that carries the child's stdout and stderr; -1 once closed.
    int out = -1;
    ~Program() { Stop(); }
    // Forks and execs RV350SIM_PATH with args. Returns true once the child is forked, even if the
    // exec then fails, which shows as exit code 127.
    bool Start(const std::vector<std::string>& args) {
        int fds[2];
        if (pipe(fds) != 0) return false;
        pid = fork();
        if (pid == 0) {
            // Both stdout and stderr go to the pipe, so error messages reach Line as well.
            dup2(fds[1], 1);
            dup2(fds[1], 2);
            close(fds[0]);
            std::vector<char*> argv;
            std::string path = RV350SIM_PATH;
            argv.push_back(path.data());
            // execv takes non-const char*, so the arguments are copied into strings the child may
            // point into.
            std::vector<std::string> copy = args;
            for (auto& a : copy) argv.push_back(a.data());
            argv.push_back(nullptr);
            execv(path.c_str(), argv.data());
            // _exit rather than return, so a child whose exec failed does not go on running the
            // test binary.
            _exit(127);
        }
        // The parent closes its write end so a read sees end of file once the child exits.
        close(fds[1]);
        out = fds[0];
        return pid > 0;
    }
    // Reads one byte at a time so nothing after the newline is consumed, and the next call gets
    // the next line. Gives back what it has after 5 s or at end of file.
    std::string Line() {
        std::string line;
        auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (std::chrono::steady_clock::now() < end) {
            pollfd p{out, POLLIN, 0};
            if (poll(&p, 1, 50) <= 0) continue;
            char c;
            if (read(out, &c, 1) != 1) break;
            if (c == '\n') break;
            line.push_back(c);
        }
        return line;
    }
    // Reaps the child and returns its exit code, or -1 when a signal killed it.
    int Wait() {
        int status = 0;
        waitpid(pid, &status, 0);
        pid = -1;
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    }
    void Stop() {
        if (pid > 0) {
            kill(pid, SIGTERM);
            Wait();
        }
        if (out >= 0) close(out);
        out = -1;
    }
};

}  // namespace

TEST(SimProgram, ServesAnEphemeralLoopbackPortAndPrintsIt) {
    Program p;
    // Port 0 asks for any free port; the program prints the one it bound.
    ASSERT_TRUE(p.Start({"--tcp", "127.0.0.1:0", "--lock", "4321"}));
    std::string line = p.Line();
    const std::string prefix = "rv350sim: tcp 127.0.0.1:";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    int port = std::stoi(line.substr(prefix.size()));
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in sa{};
    sa.sin_family = AF_INET;
    sa.sin_port = htons(port);
    inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
    ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
    // Unit status: the lock flag is payload byte 5.
    const uint8_t status[] = {0x10, 0x02, 0x00, 0x01, 0x01, 0x2C, 0x10, 0x03, 0x2D};
    ASSERT_EQ(write(fd, status, sizeof status), ssize_t(sizeof status));
    std::vector<uint8_t> reply;
    auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Collects until the 15-byte reply is complete, the peer closes, or 5 s pass; a short reply
    // then fails the size check.
    while (reply.size() < 15 && std::chrono::steady_clock::now() < end) {
        pollfd pf{fd, POLLIN, 0};
        if (poll(&pf, 1, 50) <= 0) continue;
        uint8_t buf[64];
        ssize_t r = read(fd, buf, sizeof buf);
        if (r <= 0) break;
        reply.insert(reply.end(), buf, buf + r);
    }
    close(fd);
    ASSERT_EQ(reply.size(), 15u);
    EXPECT_EQ(reply[5], 0x2C);
    EXPECT_EQ(reply[11], 1);
}

// On SIGUSR1 the program closes the connection it serves, on SIGUSR2 it resets it, and says
// so; the port stays open for the next.
TEST(SimProgram, SignalsEndTheServedConnection) {
    Program p;
    ASSERT_TRUE(p.Start({"--tcp", "127.0.0.1:0"}));
    const std::string line = p.Line();
    const std::string prefix = "rv350sim: tcp 127.0.0.1:";
    ASSERT_EQ(line.rfind(prefix, 0), 0u) << line;
    const int port = std::stoi(line.substr(prefix.size()));
    struct Case {
        int signal;
        const char* said;
        ssize_t read;
    } cases[] = {{SIGUSR1, "rv350sim: connection closed", 0},
                 {SIGUSR2, "rv350sim: connection reset", -1}};
    // Each case connects afresh to the same port, so the second case also shows that the port
    // stayed open after the first connection ended.
    for (const Case& c : cases) {
        int fd = socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in sa{};
        sa.sin_family = AF_INET;
        sa.sin_port = htons(port);
        inet_pton(AF_INET, "127.0.0.1", &sa.sin_addr);
        ASSERT_EQ(connect(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
        // Served once a request is answered.
        const uint8_t scan[] = {0x10, 0x02, 0x00, 0x01, 0x01, 0x10, 0x10, 0x03, 0x11};
        ASSERT_EQ(write(fd, scan, sizeof scan), ssize_t(sizeof scan));
        pollfd pf{fd, POLLIN, 0};
        ASSERT_EQ(poll(&pf, 1, 5000), 1);
        uint8_t buf[64];
        ASSERT_GT(read(fd, buf, sizeof buf), 0);
        // The signal is sent only after a reply was read, so the program is serving this
        // connection when it arrives.
        kill(p.pid, c.signal);
        EXPECT_EQ(p.Line(), c.said);
        ASSERT_EQ(poll(&pf, 1, 5000), 1);
        // An orderly close reads as 0 (end of file), a reset as -1.
        EXPECT_EQ(read(fd, buf, sizeof buf), c.read);
        close(fd);
    }
}

TEST(SimProgram, PrintsTheSlavePathOfItsPseudoTerminal) {
    Program p;
    ASSERT_TRUE(p.Start({"--pty"}));
    std::string line = p.Line();
    EXPECT_EQ(line.rfind("rv350sim: pty /dev/", 0), 0u) << line;
}

TEST(SimProgram, RefusesAnAddressThatIsNotLoopbackAndUnknownOptions) {
    struct Case {
        std::vector<std::string> args;
        int exitCode;
    } cases[] = {
        {{"--tcp", "203.0.113.5:9761"}, 1},
        {{"--tcp", "0.0.0.0:0"}, 1},
        {{"--fault", "explode", "--pty"}, 2},
        {{}, 2},
    };
    // Each program exits by itself on these arguments, so Wait returns without a signal being
    // sent. Exit 1 is the refused address; 2 is the unknown option or the missing arguments.
    for (const auto& c : cases) {
        Program p;
        ASSERT_TRUE(p.Start(c.args));
        EXPECT_EQ(p.Wait(), c.exitCode) << (c.args.empty() ? "" : c.args[0]);
    }
}
