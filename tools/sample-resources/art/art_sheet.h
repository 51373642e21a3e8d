#pragma once
#include <cairo.h>

#include <cstdint>
#include <functional>

namespace samples {
struct Canvas;
}

// One picture being drawn: a cairo surface of cols x rows cells, and how it becomes the file's
// pixels.
namespace art {

// How the drawing's coverage becomes the file: Key for sprite sheets the game keys (every pixel
// either the art, opaque, or the magenta key; edges are cut at half coverage, so no pink fringe),
// Alpha for PNG pictures the game blends (soft edges and shadows kept), Opaque for full-screen
// pictures (laid over `background`).
enum class Finish { Key, Alpha, Opaque };

class ArtSheet {
public:
    ArtSheet(uint32_t cols, uint32_t rows, uint32_t cell_w, uint32_t cell_h);
    ~ArtSheet();
    ArtSheet(const ArtSheet&) = delete;
    ArtSheet& operator=(const ArtSheet&) = delete;

    uint32_t cols() const { return cols_; }
    uint32_t rows() const { return rows_; }
    uint32_t cell_w() const { return cell_w_; }
    uint32_t cell_h() const { return cell_h_; }
    uint32_t width() const { return cols_ * cell_w_; }
    uint32_t height() const { return rows_ * cell_h_; }

    // The whole picture (origin at its top-left).
    cairo_t* cr() const { return cr_; }
    // Runs draw with the origin at the cell's top-left and everything outside the cell clipped:
    // a drawer draws every cell in the same coordinates.
    void DrawCell(uint32_t index, const std::function<void(cairo_t*)>& draw);

    Finish finish = Finish::Key;
    uint32_t background = 0x000000; // 0xRRGGBB under an Opaque picture

    // The file's pixels (ARGB, not premultiplied).
    void ToCanvas(samples::Canvas& canvas) const;

private:
    uint32_t cols_, rows_, cell_w_, cell_h_;
    cairo_surface_t* surface_ = nullptr;
    cairo_t* cr_ = nullptr;
};

} // namespace art
