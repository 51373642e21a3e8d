// FileLoad of a 1 MiB entry from an archive of 2,000 entries, against a plain read of the same
// bytes from a loose file (open, size, allocate, read, close, free). Run both in one process and
// compare: the archive path should stay within 1.5x of the plain read.

#include "engine/core/file_internal.h"
#include "engine/core/file_system.h"
#include "tools/pack/pack_writer.h"

#include "platform/os/os.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <random>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::size_t kBigSize = 1 << 20;
constexpr int kEntries = 2000;
constexpr const char* kBigName = "resource\\BGM\\big.bin";

// Builds the archive and the loose copy once, in a private folder made current for the run.
struct Setup {
    std::string dir;
    Setup()
    {
        std::string pattern = (std::filesystem::temp_directory_path() / "filebench-XXXXXX").string();
        if (!mkdtemp(pattern.data()))
            std::abort();
        dir = pattern;
        plat::os::set_current_dir(dir);

        std::mt19937 random(12345);
        std::vector<PackSource> sources;
        for (int i = 0; i < kEntries; ++i) {
            PackSource source;
            if (i == kEntries / 2) {
                source.name = kBigName;
                source.data.resize(kBigSize);
            } else {
                char name[64];
                std::snprintf(name, sizeof name, "resource\\BMP\\part%04d.png", i);
                source.name = name;
                source.data.resize(64 + random() % 4096);
            }
            for (uint8_t& b : source.data)
                b = static_cast<uint8_t>(random());
            sources.push_back(std::move(source));
        }
        std::string error;
        if (!PackWriteFile("ResourceData.bin", sources, &error))
            std::abort();
        std::ofstream("loose.bin", std::ios::binary)
            .write(reinterpret_cast<const char*>(sources[kEntries / 2].data.data()), kBigSize);
        // As the game sets its slots: no folder, archive beside the program.
        FileSetPackFile(0, "", "ResourceData.bin");
        // An installed game's folder is old, so the path resolver keeps its listing.
        const timespec past[2] = { { 1000000000, 0 }, { 1000000000, 0 } };
        utimensat(AT_FDCWD, ".", past, 0);
    }
    ~Setup()
    {
        std::error_code code;
        std::filesystem::remove_all(dir, code);
    }
};

Setup& Files()
{
    static Setup setup;
    return setup;
}

void PlainRead(benchmark::State& state)
{
    Files();
    for (auto _ : state) {
        const int fd = ::open("loose.bin", O_RDONLY | O_CLOEXEC);
        struct stat st { };
        fstat(fd, &st);
        void* data = std::malloc(static_cast<std::size_t>(st.st_size));
        const ssize_t got = ::read(fd, data, static_cast<std::size_t>(st.st_size));
        ::close(fd);
        benchmark::DoNotOptimize(got);
        benchmark::DoNotOptimize(data);
        std::free(data);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBigSize);
}

void LoadPacked(benchmark::State& state)
{
    Files();
    void* data = nullptr;
    uint32_t size = 0;
    for (auto _ : state) {
        if (!FileLoad(kBigName, &data, &size) || size != kBigSize)
            state.SkipWithError("FileLoad failed");
        benchmark::DoNotOptimize(data);
        FileFree(data);
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * kBigSize);
}

// An installed archive is old, so its parsed directory is kept between lookups.
void FileLoadPacked(benchmark::State& state)
{
    FilePackSetSettleSeconds(0);
    LoadPacked(state);
    FilePackSetSettleSeconds(2);
}

// An archive written moments ago is parsed again on every lookup.
void FileLoadPackedDirectoryReread(benchmark::State& state)
{
    FilePackSetSettleSeconds(1 << 30);
    LoadPacked(state);
    FilePackSetSettleSeconds(2);
}

// The same bytes loose, through the search slots.
void FileLoadLoose(benchmark::State& state)
{
    Files();
    void* data = nullptr;
    uint32_t size = 0;
    for (auto _ : state) {
        if (!FileLoad("loose.bin", &data, &size) || size != kBigSize)
            state.SkipWithError("FileLoad failed");
        benchmark::DoNotOptimize(data);
        FileFree(data);
    }
}

BENCHMARK(PlainRead);
BENCHMARK(FileLoadPacked);
BENCHMARK(FileLoadPackedDirectoryReread);
BENCHMARK(FileLoadLoose);
BENCHMARK(PlainRead);

} // namespace
