// lfd-maker: renders an LFD font sheet and its TGA pages from the system's Japanese face.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

#include "tools/lfd-maker/lfd_writer.h"

namespace {

void usage()
{
    std::fprintf(stderr,
        "usage: lfd-maker --size PIXELS --out DIR [--page PIXELS] [--prefix NAME] [--name FILE]\n"
        "                 [--codes CODE,CODE,...] [--outline]\n"
        "  --size    font size in pixels (the text writer uses 10 and 20)\n"
        "  --out     folder for the LFD file and its TGA pages (made when missing)\n"
        "  --page    square sheet page size in pixels (default 512)\n"
        "  --prefix  sheet picture name prefix (default font: font_00.tga, font_01.tga, ...)\n"
        "  --name    LFD file name (default font.lfd)\n"
        "  --codes   only these Shift-JIS codes (hexadecimal, e.g. 41,889F); default every character\n"
        "  --outline a one-pixel black rim around every glyph\n");
}

bool parse_number(std::string_view text, int base, uint32_t max, uint32_t& out)
{
    std::string s(text);
    char* end = nullptr;
    errno = 0;
    unsigned long v = std::strtoul(s.c_str(), &end, base);
    if (s.empty() || *end != '\0' || errno != 0 || v > max)
        return false;
    out = static_cast<uint32_t>(v);
    return true;
}

bool parse_codes(std::string_view list, std::vector<uint16_t>& codes)
{
    while (!list.empty()) {
        size_t comma = list.find(',');
        uint32_t code = 0;
        if (!parse_number(list.substr(0, comma), 16, 0xFFFF, code))
            return false;
        codes.push_back(static_cast<uint16_t>(code));
        list = comma == std::string_view::npos ? std::string_view {} : list.substr(comma + 1);
    }
    return !codes.empty();
}

} // namespace

int main(int argc, char** argv)
{
    lfd::MakeOptions options;
    options.size = 0;
    std::string out_dir;
    std::string lfd_name = "font.lfd";
    for (int i = 1; i < argc; ++i) {
        std::string_view arg = argv[i];
        if (arg == "--outline") {
            options.outline = true;
            continue;
        }
        if (i + 1 >= argc) {
            usage();
            return 2;
        }
        std::string_view value = argv[++i];
        bool ok = true;
        if (arg == "--size")
            ok = parse_number(value, 10, 250, options.size);
        else if (arg == "--page")
            ok = parse_number(value, 10, 4096, options.page_size);
        else if (arg == "--out")
            out_dir = value;
        else if (arg == "--prefix")
            options.sheet_prefix = value;
        else if (arg == "--name")
            lfd_name = value;
        else if (arg == "--codes")
            ok = parse_codes(value, options.codes);
        else
            ok = false;
        if (!ok) {
            std::fprintf(
                stderr, "lfd-maker: bad argument %s %s\n", std::string(arg).c_str(), std::string(value).c_str());
            usage();
            return 2;
        }
    }
    if (options.size == 0 || out_dir.empty()) {
        usage();
        return 2;
    }
    std::error_code made;
    std::filesystem::create_directories(out_dir, made);
    if (made) {
        std::fprintf(stderr, "lfd-maker: cannot make %s\n", out_dir.c_str());
        return 1;
    }
    std::string error;
    lfd::FontSheetImage sheet;
    if (!lfd::MakeFontSheet(options, out_dir, lfd_name, error, &sheet)) {
        std::fprintf(stderr, "lfd-maker: %s\n", error.c_str());
        return 1;
    }
    std::printf("lfd-maker: %s/%s: size %u, %zu glyphs on %zu sheets of %ux%u\n", out_dir.c_str(), lfd_name.c_str(),
        sheet.font_size, sheet.glyphs.size(), sheet.pages.size(), sheet.sheet_width, sheet.sheet_height);
    return 0;
}
