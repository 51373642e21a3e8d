/*
 * Exercises TextWriter against a headless engine in a fresh temporary directory. WriteFont uses
 * the lfd tools to produce the font files Init expects there. SetUp brings up the render layers
 * and TearDown takes them down in reverse. QuadColours reads back what each Print queued.
 */
#include "game/framework/text_writer.h"

#include "engine/core/file_system.h"
#include "engine/render2d/font_sprite2d.h"
#include "engine/render2d/line2d.h"
#include "engine/render2d/sprite2d.h"
#include "engine/render2d/texture_api.h"
#include "engine/render2d/zoro3d.h"
#include "engine/render2d/zoro3d_app_link.h"
#include "platform/gfx/resources.h"
#include "platform/os/clock.h"
#include "platform/os/os.h"
#include "tools/lfd-maker/lfd_writer.h"
#include "tools/lfd-maker/tga_writer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

void WriteFile(const std::filesystem::path& path, const std::vector<uint8_t>& data)
{
    // Creates the parent directories first; the file is truncated if it already exists.
    std::filesystem::create_directories(path.parent_path());
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
}

// A font of one glyph 'A' (a 4 x 12 white cell) of the given size, its page named per folder.
void WriteFont(const std::string& folder, uint32_t size)
{
    lfd::FontSheetImage sheet;
    sheet.font_size = size;
    sheet.sheet_width = 16;
    sheet.sheet_height = 16;
    // Every code but 'A' maps to no glyph, so only 'A' produces a quad.
    sheet.index.fill(kFontNoGlyph);
    sheet.index[CodeToIndex('A')] = 0;
    sheet.sheet_names = { "page_" + folder };
    sheet.glyphs = { { 0, 0, 4, 0, 0, 0, 4, 12 } };
    // A 16 x 16 page: the top-left 4 x 12 pixels are opaque white, and the rest is 0.
    std::vector<uint32_t> page(16 * 16, 0);
    for (uint32_t y = 0; y < 12; ++y)
        for (uint32_t x = 0; x < 4; ++x)
            page[y * 16 + x] = 0xFFFFFFFF;
    const std::filesystem::path dir = std::filesystem::path("resource/BMP/Font") / folder;
    WriteFile(dir / "font.lfd", lfd::EncodeLfd(sheet));
    // The page name is the sheet name plus the ".tga" extension that the writer loads sheets with.
    WriteFile(dir / ("page_" + folder + ".tga"), lfd::EncodeTga(16, 16, page));
}

class TextWriterTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The current directory is switched to the temporary one so the writer's relative resource
        // paths resolve there; it is restored in TearDown.
        oldDir_ = plat::os::current_dir();
        std::string pattern = (std::filesystem::temp_directory_path() / "textwriter-XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
        ASSERT_TRUE(plat::os::set_current_dir(dir_));
        // Empties every pack slot and the root path, so files come only from the directory.
        for (uint32_t slot = 0; slot < kFileSearchSlotCount; ++slot)
            FileSetPackFile(slot, nullptr, nullptr);
        FileSetRootPath(nullptr);
        plat::os::set_headless(true);
        plat::clock::use_virtual(true);
        // The screen is 320 x 240 and the clock is virtual, so no window or real time is needed.
        AppSetScreenInfo(320, 240, true);
        Zoro3D_SetLibraryLoader(nullptr);
        ASSERT_TRUE(Zoro3D_Initialize());
        ASSERT_TRUE(Zoro3D_CreateDevice(nullptr, true));
        ASSERT_TRUE(TextureInitialize());
        ASSERT_TRUE(Sprite2DInitialize());
        ASSERT_TRUE(Line2DInitialize());
        ASSERT_TRUE(FontSprite2DInitialize());
    }
    void TearDown() override
    {
        TextWriter::Release();
        // Release keeps the line list, so it is forgotten by hand before the line layer is
        // finalized.
        TextWriter::lineList = nullptr;
        FontSprite2DFinalize();
        Line2DFinalize();
        Sprite2DFinalize();
        TextureFinalize();
        Zoro3D_Finalize();
        for (size_t i = 0; i < static_cast<size_t>(Zoro3DModule::Count); ++i) {
            Zoro3D_RegisterDeviceHooks(static_cast<Zoro3DModule>(i), nullptr, nullptr);
            Zoro3D_RegisterPrimitive2DManager(static_cast<Zoro3DModule>(i), nullptr);
        }
        FileSetRootPath(nullptr);
        plat::os::set_current_dir(oldDir_);
        std::error_code error;
        // The error_code overload reports a failed removal there instead of throwing out of
        // TearDown.
        std::filesystem::remove_all(dir_, error);
    }

    // The colours of the quads stored in a font's first sheet sprite.
    static std::vector<uint32_t> QuadColours(CFontSprite2D* font)
    {
        std::vector<uint32_t> colours;
        CSprite2D* sprite = font ? font->GetSprite(0) : nullptr;
        if (!sprite)
            return colours;
        sprite->Flush();
        for (uint32_t i = 0; i < sprite->GetVertexCount(); i += 6) {
            uint32_t colour = 0;
            std::memcpy(&colour, sprite->GetVertexBuffer()->data() + size_t(i) * sprite->GetStride() + 16, 4);
            colours.push_back(colour);
        }
        return colours;
    }

    std::string dir_;
    std::string oldDir_;
};

