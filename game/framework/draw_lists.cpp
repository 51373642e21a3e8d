/*
 * Draws the pre and post lists, each sorted by ascending priority inside its own scene begin and
 * end, and releases textures held through two static registries: DrawListSet's holder list and
 * TextureCache's owned entries. The registries are function-local statics shared by every
 * instance, so one instance's Clear or destructor empties them for all.
 */
#include "game/framework/draw_lists.h"

#include "engine/render2d/texture.h"
#include "engine/render2d/texture_api.h"
#include "engine/render2d/zoro3d.h"

#include <algorithm>

namespace {

constexpr uint32_t kClearZBuffer = 0x2;

void SortAndDraw(std::vector<Drawable*>& list)
{
    // std::sort is not stable, so drawables of equal priority may draw in either order.
    std::sort(list.begin(), list.end(), [](const Drawable* a, const Drawable* b) { return a->priority < b->priority; });
    for (Drawable* drawable : list)
        drawable->Draw();
}

} // namespace

std::vector<DrawListSet::TextureHolder*>& DrawListSet::Holders()
{
    static std::vector<TextureHolder*> holders;
    return holders;
}

DrawListSet::~DrawListSet() { Clear(); }

void DrawListSet::DrawPre()
{
    if (Zoro3D_BeginScene()) {
        SortAndDraw(preList);
        Zoro3D_EndScene();
    }
    // The depth clear runs even when the scene could not begin.
    Zoro3D_Clear(kClearZBuffer, 0, nullptr);
}

void DrawListSet::DrawPost()
{
    if (Zoro3D_BeginScene()) {
        SortAndDraw(postList);
        Zoro3D_EndScene();
    }
}

void DrawListSet::Clear()
{
    postList.clear();
    preList.clear();
    std::vector<TextureHolder*>& holders = Holders();
    // Holders are released newest first; a null holder pointer gets no release but is still
    // dropped by the clear below.
    for (auto it = holders.rbegin(); it != holders.rend(); ++it)
        if (*it)
            TextureRelease((*it)->texture);
    holders.clear();
}

std::vector<std::unique_ptr<TextureCacheEntry>>& TextureCache::Entries()
{
    static std::vector<std::unique_ptr<TextureCacheEntry>> entries;
    return entries;
}

void TextureCache::PurgeFlagged()
{
    auto& entries = Entries();
    // Walking from the back keeps the indices still to visit valid after each erase.
    for (size_t i = entries.size(); i-- > 0;) {
        TextureCacheEntry* entry = entries[i].get();
        if (!entry || !entry->purge)
            continue;
        TextureRelease(entry->texture);
        entries.erase(entries.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void TextureCache::Clear()
{
    first.clear();
    Entries().clear();
}

TextureCache::~TextureCache()
{
    // Purging before Clear releases the textures of flagged entries, while unflagged entries are
    // then dropped by Clear without a release.
    third.clear();
    PurgeFlagged();
    second.clear();
    Clear();
}
