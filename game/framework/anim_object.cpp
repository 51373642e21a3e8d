/*
 * Builds trees of textured quads and animates them with named clips. Init copies each object's
 * parsed values into its channel bases and loads its texture; Play and BindClip attach a clip's
 * tracks to channels. Each Update fires passed events, evaluates every channel into animated,
 * composes that with the parent into composed, and only then updates the children, so parents are
 * always composed first. AnimObjectSet owns the top trees and keeps a list of raw pointers that it
 * sorts by priority on each Draw. RemoveTop takes a tree's pointers out of that list before the
 * objects are destroyed.
 */
#include "game/framework/anim_object.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <numbers>

#include "engine/render2d/rect2d.h"
#include "engine/render2d/texture.h"
#include "engine/render2d/texture_api.h"
#include "game/framework/csv_fields.h"

namespace {

// Passed as the colour key of every texture that Init loads.
constexpr uint32_t kColourKey = 0xFFFF00FF;

// Which track of a clip drives each channel.
constexpr std::array<AnimClipSlot, kChanCount> kChannelSlot = { kClipPosX, kClipPosY, kClipRot, kClipSclX, kClipSclY,
    kClipBlend, kClipAlpha, kClipPattern, kClipAnimMap, kClipPriority };

float Evaluate(AnimBinding& b, float dt)
{
    // An unbound channel yields its base and its time stays put; a bound one is evaluated by its
    // track, which also advances the time.
    return b.track != nullptr ? b.track->EvaluateFloat(b.base, b.time, dt) : b.base;
}

// A priority that is not a number sorts last instead of breaking the order.
float SortKey(const AnimObject* object)
{
    const float p = object->composed.priority;
    return std::isnan(p) ? std::numeric_limits<float>::infinity() : p;
}

} // namespace

AnimObject::~AnimObject()
{
    // Removes children one at a time from the front, each unique_ptr taking its subtree down with
    // it.
    while (!children.empty())
        RemoveChild(0);
    // Every Init takes a reference; the result screen is built anew at each field set-up, so
    // keeping them would pile references up on the shared texture for the rest of the run.
    if (texture != nullptr)
        TextureRelease(texture);
}

void AnimObject::ForgetTextures()
{
    // The textures are not released here, unlike in the destructor and Init, so a later destructor
    // has nothing left to release.
    texture = nullptr;
    textureLoaded = false;
    for (const auto& child : children)
        child->ForgetTextures();
}

void AnimObject::RemoveChild(size_t index)
{
    // An out-of-range index is ignored.
    if (index < children.size())
        children.erase(children.begin() + static_cast<std::ptrdiff_t>(index));
}

void AnimObject::CollectTree(std::vector<AnimObject*>& out)
{
    // Pre-order: the object first, then each child's subtree in child order.
    out.push_back(this);
    for (const auto& child : children)
        child->CollectTree(out);
}

void AnimObject::Init(bool recursive)
{
    // Only the base values change; bound tracks and their times are left alone.
    channels[kChanPosX].base = parsed.x;
    channels[kChanPosY].base = parsed.y;
    channels[kChanRot].base = parsed.rotation;
    channels[kChanSclX].base = parsed.scaleX;
    channels[kChanSclY].base = parsed.scaleY;
    channels[kChanBlend].ibase = parsed.blend;
    channels[kChanAlpha].base = parsed.alpha;
    channels[kChanPattern].ibase = parsed.pattern;
    channels[kChanPriority].base = parsed.priority;
    // The old texture is released before the new load, so repeated Init calls hold just one
    // reference.
    if (texture != nullptr)
        TextureRelease(texture);
    // Grouping objects name no picture; asking for one would only log a failed load.
    texture = texturePath.empty() ? nullptr
                                  : TextureCreateFromFile(texturePath.c_str(), FormatKind::Color32Alpha, kColourKey);
    textureLoaded = texture != nullptr;
    if (recursive) {
        for (const auto& child : children)
            child->Init(true);
    }
}

