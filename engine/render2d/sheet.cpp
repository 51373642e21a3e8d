/*
 * Cuts a picture into 1024 x 1024 textures and draws them together as one picture. CreateFromFile,
 * CreateFromMemory and CreateFromLAG each get the file bytes and pass them to CreateSheets.
 * CreateSheets reads the picture size, checks that all tiles fit in texture memory, then makes one
 * texture per tile and copies that part of the picture into it. Each draw lays out every tile's
 * corners with SetPosition, may move them through MoveCorners, and Render sends each tile as a
 * four-vertex quad. CSheetMgr shares loaded sheets by resolved name, and the Sheet functions reach
 * it through one module-wide manager.
 */
#include "engine/render2d/sheet.h"

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "engine/core/math_table.h"
#include "engine/render2d/lag_loader.h"
#include "engine/render2d/texture.h"
#include "engine/render2d/texture_api.h"
#include "engine/render2d/zoro_device.h"
#include "engine/render2d/zoro_simple.h"
#include "platform/gfx/image.h"

#include <algorithm>
#include <array>
#include <memory>
#include <span>

namespace gfx = plat::gfx;

namespace {

// Set by SheetInitialize and passed to ManagerFinalize by SheetFinalize; the Sheet create
// functions return null while it is null.
CSheetMgr* g_sheetMgr = nullptr;

// Bytes of one tile at four bytes a pixel: 1024 * 1024 * 4 = 4194304, however much of the tile the
// picture fills.
constexpr uint64_t kTileBytes = uint64_t(CSheet::kTileSize) * CSheet::kTileSize * 4;

} // namespace

CSheet::CSheet(CBaseMgr* manager)
    : CDeviceObject(manager)
{
}

CSheet::~CSheet() { ReleaseTiles(); }

// Releases every tile's texture through TextureRelease and empties the list, so the sheet holds no
// tiles until CreateSheets fills it again.
void CSheet::ReleaseTiles()
{
    for (SheetTile& tile : tiles_)
        TextureRelease(tile.texture);
    tiles_.clear();
}

bool CSheet::CreateSheets(const void* data, uint32_t size, TextureFormatKind kind, uint32_t colorKey)
{
    // Earlier tiles go first, so a reload never keeps textures from a previous picture.
    ReleaseTiles();
    // A null data pointer becomes an empty span whatever size says, so it fails in the image-info
    // read below.
    const std::span<const uint8_t> file(static_cast<const uint8_t*>(data), data ? size : 0);
    gfx::ImageInfo info;
    // Only the header is read here; the pixels are decoded tile by tile further down.
    const uint32_t result = gfx::get_image_info_from_memory(file, &info);
    if (gfx::failed(result)) {
        LogPrintRed("ファイルの読み込みに失敗しました [ %s ]", GetErrorText(result));
        LogNewLine();
        return false;
    }
    LogPrint("[ %u x %u ] : {", info.width, info.height);
    LogNewLine();

    // Rounded up: a 1500 x 800 picture gives (1500 + 1023) / 1024 = 2 columns and (800 + 1023) /
    // 1024 = 1 row.
    const uint64_t columns = (uint64_t(info.width) + kTileSize - 1) / kTileSize;
    const uint64_t rows = (uint64_t(info.height) + kTileSize - 1) / kTileSize;
    // A picture whose tiles the device could not hold at once is refused before any is made.
    ZoroDevice* device = GetDevicePointer();
    // With no device the available memory counts as 0, so every picture is refused.
    const uint64_t memory = device ? device->get_available_texture_mem() : 0;
    // Worked in 64 bits so the product cannot wrap; the 2 x 1 sheet above needs 2 * 4194304 bytes.
    // A zero width or height gives no columns or rows and is refused as well.
    if (columns == 0 || rows == 0 || columns * rows * kTileBytes > memory) {
        LogPrintRed("画像が大きすぎます [ %u x %u ]", info.width, info.height);
        LogNewLine();
        return false;
    }
    width_ = static_cast<int32_t>(info.width);
    height_ = static_cast<int32_t>(info.height);
    columns_ = static_cast<int32_t>(columns);
    rowCount_ = static_cast<int32_t>(rows);
    // Sized before any texture is made, so the tile at row r, column c sits at index r * columns_
    // + c.
    tiles_.assign(static_cast<size_t>(columns * rows), SheetTile {});

    int32_t number = 0;
    for (int32_t r = 0; r < rowCount_; ++r) {
        for (int32_t c = 0; c < columns_; ++c) {
            SheetTile& tile = tiles_[static_cast<size_t>(r * columns_ + c)];
            LogPrint("　");
            // If a tile fails here, the tiles made before it stay in tiles_ until ReleaseTiles
            // runs again, from the next CreateSheets or the destructor.
            tile.texture = TextureCreate(kTileSize, kTileSize, kind);
            // A picture with a hole in it is no use to anyone: a tile that cannot be made fails
            // the whole sheet.
            if (!tile.texture)
                return false;
            // The last column and row are cut short: in the 1500-wide picture the second tile
            // starts at 1024 and is min(1500 - 1024, 1024) = 476 wide.
            tile.x = kTileSize * c;
            tile.y = kTileSize * r;
            tile.width = std::min(width_ - tile.x, kTileSize);
            tile.height = std::min(height_ - tile.y, kTileSize);
            gfx::Ref<gfx::Surface> surface;
            // The tile's part of the file is decoded into the top-left of the texture's mirror
            // surface, unscaled because both rects have the same size. Without a mirror surface
            // the copy is skipped and the tile still counts.
            if (tile.texture->GetMirrorSurface(surface.put()) && surface) {
                const gfx::Rect to { 0, 0, tile.width, tile.height };
                const gfx::Rect from { tile.x, tile.y, tile.x + tile.width, tile.y + tile.height };
                gfx::load_surface_from_memory(
                    surface.get(), &to, file, &from, gfx::image_filter_triangle, colorKey, nullptr);
            }
            surface.reset();
            tile.texture->UpdateTexture();
            // number counts tiles in row-major order, matching their index in tiles_.
            LogPrint("　SheetNo.%02d : (%4d, %4d) - (%4d, %4d)", number++, tile.x, tile.y, tile.width, tile.height);
            LogNewLine();
        }
    }
    return true;
}

