/*
 * Decodes a JPEG held in memory into opaque 32-bit ARGB pixels through libjpeg, or reads only its
 * size. Library errors leave through on_error, which longjmps back to the setjmp in decode_jpeg;
 * that branch destroys the decompressor, empties the pixels and fails. Warnings reach on_emit,
 * which records an early end of data in the ErrorTrap, so decode_jpeg fails even when every row
 * came back.
 */
#include "platform/gfx/image_decode.h"

#include <csetjmp>
#include <cstdio>

#include <jerror.h>
#include <jpeglib.h>

namespace plat::gfx::image {

namespace {
    // mgr must stay the first member: libjpeg hands back cinfo->err, which points at it, and the
    // callbacks cast that pointer to the whole trap.
    struct ErrorTrap {
        jpeg_error_mgr mgr;
        std::jmp_buf jump;
        bool truncated;
    };

    // Takes the place of error_exit, which must not return, and jumps to decode_jpeg's setjmp with
    // 1.
    [[noreturn]] void on_error(j_common_ptr cinfo)
    {
        auto* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
        std::longjmp(trap->jump, 1);
    }

    // Keeps the library from printing its messages.
    void on_message(j_common_ptr) { }

    // A file that ends early decodes as grey rows with only a warning; it counts as a failure.
    void on_emit(j_common_ptr cinfo, int level)
    {
        auto* trap = reinterpret_cast<ErrorTrap*>(cinfo->err);
        // A negative level marks a warning.
        if (level < 0 && cinfo->err->msg_code == JWRN_JPEG_EOF)
            trap->truncated = true;
    }
} // namespace

// Nothing with a destructor is created between setjmp and a possible longjmp here; the pixel
// vector and the row buffer live outside that stretch.
bool decode_jpeg(std::span<const uint8_t> file, Decoded& out, bool header_only)
{
    if (file.size() < 4)
        return false;
    std::vector<uint8_t> row;
    jpeg_decompress_struct cinfo {};
    ErrorTrap trap {};
    cinfo.err = jpeg_std_error(&trap.mgr);
    trap.mgr.error_exit = on_error;
    trap.mgr.output_message = on_message;
    trap.mgr.emit_message = on_emit;
    if (setjmp(trap.jump)) {
        jpeg_destroy_decompress(&cinfo);
        out.pixels.clear();
        return false;
    }
    jpeg_create_decompress(&cinfo);
    jpeg_mem_src(&cinfo, file.data(), static_cast<unsigned long>(file.size()));
    if (jpeg_read_header(&cinfo, TRUE) != JPEG_HEADER_OK || !acceptable_size(cinfo.image_width, cinfo.image_height)) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    out.width = cinfo.image_width;
    out.height = cinfo.image_height;
    out.alpha = false;
    out.file_format = ImageFileFormat::Jpg;
    if (header_only) {
        jpeg_destroy_decompress(&cinfo);
        return true;
    }
    // Asks for three bytes per pixel, which the check below and the row buffer of width * 3 depend
    // on.
    cinfo.out_color_space = JCS_RGB;
    jpeg_start_decompress(&cinfo);
    if (cinfo.output_components != 3 || cinfo.output_width != out.width || cinfo.output_height != out.height) {
        jpeg_destroy_decompress(&cinfo);
        return false;
    }
    row.resize(size_t(out.width) * 3);
    out.pixels.resize(size_t(out.width) * out.height);
    while (cinfo.output_scanline < cinfo.output_height) {
        const uint32_t y = cinfo.output_scanline;
        JSAMPROW rows[1] = { row.data() };
        if (jpeg_read_scanlines(&cinfo, rows, 1) != 1)
            break;
        // Each pixel is packed as 0xFF followed by R, G and B, so the bytes 0x12, 0x34, 0x56 give
        // 0xFF123456.
        uint32_t* dst = out.pixels.data() + size_t(y) * out.width;
        for (uint32_t x = 0; x < out.width; ++x)
            dst[x] = 0xFF000000u | (uint32_t(row[3 * x]) << 16) | (uint32_t(row[3 * x + 1]) << 8) | row[3 * x + 2];
    }
    // A short read leaves output_scanline below the height. Finishing is only tried after every
    // row has been read, and it may still raise the truncation warning.
    bool complete = cinfo.output_scanline == cinfo.output_height;
    if (complete)
        jpeg_finish_decompress(&cinfo);
    complete = complete && !trap.truncated;
    jpeg_destroy_decompress(&cinfo);
    if (!complete)
        out.pixels.clear();
    return complete;
}

} // namespace plat::gfx::image
