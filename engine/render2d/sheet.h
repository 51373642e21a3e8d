#pragma once
#include "engine/render2d/base_mgr.h"
#include "engine/render2d/zoro3d.h"

#include <array>
#include <cstdint>
#include <vector>

class CTexture;

// One tile of a sheet: its place in the picture, its 1024 x 1024 texture holding that part of the
// picture unscaled in the top-left corner, and its four screen corners (top-left, top-right,
// bottom-right, bottom-left) as the last draw placed them.
struct SheetTile {
    struct Corner {
        float x = 0.0f, y = 0.0f;
        uint32_t colour = 0;
    };
    int32_t x = 0, y = 0, width = 0, height = 0;
    CTexture* texture = nullptr;
    std::array<Corner, 4> corners {};
};

// A picture larger than one texture may be, cut into 1024 x 1024 tiles and drawn as one picture.
// All its textures are managed, so it ignores device loss.
class CSheet : public CDeviceObject {
public:
    static constexpr int32_t kTileSize = 1024;

    explicit CSheet(CBaseMgr* manager);

    void OnLostDevice() override { NoOperation(); }
    void OnResetDevice() override { NoOperation(); }

    virtual void SetPosition(float x, float y, uint32_t colour);
    virtual void Render();
    virtual bool CreateSheets(const void* data, uint32_t size, TextureFormatKind kind, uint32_t colorKey);
    virtual bool CreateFromFile(const char* file, TextureFormatKind kind, uint32_t colorKey);
    // Takes over a block made by FileLoad and frees it (FileFree) whatever the outcome.
    virtual bool CreateFromMemory(void* block, uint32_t size, TextureFormatKind kind, uint32_t colorKey);
    // One picture of a LAG archive, with no colour key.
    virtual bool CreateFromLAG(const char* archive, const char* entry, TextureFormatKind kind);
    virtual int32_t GetWidth() const { return width_; }
    virtual int32_t GetHeight() const { return height_; }
    virtual void Draw(float x, float y, uint32_t colour);
    // Scaled about the picture's centre moved by the offset.
    virtual void DrawScale(float x, float y, float scale, uint32_t colour, float offsetX, float offsetY);
    // Rotated by the 16-bit angle about (x + centre x, y + centre y).
    virtual void DrawRotate(float x, float y, uint32_t angle, uint32_t colour, float centreX, float centreY);
    virtual void DrawRotateScale(
        float x, float y, uint32_t angle, float scale, uint32_t colour, float centreX, float centreY);

    int32_t GetColumns() const { return columns_; }
    int32_t GetRowCount() const { return rowCount_; }
    // Row-major, columns per row.
    const std::vector<SheetTile>& Tiles() const { return tiles_; }

protected:
    ~CSheet() override;

private:
    void ReleaseTiles();
    template <class Move> void MoveCorners(Move&& move);

    std::vector<SheetTile> tiles_;
    int32_t columns_ = 0;
    int32_t rowCount_ = 0;
    int32_t width_ = 0;
    int32_t height_ = 0;
};

// Creates sheets and shares those loaded from one file by the name the file system finds it under.
class CSheetMgr : public CBaseMgr {
public:
    using CBaseMgr::CBaseMgr;

    // Null, logging nothing, when the file system does not find the file.
    virtual CSheet* CreateFromFile(const char* file, TextureFormatKind kind, uint32_t colorKey);
    // Never shared; takes over the block as CSheet::CreateFromMemory does.
    virtual CSheet* CreateFromMemory(void* block, uint32_t size, TextureFormatKind kind, uint32_t colorKey);
    // Shared under "archive[entry]" as CTextureMgr::CreateFromLAG shares textures.
    virtual CSheet* CreateFromLAG(const char* archive, const char* entry, TextureFormatKind kind);

protected:
    ~CSheetMgr() override = default;
};

// ---- The sheet API ----------------------------------------------------------------------------
// A sheet is released with TextureRelease.
bool SheetInitialize();
void SheetFinalize();
CSheet* SheetCreateFromFile(const char* file, TextureFormatKind kind, uint32_t colorKey);
CSheet* SheetCreateFromLAG(const char* archive, const char* entry, TextureFormatKind kind);
// A null sheet is ignored.
void SheetDraw(CSheet* sheet, float x, float y, uint32_t colour);