bool AnimObject::Play(const char* clipName, bool recursive, bool keep)
{
    bool played = false;
    if (clipName == nullptr) {
        // This unbinds the event channel as well, so no later event can start a clip.
        for (AnimBinding& b : channels) {
            b.track = nullptr;
            b.time = 0;
        }
        played = true;
    } else {
        for (const auto& clip : clips) {
            // Exact string comparison; the first clip with a name wins over any later duplicate.
            if (clip->name == clipName) {
                BindClip(*clip, keep);
                played = true;
                break;
            }
        }
    }
    if (recursive) {
        // The child is called first, so short-circuiting never skips it.
        for (const auto& child : children)
            played = child->Play(clipName, true, keep) || played;
    }
    return played;
}

void AnimObject::BindClip(const AnimClip& clip, bool keep)
{
    if (!keep) {
        // Without keep, every channel, events included, is cleared before the clip's tracks go on.
        for (AnimBinding& b : channels) {
            b.track = nullptr;
            b.time = 0;
        }
    }
    // The blend, event and pattern entries are 0 because those channels start from ibase or take
    // no base.
    const std::array<float, kChanCount> now = { animated.x, animated.y, animated.rotation, animated.scaleX,
        animated.scaleY, 0, animated.alpha, 0, 0, animated.priority };
    for (size_t c = 0; c < kChanCount; ++c) {
        const AnimTrack* track = clip.tracks[kChannelSlot[c]].get();
        // A channel the clip has no track for keeps whatever binding it had.
        if (track == nullptr)
            continue;
        channels[c].track = track;
        channels[c].time = 0;
        // The track starts from the current value: a parent at x 100 bound to a posx key of 200 at
        // time 10 reads 140 at time 4.
        channels[c].base = now[c];
    }
    // Set whether or not the clip drives these two channels.
    channels[kChanBlend].ibase = animated.blend;
    channels[kChanPattern].ibase = animated.pattern;
}

void AnimObject::Update(float dt)
{
    AnimBinding& event = channels[kChanEvent];
    std::vector<std::string> fired;
    // The event channel's time advances either way, so events are measured against how long the
    // channel has run.
    if (event.track != nullptr)
        fired = event.track->CollectEvents(event.time, dt);
    else
        event.time += dt;
    for (const std::string& clipName : fired)
        Play(clipName.c_str(), true, true);

    animated.x = Evaluate(channels[kChanPosX], dt);
    animated.y = Evaluate(channels[kChanPosY], dt);
    animated.rotation = Evaluate(channels[kChanRot], dt);
    animated.scaleX = Evaluate(channels[kChanSclX], dt);
    animated.scaleY = Evaluate(channels[kChanSclY], dt);
    animated.alpha = Evaluate(channels[kChanAlpha], dt);
    AnimBinding& blend = channels[kChanBlend];
    // Blend holds each key's value until the next key; pattern interpolates between integers.
    animated.blend = blend.track != nullptr ? blend.track->EvaluateStep(blend.ibase, blend.time, dt) : blend.ibase;
    AnimBinding& pattern = channels[kChanPattern];
    animated.pattern
        = pattern.track != nullptr ? pattern.track->EvaluateInt(pattern.ibase, pattern.time, dt) : pattern.ibase;
    animated.priority = Evaluate(channels[kChanPriority], dt);

    // Composed before the children update, so each child composes against its parent's values from
    // this step.
    Compose();
    for (const auto& child : children)
        child->Update(dt);
}

