// pack: builds a PACK archive from a folder or from a list of files.
//
//   pack [--lzss] ARCHIVE FOLDER
//   pack [--lzss] ARCHIVE --list LIST [--base FOLDER]
//
// From a folder, every file below it becomes an entry named by its relative path. From a list,
// each line is "name", "name<TAB>source" or "name<TAB>source<TAB>lzss"; sources are found under
// --base (default: the current folder). --lzss compresses every entry.

#include "tools/pack/pack_writer.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

int Usage()
{
    std::fprintf(stderr,
        "usage: pack [--lzss] ARCHIVE FOLDER\n"
        "       pack [--lzss] ARCHIVE --list LIST [--base FOLDER]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    bool lzss = false;
    std::string archive, folder, list, base = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--lzss") {
            lzss = true;
        } else if (arg == "--list" && i + 1 < argc) {
            list = argv[++i];
        } else if (arg == "--base" && i + 1 < argc) {
            base = argv[++i];
        } else if (!arg.empty() && arg[0] == '-') {
            return Usage();
        } else if (archive.empty()) {
            archive = arg;
        } else if (folder.empty()) {
            folder = arg;
        } else {
            return Usage();
        }
    }
    if (archive.empty() || folder.empty() == list.empty())
        return Usage();

    std::vector<PackSource> sources;
    std::string error;
    const bool collected = list.empty() ? PackCollectFolder(folder, lzss, sources, &error)
                                        : PackReadList(list, base, lzss, sources, &error);
    if (!collected || !PackWriteFile(archive, sources, &error)) {
        std::fprintf(stderr, "pack: %s\n", error.c_str());
        return 1;
    }
    std::printf("pack: %zu entries written to %s\n", sources.size(), archive.c_str());
    return 0;
}
