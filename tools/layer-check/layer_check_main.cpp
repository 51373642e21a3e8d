// layer-check SOURCE_DIR ROOM... --top FOLDER...
// Reads every C and C++ source under the rooms and the top folders and prints each include that
// points up or sideways, as file:line. Exits 1 when there is one, 2 on bad arguments.
#include "tools/layer-check/layer_rules.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

bool IsSource(const fs::path& path)
{
    const std::string ext = path.extension().string();
    return ext == ".cpp" || ext == ".h" || ext == ".c" || ext == ".hpp" || ext == ".inc";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: layer-check SOURCE_DIR ROOM... --top FOLDER...\n");
        return 2;
    }
    const fs::path source = argv[1];
    LayerRules rules;
    bool top = false;
    for (int i = 2; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--top")
            top = true;
        else
            (top ? rules.top : rules.rooms).push_back(arg);
    }

    std::vector<std::string> folders = rules.rooms;
    folders.insert(folders.end(), rules.top.begin(), rules.top.end());
    std::vector<std::string> files;
    std::error_code error;
    for (const std::string& folder : folders) {
        const fs::path root = source / folder;
        if (!fs::is_directory(root))
            continue;
        for (auto it = fs::recursive_directory_iterator(root, error); it != fs::recursive_directory_iterator();
             it.increment(error)) {
            if (error)
                break;
            if (it->is_regular_file() && IsSource(it->path()))
                files.push_back(fs::relative(it->path(), source).generic_string());
        }
    }
    if (error) {
        std::fprintf(stderr, "layer-check: %s\n", error.message().c_str());
        return 2;
    }
    // A room inside a top folder's tree (none today) would be walked twice.
    std::sort(files.begin(), files.end());
    files.erase(std::unique(files.begin(), files.end()), files.end());

    size_t problems = 0;
    // The folders that hold sub-rooms (game/field for game/field/records, ...) hold nothing else.
    std::vector<std::string> parents;
    for (const std::string& room : rules.rooms)
        for (size_t slash = room.rfind('/'); slash != std::string::npos && slash > 0;
             slash = room.rfind('/', slash - 1))
            parents.push_back(room.substr(0, slash));
    std::sort(parents.begin(), parents.end());
    parents.erase(std::unique(parents.begin(), parents.end()), parents.end());
    for (const std::string& parent : parents) {
        const fs::path folder = source / parent;
        if (!fs::is_directory(folder))
            continue;
        for (const fs::directory_entry& entry : fs::directory_iterator(folder, error)) {
            if (!entry.is_regular_file() || !IsSource(entry.path()))
                continue;
            const std::string problem = PlacementProblem(rules, fs::relative(entry.path(), source).generic_string());
            if (!problem.empty()) {
                std::printf("%s\n", problem.c_str());
                ++problems;
            }
        }
    }
    for (const std::string& file : files) {
        std::ifstream in(source / file, std::ios::binary);
        for (const std::string& problem : CheckFile(rules, file, in)) {
            std::printf("%s\n", problem.c_str());
            ++problems;
        }
    }
    std::printf("%zu files read, %zu includes against the room order\n", files.size(), problems);
    return problems == 0 ? 0 : 1;
}
