// The engine's loose reads (a picture, a font sheet, the archive) with something else planted under
// the name: a FIFO, a device, a folder, or a sparse file of gigabytes. Each must be refused at once,
// without reading the body, and named in red in the log.
#include "engine/core/planted_fifo.h"
#include "engine/render2d/font_sprite2d.h"
#include "engine/render2d/render2d_test_support.h"
#include "engine/render2d/sprite2d.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

namespace {

using namespace r2dtest;
namespace fs = std::filesystem;

enum class Plant { Fifo, Device, Folder, Sparse };

constexpr const char* kPlantNames[] = { "FIFO", "/dev/zero", "folder", "2 GiB sparse file" };

// Bytes this process has read through read() and pread() so far.
uint64_t BytesRead()
{
    std::ifstream in("/proc/self/io");
    std::string key;
    uint64_t value = 0;
    while (in >> key >> value)
        if (key == "rchar:")
            return value;
    return 0;
}

// Whatever is put in the place of a file; gone again when it is dropped.
class Planted {
public:
    Planted(Plant plant, const std::string& path)
        : path_(path)
    {
        if (fs::path(path).has_parent_path())
            fs::create_directories(fs::path(path).parent_path());
        switch (plant) {
        case Plant::Fifo:
            fifo_ = std::make_unique<filetest::PlantedFifo>(path);
            made_ = fifo_->Made();
            break;
        case Plant::Device:
            made_ = ::symlink("/dev/zero", path.c_str()) == 0;
            break;
        case Plant::Folder:
            made_ = fs::create_directory(path);
            break;
        case Plant::Sparse: {
            const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
            made_ = fd >= 0 && ::ftruncate(fd, off_t { 2 } << 30) == 0;
            if (fd >= 0)
                ::close(fd);
            break;
        }
        }
    }
    Planted(const Planted&) = delete;
    Planted& operator=(const Planted&) = delete;
    ~Planted()
    {
        fifo_.reset();
        std::error_code ignored;
        fs::remove_all(path_, ignored);
    }
    bool Made() const { return made_; }
    // True when a reader waited on the FIFO.
    bool Hung() { return fifo_ && fifo_->Finish(); }

private:
    std::string path_;
    std::unique_ptr<filetest::PlantedFifo> fifo_;
    bool made_ = false;
};

class PlantedLooseFile : public DeviceTest {
protected:
    void SetUp() override
    {
        DeviceTest::SetUp();
        ASSERT_TRUE(Sprite2DInitialize());
        ASSERT_TRUE(FontSprite2DInitialize());
    }
    void TearDown() override
    {
        FontSprite2DFinalize();
        Sprite2DFinalize();
        DeviceTest::TearDown();
    }

    // True when a red fragment of the marked-up log names the file.
    static bool RedNaming(const std::string& log, const std::string& leaf)
    {
        for (size_t at = log.find("[red]"); at != std::string::npos; at = log.find("[red]", at + 1))
            if (log.substr(at, log.find("[/]", at) - at).find(leaf) != std::string::npos)
                return true;
        return false;
    }
};

struct Target {
    const char* what;
    const char* onDisk; // below the game folder
    const char* leaf; // what the log must name
    std::function<bool()> load; // true when it took the file
};

TEST_F(PlantedLooseFile, APictureAFontOrTheArchiveIsRefusedUnreadAndNamed)
{
    const char* picture = "resource\\BMP\\TITLE\\TITLE02.png";
    const Target targets[] = {
        { "picture", "resource/BMP/TITLE/TITLE02.png", "TITLE02.png",
            [&] {
                CTexture* texture = TextureCreateFromFile(picture, 10, 0);
                if (texture)
                    texture->Release();
                return texture != nullptr;
            } },
        { "font sheet", "resource/BMP/Font/Font10/font.lfd", "font.lfd",
            [] {
                CFontSprite2D* font
                    = FontSprite2DCreateFromFile("resource\\BMP\\Font\\Font10\\font.lfd", ".tga", 1, 600, false);
                if (font)
                    FontSprite2DRelease(font);
                return font != nullptr;
            } },
        { "archive", "ResourceData.bin", "ResourceData.bin",
            [&] {
                FileSetPackFile(1, "", "ResourceData.bin");
                CTexture* texture = TextureCreateFromFile(picture, 10, 0);
                if (texture)
                    texture->Release();
                FileSetPackFile(1, nullptr, nullptr);
                return texture != nullptr;
            } },
    };
    for (const Target& target : targets) {
        for (Plant plant : { Plant::Fifo, Plant::Device, Plant::Folder, Plant::Sparse }) {
            const std::string what = std::string(target.what) + " / " + kPlantNames[static_cast<int>(plant)];
            Planted planted(plant, target.onDisk);
            ASSERT_TRUE(planted.Made()) << what;
            log_.Take();
            const uint64_t before = BytesRead();
            EXPECT_FALSE(target.load()) << what;
            // Reading a 2 GiB body would show here, and in the process's memory and time.
            EXPECT_LT(BytesRead() - before, uint64_t { 1 } << 20) << what;
            EXPECT_FALSE(planted.Hung()) << what << " waited on a FIFO";
            const std::string log = log_.Take();
            EXPECT_TRUE(RedNaming(log, target.leaf)) << what << "\n" << log;
        }
    }
}

} // namespace
