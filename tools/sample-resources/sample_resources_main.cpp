// sample-resources: makes the placeholder resource set from the manifest into the game's folder.
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <string_view>

#include "tools/sample-resources/generator.h"

int main(int argc, char** argv)
{
    samples::GenerateOptions options;
    std::string stamp;
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        // Each option that takes a value reads it only when another argument follows, so "--out"
        // given last falls through to the usage message and exit code 2. The "--jobs" text is read
        // as base 10 with no check, so non-numeric text gives 0.
        if (arg == "--manifest" && i + 1 < argc)
            options.manifest = argv[++i];
        else if (arg == "--out" && i + 1 < argc)
            options.out_dir = argv[++i];
        else if (arg == "--stamp" && i + 1 < argc)
            stamp = argv[++i];
        else if (arg == "--loose")
            options.pack = false;
        else if (arg == "--labels")
            options.labels = true;
        else if (arg == "--contact" && i + 1 < argc)
            options.contact_dir = argv[++i];
        else if (arg == "--jobs" && i + 1 < argc)
            options.jobs = static_cast<unsigned>(std::strtoul(argv[++i], nullptr, 10));
        else {
            std::fprintf(stderr,
                "usage: sample-resources --manifest FILE --out DIR [--loose] [--labels] [--contact DIR] [--jobs N] "
                "[--stamp FILE]\n"
                "  --loose  write every file loose instead of packing what the game may read from\n"
                "           the archive into ResourceData.bin\n"
                "  --stamp  file touched after a successful run (for the build)\n"
                "  --labels write each picture's name and cell numbers over it (to find a cell)\n"
                "  --contact DIR  a review picture per drawn sheet: cells on grey, numbers beside\n"
                "  --jobs N lines made at once (default: one per usable CPU; same output)\n");
            // Exit codes: 2 for bad or missing arguments, 1 when generation fails, 0 on success.
            return 2;
        }
    }
    // This is checked only after the whole loop, so options may come in any order.
    if (options.manifest.empty() || options.out_dir.empty()) {
        std::fprintf(stderr, "sample-resources: --manifest and --out are required\n");
        return 2;
    }
    // <chrono> does not build with Shift-JIS literals; the plain clock does the job.
    timespec start {}, end {};
    // A monotonic clock is used so that changes to the wall clock cannot distort the reported
    // time. The timing covers Generate and the stamp write.
    clock_gettime(CLOCK_MONOTONIC, &start);
    std::string error;
    samples::GenerateReport report;
    if (!samples::Generate(options, error, &report)) {
        std::fprintf(stderr, "sample-resources: %s\n", error.c_str());
        return 1;
    }
    // The stamp is written only after Generate succeeds, so a failed run never leaves a fresh one.
    // Opening with "wb" leaves the file empty, and a stamp that cannot be opened is ignored
    // without an error.
    if (!stamp.empty()) {
        if (FILE* f = std::fopen(stamp.c_str(), "wb"))
            std::fclose(f);
    }
    clock_gettime(CLOCK_MONOTONIC, &end);
    // The nanosecond difference may be negative, and the sum still comes out right: from 1.9 s to
    // 3.1 s gives 2 + (-0.8) = 1.2 s.
    double seconds = double(end.tv_sec - start.tv_sec) + (end.tv_nsec - start.tv_nsec) / 1e9;
    std::printf(
        "sample-resources: %zu loose files, %zu packed, %.1f s\n", report.loose_files, report.packed_files, seconds);
    return 0;
}
