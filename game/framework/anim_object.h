#pragma once
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "game/framework/anim_track.h"

class CTexture;
class AnimTextReader;

// One animated, textured quad of a tree: its own transform composed with its parent's, moved by
// the clips it plays.
struct AnimValues {
    float x = 0;
    float y = 0;
    float scaleX = 1;
    float scaleY = 1;
    float rotation = 0; // degrees
    int32_t blend = 0;
    float alpha = 1;
    int32_t pattern = 0;
    bool reverse = false;
    bool visible = true;
    float priority = 0; // lower is drawn first
};

// Channels of an object, in the order it keeps them.
enum AnimChannel : size_t {
    kChanPosX,
    kChanPosY,
    kChanRot,
    kChanSclX,
    kChanSclY,
    kChanBlend,
    kChanAlpha,
    kChanPattern,
    kChanEvent,
    kChanPriority,
    kChanCount,
};

struct AnimBinding {
    const AnimTrack* track = nullptr;
    float base = 0;
    int32_t ibase = 0; // blend and pattern
    float time = 0;
};

// What the parent passes on; all on at creation.
enum AnimInherit : size_t {
    kInheritX,
    kInheritY,
    kInheritScaleX,
    kInheritScaleY,
    kInheritRotation,
    kInheritBlend,
    kInheritAlpha,
    kInheritReverse,
    kInheritVisible,
    kInheritPriority,
    kInheritCount,
};

class AnimObject {
public:
    AnimObject() = default;
    AnimObject(const AnimObject&) = delete;
    AnimObject& operator=(const AnimObject&) = delete;
    // Children first, then the clips; the texture reference goes back to the engine.
    ~AnimObject();
    // Drops the subtree's textures without releasing them (the engine that owned them stopped).
    void ForgetTextures();

    // Reads the object's lines after its "<object>" line up to its "</object>". False when a clip
    // is cut off by the end of the text or the nesting is too deep.
    bool Parse(AnimTextReader& file);

    // Base values from the file and the texture (kind 10, magenta key); recursive does the subtree.
    void Init(bool recursive);
    // A null name stops every channel. Otherwise the first clip of that exact name is bound; false
    // when there is none. recursive repeats it on the subtree and ORs the answers.
    bool Play(const char* name, bool recursive, bool keep);
    // The clip's channels start from where the object stands now; keep leaves the others running.
    void BindClip(const AnimClip& clip, bool keep);
    // Fires passing events, evaluates the channels, composes with the parent, then the children.
    void Update(float dt);
    void Draw() const;

    void RemoveChild(size_t index);
    // The object and its subtree, object first.
    void CollectTree(std::vector<AnimObject*>& out);

    CTexture* texture = nullptr;
    bool textureLoaded = false;
    AnimObject* parent = nullptr;
    std::vector<std::unique_ptr<AnimObject>> children;
    std::vector<std::unique_ptr<AnimClip>> clips;
    std::array<AnimBinding, kChanCount> channels {};
    AnimValues parsed;
    AnimValues animated;
    AnimValues composed;
    std::array<bool, kInheritCount> inherit { true, true, true, true, true, true, true, true, true, true };
    std::string name;
    std::string texturePath;
    int32_t srcX = 0, srcY = 0, srcHeight = 0, srcWidth = 0; // the file gives x, y, width, height
    int32_t rows = 1, cols = 1;
    int32_t centreX = 0, centreY = 0; // drawn at the position; also the turning point

private:
    void ApplyProperties(const char* line);
    void Compose();
};

// The objects of the loaded files: owns the top-level trees, and draws every object of them
// ordered by priority.
class AnimObjectSet {
public:
    AnimObjectSet() = default;
    AnimObjectSet(const AnimObjectSet&) = delete;
    AnimObjectSet& operator=(const AnimObjectSet&) = delete;
    ~AnimObjectSet();

    // Reads the first top object of the file; name (when not null) replaces its name. Null when
    // the file is missing, has no object or is cut off inside a clip (one red log line).
    AnimObject* LoadFile(const char* path, const char* name);
    // The same over text already in memory.
    AnimObject* LoadText(std::string_view text, const char* name);
    void Update(float dt);
    // Stable by priority, so equal priorities keep their load order.
    void Draw();
    void RemoveTop(size_t index);

    const std::vector<std::unique_ptr<AnimObject>>& Tops() const { return tops_; }
    const std::vector<AnimObject*>& DrawList() const { return drawList_; }

private:
    std::vector<std::unique_ptr<AnimObject>> tops_;
    std::vector<AnimObject*> drawList_;
};
