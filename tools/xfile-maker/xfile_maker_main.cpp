// Writes one sample .x model: xfile-maker <cube|strip|ground|pair|tube> <text|binary> <out> [triangles]
#include "tools/xfile-maker/sample_models.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

int main(int argc, char** argv)
{
    // At least a model name, a form and an output path are needed, and the form must be exactly
    // "text" or "binary".
    if (argc < 4 || (std::strcmp(argv[2], "text") != 0 && std::strcmp(argv[2], "binary") != 0)) {
        std::fprintf(
            stderr, "usage: xfile-maker <cube|strip|ground|pair|tube> <text|binary> <out.x> [tube triangles]\n");
        return 2;
    }
    // No parse check is made. Text that is not a number reads as 0, which make_model turns into
    // the default for tube.
    const uint32_t triangles = argc > 4 ? static_cast<uint32_t>(std::strtoul(argv[4], nullptr, 10)) : 0;
    auto model = xmaker::make_model(argv[1], triangles);
    if (!model) {
        std::fprintf(stderr, "xfile-maker: unknown model %s\n", argv[1]);
        return 2;
    }
    const auto bytes
        = xmaker::write_file(*model, std::strcmp(argv[2], "text") == 0 ? xmaker::Form::Text : xmaker::Form::Binary);
    // The file is opened in binary mode and truncated, so both forms are written byte for byte.
    std::ofstream out(argv[3], std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // A failed open or write leaves the stream failed, so this single check catches both.
    if (!out.flush()) {
        std::fprintf(stderr, "xfile-maker: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