void AnimObject::Compose()
{
    composed = animated;
    // A top object's composed values are its animated ones.
    if (parent == nullptr)
        return;
    // Every value except position comes from the parent's animated values; only position uses the
    // parent's composed position.
    const AnimValues& p = parent->animated;
    const auto& on = inherit;
    // The child's offset becomes an angle in 0 to 360 and a distance, which is turned by the
    // parent's rotation and added to the parent's position. An offset of (10, 0) under a parent at
    // (100, 50) turned 90 gives (100, 60).
    if (on[kInheritX] || on[kInheritY]) {
        const double x = animated.x;
        const double y = animated.y;
        double angle = 0;
        // An offset of (0, 0) keeps angle 0 and distance 0, so the child sits on the parent.
        if (x != 0 || y != 0) {
            angle = std::atan2(y, x) * 180.0 / std::numbers::pi;
            if (angle < 0)
                angle += 360;
        }
        const double dist = std::sqrt(x * x + y * y);
        const double turn = static_cast<double>(p.rotation) + angle;
        if (on[kInheritX])
            composed.x = AnimToF32(CosDeg(turn) * dist + parent->composed.x);
        if (on[kInheritY])
            composed.y = AnimToF32(SinDeg(turn) * dist + parent->composed.y);
    }
    if (on[kInheritRotation])
        composed.rotation = animated.rotation + p.rotation;
    if (on[kInheritScaleX])
        composed.scaleX = animated.scaleX * p.scaleX;
    if (on[kInheritScaleY])
        composed.scaleY = animated.scaleY * p.scaleY;
    if (on[kInheritAlpha])
        composed.alpha = animated.alpha * p.alpha;
    if (on[kInheritBlend])
        composed.blend = p.blend;
    if (on[kInheritPriority])
        composed.priority = animated.priority + p.priority;
    // Reverse flips whenever the parent's is set.
    if (on[kInheritReverse])
        composed.reverse = animated.reverse != p.reverse;
    // Visibility is replaced outright by the parent's.
    if (on[kInheritVisible])
        composed.visible = p.visible;
}

void AnimObject::Draw() const
{
    if (!composed.visible || texture == nullptr)
        return;
    const float sx = composed.scaleX;
    const float sy = composed.scaleY;
    // Puts the centre point on the position; the offset and the size both scale.
    const Rect2D destination { composed.x - static_cast<float>(centreX) * sx,
        composed.y - static_cast<float>(centreY) * sy, static_cast<float>(srcWidth) * sx,
        static_cast<float>(srcHeight) * sy };
    // A file can scale or move a picture past any number; such a quad is not drawn at all.
    if (!std::isfinite(destination.x) || !std::isfinite(destination.y) || !std::isfinite(destination.width)
        || !std::isfinite(destination.height))
        return;
    const Rect2D source { static_cast<float>(srcX), static_cast<float>(srcY), static_cast<float>(srcWidth),
        static_cast<float>(srcHeight) };
    // A NaN alpha draws fully transparent. The clamped alpha goes into the top byte over white, so
    // 0.5 gives 127.
    const float a = std::isnan(composed.alpha) ? 0.0f : std::clamp(composed.alpha, 0.0f, 1.0f);
    const uint32_t colour = (static_cast<uint32_t>(a * 255) << 24) | 0xFFFFFFu;
    // 65535 to the turn, as the pictures were made with.
    const auto angle = static_cast<uint32_t>(ClampToInt32(composed.rotation / 360.0 * 65535.0));
    // The pivot is the centre point in scaled pixels.
    TextureDrawRotate(texture, &destination, &source, colour, angle, ClampToInt32(static_cast<double>(centreX) * sx),
        ClampToInt32(static_cast<double>(centreY) * sy));
}

AnimObjectSet::~AnimObjectSet()
{
    // Each removal also takes that tree's pointers out of the draw list.
    while (!tops_.empty())
        RemoveTop(0);
}

void AnimObjectSet::Update(float dt)
{
    // Children are reached through their parents' Update.
    for (const auto& top : tops_)
        top->Update(dt);
}

void AnimObjectSet::Draw()
{
    // Sorted stably on every draw, so equal priorities keep the order the list already had.
    std::stable_sort(drawList_.begin(), drawList_.end(),
        [](const AnimObject* a, const AnimObject* b) { return SortKey(a) < SortKey(b); });
    for (const AnimObject* object : drawList_)
        object->Draw();
}

void AnimObjectSet::RemoveTop(size_t index)
{
    // An out-of-range index is ignored.
    if (index >= tops_.size())
        return;
    std::vector<AnimObject*> tree;
    tops_[index]->CollectTree(tree);
    // The tree's pointers leave the draw list before erase destroys the objects, so the list keeps
    // no pointer to them.
    std::erase_if(drawList_, [&](AnimObject* o) { return std::find(tree.begin(), tree.end(), o) != tree.end(); });
    tops_.erase(tops_.begin() + static_cast<std::ptrdiff_t>(index));
}