TEST_F(TextWriterTest, PrintPicksTheFontBySizeAndMakesZeroAlphaOpaque)
{
    WriteFont("Font10", 10);
    WriteFont("Font20", 20);
    ASSERT_TRUE(TextWriter::Init());
    ASSERT_NE(TextWriter::GetSmallFont(), nullptr);
    ASSERT_NE(TextWriter::GetLargeFont(), nullptr);
    ASSERT_NE(TextWriter::GetLineList(), nullptr);
    EXPECT_EQ(TextWriter::GetSmallFont()->GetFontSize(nullptr), 10u);
    EXPECT_EQ(TextWriter::GetLargeFont()->GetFontSize(nullptr), 20u);
    EXPECT_NE(TextWriter::GetSmallFont()->GetSheet(0), nullptr);
    EXPECT_NE(TextWriter::GetLargeFont()->GetSheet(0), nullptr);
    EXPECT_EQ(TextWriter::GetLineList()->GetMaxVertices(), 512u);
    EXPECT_EQ(TextWriter::Begin(), 1);

    // Size 19 stays below 20, so it goes to the small font, and its zero alpha is raised to 0xFF.
    // Size 20 goes to the large font.
    EXPECT_EQ(TextWriter::Print(10, 10, 0x00FF0000, 19, 0, "%s", "A"), 1);
    TextWriter::Print(10, 30, 0x80FF0000, 12, 0, "A");
    TextWriter::Print(10, 50, 0x0000FF00, 20, 0, "%c%c", 'A', 'A');
    EXPECT_EQ(QuadColours(TextWriter::GetSmallFont()), (std::vector<uint32_t> { 0xFFFF0000, 0x80FF0000 }));
    EXPECT_EQ(QuadColours(TextWriter::GetLargeFont()), (std::vector<uint32_t> { 0xFF00FF00, 0xFF00FF00 }));

    // The large font lays out proportionally: the second A one cell and a pixel on.
    CSprite2D* large = TextWriter::GetLargeFont()->GetSprite(0);
    float firstX = 0, secondX = 0;
    // The x coordinate is the vertex's first float; 6 strides on is the second quad's first
    // vertex, and 4 + 1 = 5.
    std::memcpy(&firstX, large->GetVertexBuffer()->data(), 4);
    std::memcpy(&secondX, large->GetVertexBuffer()->data() + 6 * large->GetStride(), 4);
    EXPECT_FLOAT_EQ(secondX - firstX, 5.0f);

    // A text longer than the buffer is cut, not overrun: 259 glyphs fit into 4072 vertices.
    const std::string longText(400, 'A');
    // Empties sheet 0 so that only the long text is counted.
    TextWriter::GetSmallFont()->Clear(0);
    TextWriter::Print(0, 0, 0, 10, 0, "%s", longText.c_str());
    // vsnprintf writes 259 characters and the terminator into the 260-byte buffer, so 141 of the
    // 400 are dropped.
    EXPECT_EQ(QuadColours(TextWriter::GetSmallFont()).size(), 259u);

    // Released fonts are forgotten: the frame that quits draws nothing instead of using them.
    TextWriter::Release();
    EXPECT_EQ(TextWriter::GetSmallFont(), nullptr);
    EXPECT_EQ(TextWriter::Print(0, 0, 0, 10, 0, "A"), 1);
    // Flushing the null pointer left by Release follows the path of the frame that quits.
    FontSprite2DFlush(TextWriter::GetSmallFont());
    EXPECT_NE(TextWriter::GetLineList(), nullptr);
}

TEST_F(TextWriterTest, AMissingFontDrawsNothing)
{
    // Only Font20 exists, so loading the small font fails while the large one loads.
    WriteFont("Font20", 20);
    ASSERT_TRUE(TextWriter::Init());
    EXPECT_EQ(TextWriter::GetSmallFont(), nullptr);
    ASSERT_NE(TextWriter::GetLargeFont(), nullptr);
    EXPECT_EQ(TextWriter::Print(0, 0, 0, 10, 0, "A"), 1);
    // A size-10 print goes to the null small font and adds nothing to the large one.
    EXPECT_TRUE(QuadColours(TextWriter::GetLargeFont()).empty());
}

} // namespace