bool CSheet::CreateFromFile(const char* file, TextureFormatKind kind, uint32_t colorKey)
{
    // A null path is logged as an empty name before it is refused.
    LogCreateFromFile("CSheet::CreateFromFile", file ? file : "");
    void* raw = nullptr;
    uint32_t size = 0;
    if (!file || !FileLoad(file, &raw, &size, plat::gfx::kLargestImageFile)) {
        LogPrintRed("ファイルの読み込みに失敗しました");
        LogNewLine();
        return false;
    }
    // From here the block owns the loaded memory, so the return below frees it whatever the
    // outcome.
    const FileBlock block(raw);
    const bool ok = CreateSheets(block.get(), size, kind, colorKey);
    if (ok)
        LogPrintGreen("Success!");
    else
        LogPrintRed("データの展開に失敗しました");
    LogNewLine();
    return ok;
}

bool CSheet::CreateFromMemory(void* raw, uint32_t size, TextureFormatKind kind, uint32_t colorKey)
{
    // The block is taken over before anything else, so it is freed on every path.
    const FileBlock block(raw);
    LogCreateOperation("CSheet::CreateFromMemory");
    const bool ok = CreateSheets(block.get(), size, kind, colorKey);
    if (ok)
        LogPrintGreen("Success!");
    else
        LogPrintRed("データの展開に失敗しました");
    LogNewLine();
    return ok;
}

bool CSheet::CreateFromLAG(const char* archive, const char* entry, TextureFormatKind kind)
{
    LogCreateFromArchive("CSheet::CreateFromLAG", archive ? archive : "", entry ? entry : "");
    CLagLoader lag;
    // Load returns an error text on failure and null on success.
    if (const char* error = lag.Load(archive, entry)) {
        LogPrintRed("ファイルの読み込みに失敗しました [ %s ]", error);
        LogNewLine();
        return false;
    }
    // Sheets from an archive always use colour key 0.
    const bool ok = CreateSheets(lag.GetData(), lag.GetDataSize(), kind, 0);
    if (ok)
        LogPrintGreen("Success!");
    else
        LogPrintRed("データの展開に失敗しました");
    LogNewLine();
    return ok;
}

void CSheet::SetPosition(float x, float y, uint32_t colour)
{
    // Each tile is placed at its picture offset: drawn at x = -900, the tile at picture x 1024
    // starts at screen x 124.
    for (SheetTile& tile : tiles_) {
        const float left = x + static_cast<float>(tile.x);
        const float top = y + static_cast<float>(tile.y);
        const float right = left + static_cast<float>(tile.width);
        const float bottom = top + static_cast<float>(tile.height);
        tile.corners = { { { left, top, colour }, { right, top, colour }, { right, bottom, colour },
            { left, bottom, colour } } };
    }
}

// Applies move to the four corners of every tile; SetPosition must have placed them first.
template <class Move> void CSheet::MoveCorners(Move&& move)
{
    for (SheetTile& tile : tiles_)
        for (SheetTile::Corner& corner : tile.corners)
            move(corner);
}

void CSheet::Render()
{
    // Texture coordinates are given in pixels of the tile, from t to the tile's size minus t, so
    // only the filled part of the 1024 x 1024 texture is sampled.
    const float t = TextureGetTexelOffset();
    for (SheetTile& tile : tiles_) {
        // An empty tile has nothing to show; drawn, it would be a bare coloured quad.
        if (!tile.texture)
            continue;
        const float w = static_cast<float>(tile.width);
        const float h = static_cast<float>(tile.height);
        const Vertex2D::TexCoord uv[4] = { { t, t }, { w - t, t }, { w - t, h - t }, { t, h - t } };
        Vertex2D vertices[4];
        for (int i = 0; i < 4; ++i) {
            vertices[i].x = tile.corners[i].x;
            vertices[i].y = tile.corners[i].y;
            vertices[i].z = 0.0f;
            vertices[i].rhw = 1.0f;
            vertices[i].colour = tile.corners[i].colour;
            vertices[i].tex[0] = uv[i];
        }
        // One quad per tile, with that tile's texture on the single stage.
        ZoroSimple_DrawVertices(vertices, 4, &tile.texture, 1);
    }
}

