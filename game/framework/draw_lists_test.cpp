/*
 * Checks the draw lists and the texture cache against a test device. Drawables append their letter
 * to a shared trace so the draw order can be read back, and texture reference counts show which
 * tear-downs release what. Because the holder and entry lists are static, each test leaves them
 * empty for the next.
 */
#include "game/framework/draw_lists.h"

#include "engine/render2d/render2d_test_support.h"

#include <string>

namespace {

using namespace r2dtest;

class DrawListTest : public DeviceTest { };

struct Mark : Drawable {
    Mark(std::string* out, char letter, float p)
        : trace(out)
        , name(letter)
    {
        priority = p;
    }
    void Draw() override { *trace += name; }
    std::string* trace;
    char name;
};

TEST_F(DrawListTest, ListsDrawInPriorityOrderInsideTheFrame)
{
    std::string trace;
    // In the pre list b (-1) sorts before a (3), and c stands alone in the post list, which gives
    // the trace "ba|c".
    Mark a(&trace, 'a', 3.0f), b(&trace, 'b', -1.0f), c(&trace, 'c', 2.0f);
    DrawListSet lists;
    lists.preList = { &a, &b };
    lists.postList = { &c };

    BeginFrame();
    // The depth clear has no depth surface to clear this frame; it fails without touching the
    // picture or the scene.
    lists.DrawPre();
    trace += '|';
    lists.DrawPost();
    const Rect2D destination { 0, 0, 4, 4 };
    ZoroSimple_DrawSquareRotate(&destination, 0, nullptr, 0xFF00FF00, nullptr, 0, 0, 0);
    EndFrame();
    EXPECT_EQ(trace, "ba|c");
    EXPECT_EQ(Pixel(1, 1), 0xFF00FF00u);
    EXPECT_EQ(Pixel(10, 10), kBackground);
    EXPECT_EQ(log_.Take(), "");
}

TEST_F(DrawListTest, ClearReleasesHeldTexturesAndEmptyTearDownReleasesNothing)
{
    CTexture* texture = TextureCreate(8, 8, 10);
    ASSERT_NE(texture, nullptr);
    // The added reference is the one the list tear-down takes back, so the count returns to 1 once
    // the set is destroyed.
    texture->AddRef();
    DrawListSet::TextureHolder holder { texture };
    {
        DrawListSet lists;
        DrawListSet::Holders().push_back(&holder);
    }
    EXPECT_TRUE(DrawListSet::Holders().empty());
    EXPECT_EQ(texture->GetRefCount(), 1u);
    {
        // An empty set and cache find no holders or entries, so the remaining reference must
        // survive their destructors.
        DrawListSet empty;
        TextureCache cache;
    }
    EXPECT_EQ(texture->GetRefCount(), 1u);
    TextureRelease(texture);
}

TEST_F(DrawListTest, CachePurgesFlaggedEntriesOnly)
{
    CTexture* kept = TextureCreate(8, 8, 10);
    CTexture* purged = TextureCreate(8, 8, 10);
    ASSERT_TRUE(kept && purged);
    {
        TextureCache cache;
        auto& entries = TextureCache::Entries();
        entries.push_back(std::make_unique<TextureCacheEntry>(TextureCacheEntry { kept, {}, false }));
        entries.push_back(std::make_unique<TextureCacheEntry>(TextureCacheEntry { purged, {}, true }));
        cache.PurgeFlagged();
        ASSERT_EQ(entries.size(), 1u);
        EXPECT_EQ(entries[0]->texture, kept);
        // After the purge released the flagged texture, only the kept one remains in the manager.
        EXPECT_EQ(TextureGetManager()->GetCount(), 1u);
    }
    // The tear-down drops the entry without releasing an unflagged texture.
    EXPECT_TRUE(TextureCache::Entries().empty());
    EXPECT_EQ(kept->GetRefCount(), 1u);
    TextureRelease(kept);
}

} // namespace
