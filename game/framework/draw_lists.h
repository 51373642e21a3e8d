#pragma once
#include <memory>
#include <vector>

class CTexture;

// Something drawn from a draw list, in ascending priority.
class Drawable {
public:
    virtual void Draw() = 0;
    virtual ~Drawable() = default;
    float priority = 0.0f;
};

// The two priority-sorted lists the main loop draws before and after the scene. The lists hold
// pointers and own nothing. Nothing in the game registers drawables, so each frame comes down to a
// nested scene begin and end and, before the scene, one clear of the depth buffer.
class DrawListSet {
public:
    DrawListSet() = default;
    DrawListSet(const DrawListSet&) = delete;
    DrawListSet& operator=(const DrawListSet&) = delete;
    ~DrawListSet();

    // Before the scene: the pre list inside a nested scene, then a depth clear (which the device
    // refuses harmlessly when no depth surface is bound).
    void DrawPre();
    // After the scene: the post list inside a nested scene.
    void DrawPost();
    // Empties both lists and releases the texture of every holder in the holder list.
    void Clear();

    std::vector<Drawable*> postList;
    std::vector<Drawable*> preList;

    // Records whose first field is a texture; their textures go with the lists.
    struct TextureHolder {
        CTexture* texture = nullptr;
    };
    static std::vector<TextureHolder*>& Holders();
};

// Engine textures kept by file name with a purge flag.
struct TextureCacheEntry {
    CTexture* texture = nullptr;
    std::vector<char> name; // the file name with its terminator
    bool purge = false;
};

class TextureCache {
public:
    TextureCache() = default;
    TextureCache(const TextureCache&) = delete;
    TextureCache& operator=(const TextureCache&) = delete;
    ~TextureCache();

    // Releases and drops every entry of the shared list whose purge flag is set, last to first.
    void PurgeFlagged();
    // Empties the first list and drops every entry of the shared list.
    void Clear();

    std::vector<TextureCacheEntry*> first;
    std::vector<TextureCacheEntry*> second;
    std::vector<TextureCacheEntry*> third;
    // Entries live here; the cache owns them.
    static std::vector<std::unique_ptr<TextureCacheEntry>>& Entries();
};
