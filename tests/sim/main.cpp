// rv350sim: a simulated RV350 unit for hand runs and end-to-end tests.
//   rv350sim --tcp 127.0.0.1:9761     serve TCP on a loopback address (port 0: any free port)
//   rv350sim --pty                    serve a pseudo-terminal; its slave path is printed
//   rv350sim --fault silent=0x13 ...  bend the replies (see TSimFaults::Apply)
//   rv350sim --lock 1234              start with the operation lock engaged
//   rv350sim --identity "QEXORV351 V011"  answer the identity request as another unit
// It runs until interrupted. SIGUSR1 makes it close the TCP connection it serves, SIGUSR2 reset
// it (as a unit switched off or restarted would); it then waits for the next.

#include <csignal>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

#include "SimTransports.h"

namespace {

int Usage() {
    std::fprintf(
        stderr,
        "usage: rv350sim [--tcp 127.0.0.1:PORT] [--pty] [--fault SPEC]... [--lock PASS]\n"
        "                [--identity TEXT]\n"
        "  SIGUSR1 closes the TCP connection served, SIGUSR2 resets it\n"
        "  SPEC: silent=0x10,0x13 delay=MS[:CODES] direction garbage=55AA split[=MS] join[=MS]\n"
        "        zero short=N close=N[:CODES] reset=N[:CODES] lose=N[:CODES] twice\n"
        "        late=MS[-MS][:CODES] apart=MS[-MS][:CODES] slow=N:MS[:CODES] none\n");
    return 2;
}

}  // namespace

int main(int argc, char** argv) {
    std::string tcp;
    bool pty = false;
    TSimFaults faults;
    std::string lock;
    std::string identity;
    bool ownIdentity = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--tcp" && i + 1 < argc) {
            tcp = argv[++i];
        } else if (a == "--pty") {
            pty = true;
        } else if (a == "--lock" && i + 1 < argc) {
            lock = argv[++i];
        } else if (a == "--identity" && i + 1 < argc) {
            identity = argv[++i];
            ownIdentity = true;
        } else if (a == "--fault" && i + 1 < argc) {
            if (!faults.Apply(argv[++i])) {
                std::fprintf(stderr, "rv350sim: unknown fault '%s'\n", argv[i]);
                return Usage();
            }
        } else {
            return Usage();
        }
    }
    if (tcp.empty() && !pty) return Usage();

    // Block the stop signals before any thread starts, so only sigwait sees them.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGINT);
    sigaddset(&stop, SIGTERM);
    sigaddset(&stop, SIGHUP);
    sigaddset(&stop, SIGUSR1);
    sigaddset(&stop, SIGUSR2);
    pthread_sigmask(SIG_BLOCK, &stop, nullptr);

    TSimUnit unit;
    unit.SetFaults(faults);
    if (!lock.empty()) unit.SetLock(true, lock);
    if (ownIdentity) unit.SetIdentity(identity);
    std::unique_ptr<TSimTcpServer> server;
    std::unique_ptr<TSimPty> line;
    std::string error;
    if (!tcp.empty()) {
        auto colon = tcp.rfind(':');
        std::string host = colon == std::string::npos ? tcp : tcp.substr(0, colon);
        int port = colon == std::string::npos ? 9761 : std::atoi(tcp.c_str() + colon + 1);
        server = std::make_unique<TSimTcpServer>(unit);
        if (!server->Start(host, port, &error)) {
            std::fprintf(stderr, "rv350sim: %s\n", error.c_str());
            return 1;
        }
        std::printf("rv350sim: tcp %s:%d\n", host.c_str(), server->Port());
    }
    if (pty) {
        line = std::make_unique<TSimPty>(unit);
        if (!line->Start(&error)) {
            std::fprintf(stderr, "rv350sim: %s\n", error.c_str());
            return 1;
        }
        std::printf("rv350sim: pty %s\n", line->SlavePath().c_str());
    }
    std::fflush(stdout);
    for (;;) {
        int sig = 0;
        sigwait(&stop, &sig);
        if (sig != SIGUSR1 && sig != SIGUSR2) return 0;
        const auto how = sig == SIGUSR1 ? TSimTcpServer::TEnd::Close : TSimTcpServer::TEnd::Reset;
        const bool ended = server && server->EndConnection(how);
        std::printf("rv350sim: %s\n", !ended           ? "no connection to end"
                                      : sig == SIGUSR1 ? "connection closed"
                                                       : "connection reset");
        std::fflush(stdout);
    }
}
