#pragma once
#include "engine/render2d/rect2d.h"

#include <cstdint>
#include <vector>

class CTexture;

// The game's image: one texture loaded from a picture file and divided into a grid of equal cells
// (sprite frames, digits, menu pieces), drawn whole, by cell, mirrored, with alpha, scaled about a
// point, or as numbers digit by digit.
//
// The texture belongs to the engine's texture manager, which shares it by file name and releases
// each texture once when the engine stops. An image holds one reference, given back when it loads
// another picture or when the game ends (ReleaseAllTextures); destroying the image leaves the
// texture to the manager.
//
// Every live image is on one list, so that the game can give all its references back before the
// engine stops: two images that load the same picture hold two references on one texture, and the
// manager's single release at the stop would leave it alive.
class CellImage {
public:
    CellImage();
    ~CellImage();
    CellImage(const CellImage&) = delete;
    CellImage& operator=(const CellImage&) = delete;

    // Gives back the texture reference of every live image and forgets the textures; the cells
    // stay, and the images draw nothing until loaded again. The game calls it when its main loop
    // has ended, while the engine that owns the textures still runs.
    static void ReleaseAllTextures();

    // Back to the 640 x 480 default size; the texture and the cells stay.
    void Reset();
    // The name's last four characters (its extension) are replaced: ".png" is tried, then ".bmp",
    // both with the magenta colour key. The texture is null when neither loads.
    void LoadTexture(const char* name);
    // Nothing for cols or rows below 1. The cells come from the picture's size, or from
    // cellW x cellH when both are non-zero. keepTexture reuses the texture already loaded.
    void Load(const char* name, int32_t cols, int32_t rows, int32_t cellW, int32_t cellH, bool keepTexture);
    // Does nothing: the texture and the cells stay until the image is loaded again or destroyed.
    void Release() { }

    // src null draws the whole image; flip mirrors within the same screen rectangle; colour 0 is
    // untinted opaque white.
    void Draw(int32_t x, int32_t y, const RECT* src, bool flip, uint32_t colour);
    // src is required.
    void DrawAlpha(int32_t x, int32_t y, const RECT* src, bool flip, float alpha);
    // Centred on (x, y). alpha counts as a whole number: 1.0 opaque, 0.0 invisible.
    void DrawScaled(int32_t x, int32_t y, float scaleX, float scaleY, const RECT* src, bool flip, float alpha);
    // Cells outside the grid draw nothing.
    void DrawCell(int32_t x, int32_t y, uint32_t cell, bool flip, uint32_t colour);
    void DrawCellAlpha(int32_t x, int32_t y, uint32_t cell, bool flip, float alpha);
    void DrawCellScaled(int32_t x, int32_t y, float scaleX, float scaleY, uint32_t cell, bool flip);
    // The lowest `digits` decimal digits of value, left to right, each centred on its pen position;
    // digit set n is cells 10n to 10n + 9.
    void DrawNumber(int32_t x, int32_t y, double value, int32_t spacing, bool leadingZeros, int32_t digits,
        int32_t digitSet, float scale, float alpha);

    CTexture* GetTexture() const { return texture_; }
    int32_t GetWidth() const { return width_; }
    int32_t GetHeight() const { return height_; }
    int32_t GetCellWidth() const { return cellWidth_; }
    int32_t GetCellHeight() const { return cellHeight_; }
    // The cell's rectangle, or null outside the grid or before Load.
    const RECT* GetCell(uint32_t cell) const;
    uint32_t GetCellCount() const { return static_cast<uint32_t>(cells_.size()); }

private:
    CTexture* texture_ = nullptr;
    int32_t width_ = 640;
    int32_t height_ = 480;
    int32_t cellWidth_ = 0;
    int32_t cellHeight_ = 0;
    std::vector<RECT> cells_; // row-major, cols x rows
    CellImage* previousImage_ = nullptr; // the list of live images
    CellImage* nextImage_ = nullptr;
};
