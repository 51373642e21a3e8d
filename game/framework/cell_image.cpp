/*
 * Loads a picture into a texture, cuts it into a row-major grid of equal cells and draws the whole
 * image, single cells or numbers through TextureDraw. Each constructed CellImage links itself at
 * the head of a doubly linked list, so ReleaseAllTextures can reach every live image. Load calls
 * LoadTexture and then rebuilds the cells. The cell draws look the cell up with GetCell, so an
 * index outside the grid draws nothing, and then go through Draw, DrawAlpha or DrawScaled.
 */
#include "game/framework/cell_image.h"

#include "engine/render2d/texture.h"
#include "engine/render2d/texture_api.h"

#include <array>
#include <cmath>
#include <cstdio>
#include <cstring>

namespace {

constexpr TextureFormatKind kPictureKind = 10;
constexpr uint32_t kMagentaKey = 0xFFFF00FF;

// Turns left/top/right/bottom into x, y, width and height: {10, 0, 20, 8} gives (10, 0, 10, 8). A
// null src stands for the whole width x height image.
Rect2D SourceRect(const RECT* src, int32_t width, int32_t height)
{
    const RECT whole { 0, 0, width, height };
    const RECT& r = src ? *src : whole;
    return { static_cast<float>(r.left), static_cast<float>(r.top), static_cast<float>(r.right - r.left),
        static_cast<float>(r.bottom - r.top) };
}

// The newest live image; the list needs no construction of its own, so images made during static
// initialisation may join it in any order.
constinit CellImage* NewestImage = nullptr;

} // namespace

// The new image becomes the head: its next is the old head, and the old head's previous points
// back to it.
CellImage::CellImage()
    : nextImage_(NewestImage)
{
    if (NewestImage)
        NewestImage->previousImage_ = this;
    NewestImage = this;
}

// A null previous means this image is the head, so the head moves on to the next image. The
// texture reference is not released here.
CellImage::~CellImage()
{
    if (previousImage_)
        previousImage_->nextImage_ = nextImage_;
    else
        NewestImage = nextImage_;
    if (nextImage_)
        nextImage_->previousImage_ = previousImage_;
}

void CellImage::ReleaseAllTextures()
{
    for (CellImage* image = NewestImage; image; image = image->nextImage_) {
        TextureRelease(image->texture_);
        // Nulling the pointer keeps a later LoadTexture from releasing the same reference a second
        // time.
        image->texture_ = nullptr;
    }
}

void CellImage::Reset()
{
    width_ = 640;
    height_ = 480;
}

void CellImage::LoadTexture(const char* name)
{
    // The image holds one reference on its texture. The old one is dropped only after the new
    // load, so reloading the same picture (every time a scene starts again) finds it shared
    // instead of reading it again, and the count does not climb with each reload.
    CTexture* old = texture_;
    // Cleared first, so a name under four characters, or two failed loads, leave the image with no
    // texture.
    texture_ = nullptr;
    const size_t length = name ? std::strlen(name) : 0;
    if (length >= 4) {
        std::array<char, 260> path {};
        // "pic.txt" has length 7, so base is 3 and the names tried are "pic.png" and then
        // "pic.bmp".
        const int base = static_cast<int>(length - 4);
        std::snprintf(path.data(), path.size(), "%.*s.png", base, name);
        texture_ = TextureCreateFromFile(path.data(), kPictureKind, kMagentaKey);
        if (!texture_) {
            std::snprintf(path.data(), path.size(), "%.*s.bmp", base, name);
            texture_ = TextureCreateFromFile(path.data(), kPictureKind, kMagentaKey);
        }
    }
    TextureRelease(old);
}

void CellImage::Load(const char* name, int32_t cols, int32_t rows, int32_t cellW, int32_t cellH, bool keepTexture)
{
    if (cols < 1 || rows < 1)
        return;
    if (!keepTexture) {
        LoadTexture(name);
        width_ = static_cast<int32_t>(TextureGetWidth(texture_));
        height_ = static_cast<int32_t>(TextureGetHeight(texture_));
    }
    // A given cell size overrides the picture's size: 3 columns of 30 make the width 90.
    if (cellW != 0 && cellH != 0) {
        width_ = cols * cellW;
        height_ = rows * cellH;
    }
    // Integer division: a 100-pixel width in 3 columns gives cells 33 wide, so the last column of
    // pixels lies in no cell.
    cellWidth_ = width_ / cols;
    cellHeight_ = height_ / rows;
    // A new table replaces the old one whole.
    cells_.assign(static_cast<size_t>(cols) * static_cast<size_t>(rows), RECT {});
    // Cell r * cols + c: in a 4 x 2 grid of a 100 x 50 picture, cell 7 is row 1, column 3, that is
    // {75, 25, 100, 50}.
    for (int32_t r = 0; r < rows; ++r)
        for (int32_t c = 0; c < cols; ++c)
            cells_[static_cast<size_t>(r) * cols + c]
                = { c * cellWidth_, r * cellHeight_, (c + 1) * cellWidth_, (r + 1) * cellHeight_ };
}