void CSheet::Draw(float x, float y, uint32_t colour)
{
    SetPosition(x, y, colour);
    Render();
}

void CSheet::DrawScale(float x, float y, float scale, uint32_t colour, float offsetX, float offsetY)
{
    SetPosition(x, y, colour);
    // width_ / 2 is integer division, so a 5-wide picture is centred at x + 2. A scale of 1 leaves
    // every corner where SetPosition put it.
    const float cx = x + static_cast<float>(width_ / 2) + offsetX;
    const float cy = y + static_cast<float>(height_ / 2) + offsetY;
    MoveCorners([&](SheetTile::Corner& p) {
        p.x = cx + (p.x - cx) * scale;
        p.y = cy + (p.y - cy) * scale;
    });
    Render();
}

void CSheet::DrawRotate(float x, float y, uint32_t angle, uint32_t colour, float centreX, float centreY)
{
    // The same as DrawRotateScale with a scale of 1.
    DrawRotateScale(x, y, angle, 1.0f, colour, centreX, centreY);
}

void CSheet::DrawRotateScale(
    float x, float y, uint32_t angle, float scale, uint32_t colour, float centreX, float centreY)
{
    SetPosition(x, y, colour);
    const float cx = x + centreX;
    const float cy = y + centreY;
    MoveCorners([&](SheetTile::Corner& p) {
        float d[2] = { p.x - cx, p.y - cy };
        // The angle is cut to 16 bits, so 65536 is a full turn and 16384 a quarter turn.
        MathRotate2D(d, static_cast<uint16_t>(angle));
        // Rotated first, then scaled, both about (cx, cy).
        p.x = cx + d[0] * scale;
        p.y = cy + d[1] * scale;
    });
    Render();
}

// ---- Manager and API ----------------------------------------------------------------------------

CSheet* CSheetMgr::CreateFromFile(const char* file, TextureFormatKind kind, uint32_t colorKey)
{
    std::array<char, kFilePathSize> resolved {};
    // A null or unresolved path returns null before anything is logged.
    if (!file || !FileResolvePath(resolved.data(), file))
        return nullptr;
    // Every pointer a create returns, shared or not, is released once with TextureRelease, as the
    // sheet tests do.
    if (CSheet* shared = FindShared<CSheet>(this, resolved.data()))
        return shared;
    CSheet* sheet = NewObject<CSheet>(this);
    if (!sheet)
        return nullptr;
    if (!sheet->CreateFromFile(file, kind, colorKey)) {
        sheet->Release();
        return nullptr;
    }
    // The name is set only after a successful load, so a failed load is never found by FindShared.
    sheet->SetName(resolved.data());
    return sheet;
}

CSheet* CSheetMgr::CreateFromMemory(void* block, uint32_t size, TextureFormatKind kind, uint32_t colorKey)
{
    CSheet* sheet = NewObject<CSheet>(this);
    if (!sheet) {
        // CSheet::CreateFromMemory never ran to take the block over, so it is freed here.
        FileFree(block);
        return nullptr;
    }
    if (!sheet->CreateFromMemory(block, size, kind, colorKey)) {
        sheet->Release();
        return nullptr;
    }
    return sheet;
}

CSheet* CSheetMgr::CreateFromLAG(const char* archive, const char* entry, TextureFormatKind kind)
{
    std::array<char, kFilePathSize> resolved {};
    std::array<char, kFilePathSize> name {};
    // Fills resolved with the archive path and name with the "archive[entry]" key; a false result
    // returns null.
    if (!ArchiveEntryName(archive, entry, resolved, name))
        return nullptr;
    if (CSheet* shared = FindShared<CSheet>(this, name.data()))
        return shared;
    CSheet* sheet = NewObject<CSheet>(this);
    if (!sheet)
        return nullptr;
    if (!sheet->CreateFromLAG(resolved.data(), entry, kind)) {
        sheet->Release();
        return nullptr;
    }
    sheet->SetName(name.data());
    return sheet;
}

// Binds the manager to the current Zoro3D device. Tiles need the texture module, which the tests
// start before this.
bool SheetInitialize() { return ManagerInitialize(g_sheetMgr, Zoro3D_GetDevice()); }

void SheetFinalize() { ManagerFinalize(g_sheetMgr); }

CSheet* SheetCreateFromFile(const char* file, TextureFormatKind kind, uint32_t colorKey)
{
    return g_sheetMgr ? g_sheetMgr->CreateFromFile(file, kind, colorKey) : nullptr;
}

CSheet* SheetCreateFromLAG(const char* archive, const char* entry, TextureFormatKind kind)
{
    return g_sheetMgr ? g_sheetMgr->CreateFromLAG(archive, entry, kind) : nullptr;
}

void SheetDraw(CSheet* sheet, float x, float y, uint32_t colour)
{
    if (sheet)
        sheet->Draw(x, y, colour);
}
