#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

// Writes PACK archives (the format is described in engine/core/pack_archive.h). The engine only
// reads them; this builds them for the sample resources and for tests.

struct PackSource {
    std::string name; // entry name as the game asks for it: Shift-JIS, '\' or '/', any case
    std::vector<uint8_t> data; // the file's bytes
    bool lzss = false; // store as an LZSS block, expanded again when the game loads the file whole
};

// The whole archive: header, directory, then each entry's data in the order given. Each name field
// holds the start of the normalised name. False with a reason when a name is empty or too long, or
// the archive would pass 4 GiB.
bool PackBuild(std::span<const PackSource> sources, std::vector<uint8_t>& archive, std::string* error);

// PackBuild into a file, written beside it first and then renamed into place.
bool PackWriteFile(const std::string& path, std::span<const PackSource> sources, std::string* error);

// Every regular file under folder, named by its path relative to folder with '\' separators and
// converted from UTF-8 to Shift-JIS, in name order.
bool PackCollectFolder(const std::string& folder, bool lzss, std::vector<PackSource>& out, std::string* error);

// A list of entries, one per line (UTF-8): "name", or "name<TAB>source", or
// "name<TAB>source<TAB>lzss". The source defaults to the name; relative sources are found under
// baseFolder with any letter case and separator. Blank lines and lines starting with '#' are
// skipped. lzss compresses every entry.
bool PackReadList(const std::string& listPath, const std::string& baseFolder, bool lzss, std::vector<PackSource>& out,
    std::string* error);
