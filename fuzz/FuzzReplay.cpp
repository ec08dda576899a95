// Replays inputs through a fuzz target without libFuzzer: each argument is a file, or a folder
// whose regular files are replayed in name order; flags (-name=value) are passed over. Linked into
// every target in the test build, so the targets keep building with any compiler and their seed
// corpora keep passing; a seed that crashes stops the run as it would stop the fuzzer.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <system_error>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
extern "C" __attribute__((weak)) int LLVMFuzzerInitialize(int* argc, char*** argv);

namespace {

std::vector<std::filesystem::path> InputsOf(const std::filesystem::path& arg) {
    std::error_code ec;
    if (!std::filesystem::is_directory(arg, ec)) return {arg};
    std::vector<std::filesystem::path> out;
    for (const auto& entry : std::filesystem::directory_iterator(arg, ec))
        if (entry.is_regular_file(ec)) out.push_back(entry.path());
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s <file or folder>...\n", argv[0]);
        return 2;
    }
    if (LLVMFuzzerInitialize) LLVMFuzzerInitialize(&argc, &argv);
    size_t replayed = 0;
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
            // An empty vector's data() may be null; the fuzzer always passes a valid pointer.
            static const uint8_t kNone = 0;
            LLVMFuzzerTestOneInput(bytes.empty() ? &kNone : bytes.data(), bytes.size());
            ++replayed;
        }
    }
    // A seed folder that went missing or empty would otherwise pass without testing anything.
    if (replayed == 0) {
        std::fprintf(stderr, "no inputs found\n");
        return 1;
    }
    std::printf("%zu inputs replayed\n", replayed);
    return 0;
}
