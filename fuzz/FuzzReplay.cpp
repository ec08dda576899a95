// Replays inputs through a fuzz target without libFuzzer: each argument is a file, or a folder
// whose regular files are replayed in name order. Linked into every target in the test build, so
// the targets keep building with any compiler and their seed corpora keep passing; a seed that
// crashes stops the run as it would stop the fuzzer.
//
// Each seed also runs under a budget, as the fuzzer's -timeout and -rss_limit_mb hold it: at
// most 2 s of the process's processor time and 256 MB of memory above what the process held
// before it (both may be given with those two flags; other flags are passed over). A seed over
// budget fails the run naming the seed and what it took; one that runs on past fifteen times its
// time (in the machine's time, which a busy machine stretches) is stopped. Built with
// AddressSanitizer the budget is four times as large: the checks slow the code some two or three
// times, and freed memory is held back a while before it is used again.
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr long kBudgetFactor = 4;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr long kBudgetFactor = 4;
#else
constexpr long kBudgetFactor = 1;
#endif
#else
constexpr long kBudgetFactor = 1;
#endif

std::vector<std::filesystem::path> InputsOf(const std::filesystem::path& arg) {
    std::error_code ec;
    if (!std::filesystem::is_directory(arg, ec)) return {arg};
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(arg, ec))
        if (entry.is_regular_file(ec)) out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

// The value of "-name=value" among the flags, or fallback.
long FlagValue(int argc, char** argv, const char* name, long fallback) {
    const size_t n = std::strlen(name);
    for (int i = 1; i < argc; ++i)
        if (argv[i][0] == '-' && std::strncmp(argv[i] + 1, name, n) == 0 && argv[i][n + 1] == '=')
            return std::strtol(argv[i] + n + 2, nullptr, 10);
    return fallback;
}

double ProcessSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// A line of /proc/self/status in kB ("VmRSS", "VmHWM"); -1 when there is none.
long StatusKb(const char* key) {
    std::ifstream in("/proc/self/status");
    std::string line;
    const std::string prefix = std::string(key) + ":";
    while (std::getline(in, line))
        if (line.rfind(prefix, 0) == 0)
            return std::strtol(line.c_str() + prefix.size(), nullptr, 10);
    return -1;
}

// Starts a new peak of the resident set (the kernel's "5" to clear_refs); false where the
// kernel does not offer it, and then the peak since the process began stands.
bool ResetPeak() {
    std::ofstream out("/proc/self/clear_refs");
    out << "5";
    out.flush();
    return bool(out);
}

// The seed now replaying, for the watchdog's last word.
char gCurrent[4096];

void OnOverrun(int) {
    static const char kText[] = "seed ran on past fifteen times its time budget: ";
    (void)!::write(2, kText, sizeof kText - 1);
    (void)!::write(2, gCurrent, std::strlen(gCurrent));
    (void)!::write(2, "\n", 1);
    _exit(1);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s [-timeout=s] [-rss_limit_mb=mb] <file or folder>...\n",
                     argv[0]);
        return 2;
    }
    const long timeoutS = std::max(1L, FlagValue(argc, argv, "timeout", 2 * kBudgetFactor));
    const long limitMb = std::max(1L, FlagValue(argc, argv, "rss_limit_mb", 256 * kBudgetFactor));
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    ::signal(SIGALRM, OnOverrun);
    size_t replayed = 0;
    int over = 0;
    for (int i = 1; i < argc; ++i) {
        // Flags are libFuzzer's (a target's initialisation may add its own): not inputs.
        if (argv[i][0] == '-') continue;
        for (const auto& path : InputsOf(argv[i])) {
            std::ifstream in(path, std::ios::binary);
            if (!in) {
                std::fprintf(stderr, "cannot read %s\n", path.c_str());
                return 1;
            }
            std::vector<uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
            std::fprintf(stderr, "replaying %s (%zu bytes)\n", path.c_str(), bytes.size());
            std::snprintf(gCurrent, sizeof gCurrent, "%s", path.c_str());
            const bool peakReset = ResetPeak();
            const long rssBefore = StatusKb("VmRSS");
            const double started = ProcessSeconds();
            ::alarm(static_cast<unsigned>(15 * timeoutS));
            // An empty vector's data() may be null; the fuzzer always passes a valid pointer.
            static const uint8_t kNone = 0;
            LLVMFuzzerTestOneInput(bytes.empty() ? &kNone : bytes.data(), bytes.size());
            ::alarm(0);
            const double seconds = ProcessSeconds() - started;
            const long peak = StatusKb("VmHWM");
            const long grewMb = peakReset && peak >= 0 && rssBefore >= 0
                                    ? (peak - std::min(peak, rssBefore)) / 1024
                                    : 0;
            if (seconds > double(timeoutS) || grewMb > limitMb) {
                std::fprintf(stderr,
                             "over budget: %s took %.2f s and %ld MB (at most %ld s and %ld MB)\n",
                             path.c_str(), seconds, grewMb, timeoutS, limitMb);
                ++over;
            }
            ++replayed;
        }
    }
    // A seed folder that went missing or empty would otherwise pass without testing anything.
    if (replayed == 0) {
        std::fprintf(stderr, "no inputs found\n");
        return 1;
    }
    if (over > 0) {
        std::fprintf(stderr, "%d of %zu inputs over budget\n", over, replayed);
        return 1;
    }
    std::printf("%zu inputs replayed within budget\n", replayed);
    return 0;
}