const RECT* CellImage::GetCell(uint32_t cell) const { return cell < cells_.size() ? &cells_[cell] : nullptr; }

void CellImage::Draw(int32_t x, int32_t y, const RECT* src, bool flip, uint32_t colour)
{
    const Rect2D source = SourceRect(src, width_, height_);
    Rect2D destination { static_cast<float>(x), static_cast<float>(y), source.width, source.height };
    // The rectangle starts at the right edge and has a negative width: x 30 and width 4 become x
    // 34 and width -4.
    if (flip) {
        destination.x += source.width;
        destination.width = -source.width;
    }
    if (colour == 0)
        colour = 0xFFFFFFFF;
    if (texture_)
        TextureDraw(texture_, &destination, &source, colour);
}

void CellImage::DrawAlpha(int32_t x, int32_t y, const RECT* src, bool flip, float alpha)
{
    if (!src)
        return;
    // For example, alpha 0.5 gives 127, so the colour is 0x7FFFFFFF.
    const uint32_t a = static_cast<uint32_t>(static_cast<int32_t>(alpha * 255.0f)) & 0xFF;
    Draw(x, y, src, flip, (a << 24) | 0xFFFFFF);
}

void CellImage::DrawScaled(int32_t x, int32_t y, float scaleX, float scaleY, const RECT* src, bool flip, float alpha)
{
    const Rect2D source = SourceRect(src, width_, height_);
    const float w = source.width * scaleX;
    const float h = source.height * scaleY;
    // The rectangle is centred by subtracting half its size: a 12 x 16 draw at (100, 100) starts
    // at (94, 92).
    Rect2D destination { std::trunc(static_cast<float>(x) - w * 0.5f), std::trunc(static_cast<float>(y) - h * 0.5f), w,
        h };
    if (flip) {
        destination.x += w;
        destination.width = -w;
    }
    // Alpha is truncated to a whole number before it scales the top byte, so 1.0 gives 0xFFFFFFFF
    // while 0.5 and 0.0 give 0x00FFFFFF.
    const uint32_t colour = (static_cast<uint32_t>(static_cast<int32_t>(alpha)) * 0xFF000000u) | 0xFFFFFF;
    if (texture_)
        TextureDraw(texture_, &destination, &source, colour);
}

void CellImage::DrawCell(int32_t x, int32_t y, uint32_t cell, bool flip, uint32_t colour)
{
    if (const RECT* r = GetCell(cell))
        Draw(x, y, r, flip, colour);
}

void CellImage::DrawCellAlpha(int32_t x, int32_t y, uint32_t cell, bool flip, float alpha)
{
    if (const RECT* r = GetCell(cell))
        DrawAlpha(x, y, r, flip, alpha);
}

void CellImage::DrawCellScaled(int32_t x, int32_t y, float scaleX, float scaleY, uint32_t cell, bool flip)
{
    // Always drawn at alpha 1.0, which is opaque.
    if (const RECT* r = GetCell(cell))
        DrawScaled(x, y, scaleX, scaleY, r, flip, 1.0f);
}

void CellImage::DrawNumber(int32_t x, int32_t y, double value, int32_t spacing, bool leadingZeros, int32_t digits,
    int32_t digitSet, float scale, float alpha)
{
    // The divisor starts at the highest place. For 42 in four digits it is 1000: positions 0 and 1
    // give d = 0 and stay blank unless leadingZeros is set, then 4 and 2 follow.
    double divisor = std::pow(10.0, digits - 1);
    int32_t pen = x;
    bool showing = leadingZeros;
    const RECT* zero = GetCell(0);
    // The advance uses cell 0's width for every position, and a blank position advances too, so
    // the digits keep their columns.
    const int32_t advance = (zero ? zero->right - zero->left : 0) + spacing;
    for (int32_t i = 0; i < digits; ++i) {
        const double d = std::trunc(value / divisor);
        // The last position always shows, so a value of 0 draws "0". The tenth position and every
        // one after it show too.
        if (d >= 1.0 || showing || i == 9 || i == digits - 1) {
            showing = true;
            // A digit outside 0-9 (a negative value, or one wider than the digits) has no cell of
            // its own in the set; GetCell refuses what lies beyond the grid.
            const double cell = d + 10.0 * digitSet;
            // Digit set n adds 10n, so digit 3 of set 1 is cell 13. A value of -5 gives d = -5 at
            // its last position, which is skipped.
            if (cell >= 0.0 && cell < static_cast<double>(GetCellCount())) {
                if (const RECT* r = GetCell(static_cast<uint32_t>(cell)))
                    DrawScaled(pen, y, scale, scale, r, false, alpha);
            }
            // Removing the digit just drawn leaves only the lower places for the positions that
            // follow.
            value -= d * divisor;
        }
        divisor /= 10.0;
        pen += advance;
    }
}
