// Runs a fuzz target's entry point over files and folders of inputs, outside libFuzzer: CTest uses
// it to replay the kept corpus in ordinary builds, and it replays a single crash file by hand.

#include "fuzz/fuzz_entry.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

namespace {

namespace fs = std::filesystem;

bool Replay(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "cannot read %s\n", file.c_str());
        return false;
    }
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::printf("%s (%zu bytes)\n", file.c_str(), bytes.size());
    std::fflush(stdout);
    LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    // The empty input is always worth a run, and keeps a target without a corpus tested.
    LLVMFuzzerTestOneInput(nullptr, 0);
    bool ok = true;
    int count = 0;
    for (int i = 1; i < argc; ++i) {
        const fs::path path = argv[i];
        std::error_code error;
        if (fs::is_directory(path, error)) {
            std::vector<fs::path> files;
            for (const auto& entry : fs::directory_iterator(path))
                if (entry.is_regular_file() && entry.path().filename().string()[0] != '.')
                    files.push_back(entry.path());
            std::sort(files.begin(), files.end());
            for (const auto& file : files) {
                ok = Replay(file) && ok;
                ++count;
            }
        } else if (fs::exists(path, error)) {
            ok = Replay(path) && ok;
            ++count;
        } else {
            std::printf("%s: no inputs\n", path.c_str());
        }
    }
    std::printf("%d inputs replayed\n", count);
    return ok ? 0 : 1;
}
