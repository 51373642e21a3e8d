/*
 * Gathers PackSource entries for the archive writer, either by walking a folder or by parsing a
 * tab-separated list, and reads each source file whole into memory. Both collectors clear the
 * output first, convert names from UTF-8 to Shift-JIS, and stop at the first failure, reporting it
 * through the optional error string while the entries read so far stay in the output.
 */
#include "tools/pack/pack_writer.h"

#include "platform/paths/paths.h"
#include "platform/sjis/sjis.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace fs = std::filesystem;

namespace {

void SetError(std::string* error, std::string text)
{
    if (error)
        *error = std::move(text);
}

bool ReadWhole(const std::string& path, std::vector<uint8_t>& data, std::string* error)
{
    // Opened at the end so tellg gives the file's size. An empty file yields an empty entry and
    // still succeeds.
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) {
        SetError(error, "cannot open \"" + path + "\"");
        return false;
    }
    // Read in one go through the stream's buffer, sized by the file.
    const std::streamoff size = in.tellg();
    in.seekg(0);
    if (size < 0 || !in) {
        SetError(error, "cannot read \"" + path + "\"");
        return false;
    }
    data.resize(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(data.data()), size);
    // A short read fails here instead of keeping the zero bytes that resize left at the end.
    if (in.gcount() != size) {
        SetError(error, "cannot read \"" + path + "\"");
        return false;
    }
    return true;
}

// Entry names are Shift-JIS like every name the game uses; file names on disk and list files are
// UTF-8.
std::string EntryName(const std::string& utf8) { return plat::sjis::from_utf8(utf8); }

} // namespace

bool PackCollectFolder(const std::string& folder, bool lzss, std::vector<PackSource>& out, std::string* error)
{
    out.clear();
    std::error_code code;
    std::vector<fs::path> files;
    // The error_code overloads keep the walk from throwing. Any failure, in the walk or in
    // is_regular_file, ends the loop and is reported below.
    for (fs::recursive_directory_iterator it(folder, code), end; !code && it != end; it.increment(code))
        if (it->is_regular_file(code))
            files.push_back(it->path());
    if (code) {
        SetError(error, "cannot list \"" + folder + "\": " + code.message());
        return false;
    }
    // Sorting the disk paths makes the entry order independent of the order the walk returns them.
    std::sort(files.begin(), files.end());
    for (const fs::path& file : files) {
        PackSource source;
        // generic_string gives '/' separators, which are then turned into '\'. For example, folder
        // "res" and file "res/bmp/a.png" give "bmp\a.png".
        std::string relative = file.lexically_relative(folder).generic_string();
        std::replace(relative.begin(), relative.end(), '/', '\\');
        source.name = EntryName(relative);
        source.lzss = lzss;
        if (!ReadWhole(file.string(), source.data, error))
            return false;
        out.push_back(std::move(source));
    }
    return true;
}

bool PackReadList(const std::string& listPath, const std::string& baseFolder, bool lzss, std::vector<PackSource>& out,
    std::string* error)
{
    out.clear();
    std::ifstream list(listPath);
    if (!list) {
        SetError(error, "cannot open the list \"" + listPath + "\"");
        return false;
    }
    std::string line;
    int number = 0;
    while (std::getline(list, line)) {
        ++number;
        // Strips the '\r' of CRLF list files. number counts every line, skipped ones too, so an
        // error names the file's own line.
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        if (line.empty() || line[0] == '#')
            continue;
        std::vector<std::string> fields;
        std::size_t start = 0;
        for (std::size_t tab; (tab = line.find('\t', start)) != std::string::npos; start = tab + 1)
            fields.push_back(line.substr(start, tab - start));
        fields.push_back(line.substr(start));
        // A line "a<TAB>b<TAB>c" splits into three fields and fails here. So does a line that
        // starts with a tab, because its name is empty.
        if (fields.size() > 3 || (fields.size() == 3 && fields[2] != "lzss") || fields[0].empty()) {
            SetError(error, listPath + ":" + std::to_string(number) + ": expected name[<TAB>source[<TAB>lzss]]");
            return false;
        }
        PackSource source;
        source.name = EntryName(fields[0]);
        // A per-line flag adds to the global lzss; it cannot turn compression off.
        source.lzss = lzss || fields.size() == 3;
        // An empty source field falls back to the name. file is never empty here because the name
        // was checked.
        std::string file = fields.size() >= 2 && !fields[1].empty() ? fields[1] : fields[0];
        if (file[0] != '/')
            file = baseFolder + "/" + file;
        if (!ReadWhole(plat::paths::resolve(file), source.data, error))
            return false;
        out.push_back(std::move(source));
    }
    return true;
}
