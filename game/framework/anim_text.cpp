/*
 * Turns animation text into a tree of AnimObject nodes with their clips and key tracks. LoadText
 * skips to the first "<object>" line and hands one AnimTextReader to AnimObject::Parse. That
 * parser recurses into child objects and passes "<animation>" blocks to AnimClip::Parse. All of
 * them pull lines from the same reader, so each one resumes where the last stopped. Tag values
 * come from ReadTagValue, and their comma-separated numbers are read with strtod.
 */
#include "game/framework/anim_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "engine/core/file_system.h"
#include "engine/core/log.h"
#include "game/framework/anim_object.h"
#include "game/framework/csv_fields.h"

namespace {

// The shipped animation texts are a few kilobytes; anything far beyond is not one.
constexpr size_t kLargestAnimText = 1 << 20;

// ReadLine stops at 255 bytes, and ReadTagValue keeps at most 255 bytes of a value.
constexpr size_t kLineBuffer = 256;
constexpr size_t kTagBuffer = 32;

double ReadNumber(const char* text) { return std::strtod(text, nullptr); }

float ToF32(double value) { return AnimToF32(value); }

// The n-th number of a comma-separated value (n from 0); null when its comma is missing.
const char* NthNumber(const std::string& value, int n)
{
    const char* at = value.c_str();
    // For "10,100,3" and n = 2 the result points at "3"; n = 0 always gives the start of the
    // value.
    for (int i = 0; i < n; ++i) {
        at = std::strchr(at, ',');
        if (at == nullptr)
            return nullptr;
        ++at;
    }
    return at;
}

// A field whose comma is missing keeps its old value, so "12.5" read into { x, y } sets x alone.
void ReadInts(const std::string& value, std::initializer_list<int32_t*> fields)
{
    int n = 0;
    for (int32_t* field : fields) {
        if (const char* at = NthNumber(value, n++))
            *field = ClampToInt32(ReadNumber(at));
    }
}

void ReadFloats(const std::string& value, std::initializer_list<float*> fields)
{
    int n = 0;
    for (float* field : fields) {
        if (const char* at = NthNumber(value, n++))
            *field = ToF32(ReadNumber(at));
    }
}

void LogBadFile(const char* what, const char* path)
{
    LogPrintRed("　エラー : アニメーションファイル %s %s", path, what);
    LogNewLine();
}

// A key's fields as the file gives them: a field whose comma is missing keeps what the clip's
// previous key had (0 before the first).
struct KeyMemory {
    // One KeyMemory serves a whole clip, so a left-out field takes the previous key of any of its
    // tracks: "<posy>1,8,2" followed by "<alpha>9" gives an alpha key of value 8 and mode 2.
    float time = 0;
    float value = 0;
    int32_t ivalue = 0;
    int32_t mode = 0;
    std::string clip;
};

struct TrackTag {
    const char* key;
    const char* loop;
    AnimClipSlot slot;
    enum Kind { kFloat, kInt, kEvent } kind;
};

// In the order a clip line is tried.
constexpr TrackTag kTrackTags[] = {
    { "<posx>", "<posxlooptime>", kClipPosX, TrackTag::kFloat },
    { "<posy>", "<posylooptime>", kClipPosY, TrackTag::kFloat },
    { "<rot>", "<rotlooptime>", kClipRot, TrackTag::kFloat },
    { "<sclx>", "<sclxlooptime>", kClipSclX, TrackTag::kFloat },
    { "<scly>", "<sclylooptime>", kClipSclY, TrackTag::kFloat },
    { "<blend>", "<blendlooptime>", kClipBlend, TrackTag::kInt },
    { "<alpha>", "<alphalooptime>", kClipAlpha, TrackTag::kFloat },
    { "<pattern>", "<patternlooptime>", kClipPattern, TrackTag::kInt },
    { "<animmap>", "<animmaplooptime>", kClipAnimMap, TrackTag::kEvent },
    { "<priority>", "<prioritylooptime>", kClipPriority, TrackTag::kFloat },
};

void AddKey(AnimTrack& track, const TrackTag& tag, const std::string& value, KeyMemory& memory)
{
    // The time is overwritten for every key and reads 0 when missing; only the later fields can be
    // left out.
    memory.time = ToF32(ReadNumber(value.c_str()));
    if (tag.kind == TrackTag::kEvent) {
        if (const char* at = NthNumber(value, 1)) {
            // The name runs to the next comma or to the end of the value: "40,land" gives "land".
            const char* end = std::strchr(at, ',');
            memory.clip.assign(at, end != nullptr ? static_cast<size_t>(end - at) : std::strlen(at));
        }
    } else if (const char* at = NthNumber(value, 1)) {
        if (tag.kind == TrackTag::kInt)
            memory.ivalue = ClampToInt32(ReadNumber(at));
        else
            memory.value = ToF32(ReadNumber(at));
    }
    if (const char* at = NthNumber(value, 2))
        memory.mode = ClampToInt32(ReadNumber(at));
    if (tag.kind == TrackTag::kEvent)
        track.events.push_back(AnimEventKey { memory.time, memory.clip, memory.mode });
    else
        track.keys.push_back(AnimKey { memory.time, memory.value, memory.ivalue, memory.mode });
}

} // namespace

AnimTextReader::AnimTextReader(std::string_view text)
{
    text_.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            continue;
        text_.push_back(text[i]);
    }
}

bool AnimTextReader::ReadLine(std::string& line)
{
    line.clear();
    if (at_ >= text_.size())
        return false;
    // Stops after a line break or at 255 bytes; a final piece of text without a break comes back
    // without one.
    while (at_ < text_.size() && line.size() < kLineBuffer - 1) {
        const char c = text_[at_++];
        line.push_back(c);
        if (c == '\n')
            break;
    }
    return true;
}

bool ReadTagValue(const char* line, const char* tag, std::string& out)
{
    const size_t tagLength = std::strlen(tag);
    if (tagLength < 2 || tagLength + 2 > kTagBuffer)
        return false;
    char closing[kTagBuffer];
    // The closing tag is the opening one with '/' after its first byte: "<pos>" becomes "</pos>".
    std::snprintf(closing, sizeof closing, "%c/%s", tag[0], tag + 1);
    const char* open = std::strstr(line, tag);
    const char* close = std::strstr(line, closing);
    if (open == nullptr || close == nullptr)
        return false;
    const char* begin = open + tagLength;
    // A closing tag ahead of the opening one, as in "</pos>1<pos>", gives no value.
    if (close < begin)
        return false;
    out.assign(begin, std::min<size_t>(static_cast<size_t>(close - begin), kLineBuffer - 1));
    return true;
}

bool AnimClip::Parse(AnimTextReader& file)
{
    std::string line;
    std::string value;
    KeyMemory memory;
    // Each line does one thing: it sets the name, or it applies the first track tag found in
    // kTrackTags order. A line holding both posx and posy keys therefore adds the posx key only.
    while (file.ReadLine(line)) {
        const char* text = line.c_str();
        if (ReadTagValue(text, "<name>", value)) {
            name = value;
            continue;
        }
        bool handled = false;
        for (const TrackTag& tag : kTrackTags) {
            std::unique_ptr<AnimTrack>& track = tracks[tag.slot];
            if (ReadTagValue(text, tag.key, value)) {
                if (!track)
                    track = std::make_unique<AnimTrack>();
                AddKey(*track, tag, value, memory);
                handled = true;
                break;
            }
            if (ReadTagValue(text, tag.loop, value)) {
                // A loop tag that comes before the track's first key finds no track and is
                // dropped, though the line still counts as handled.
                if (track)
                    track->loopTime = ToF32(ReadNumber(value.c_str()));
                handled = true;
                break;
            }
        }
        if (handled)
            continue;
        // The closing tag counts only on a line that holds neither a name nor a track tag.
        if (std::strstr(text, "</animation>") != nullptr)
            return true;
    }
    return false;
}

void AnimObject::ApplyProperties(const char* line)
{
    // Each tag is tried independently, so one line may set many properties; a tag that is absent
    // leaves its property unchanged.
    std::string v;
    if (ReadTagValue(line, "<name>", v))
        name = v;
    if (ReadTagValue(line, "<texpath>", v))
        texturePath = v;
    if (ReadTagValue(line, "<texloadrect>", v))
        ReadInts(v, { &srcX, &srcY, &srcWidth, &srcHeight });
    if (ReadTagValue(line, "<texrows>", v))
        rows = ClampToInt32(ReadNumber(v.c_str()));
    if (ReadTagValue(line, "<texcols>", v))
        cols = ClampToInt32(ReadNumber(v.c_str()));
    if (ReadTagValue(line, "<texcenter>", v))
        ReadInts(v, { &centreX, &centreY });
    if (ReadTagValue(line, "<pos>", v))
        ReadFloats(v, { &parsed.x, &parsed.y });
    if (ReadTagValue(line, "<rot>", v))
        parsed.rotation = ToF32(ReadNumber(v.c_str()));
    if (ReadTagValue(line, "<scl>", v))
        ReadFloats(v, { &parsed.scaleX, &parsed.scaleY });
    if (ReadTagValue(line, "<alpha>", v))
        parsed.alpha = ToF32(ReadNumber(v.c_str()));
    if (ReadTagValue(line, "<pattern>", v))
        parsed.pattern = ClampToInt32(ReadNumber(v.c_str()));
    if (ReadTagValue(line, "<priority>", v))
        parsed.priority = ToF32(ReadNumber(v.c_str()));
    if (ReadTagValue(line, "<blend>", v))
        parsed.blend = ClampToInt32(ReadNumber(v.c_str()));
    if (ReadTagValue(line, "<reverse>", v))
        parsed.reverse = ClampToInt32(ReadNumber(v.c_str())) != 0;
    if (ReadTagValue(line, "<visible>", v))
        parsed.visible = ClampToInt32(ReadNumber(v.c_str())) != 0;
}

bool AnimObject::Parse(AnimTextReader& file)
{
    // A tree this deep is no picture anyone drew; it ends the read as a cut-off file does rather
    // than running the stack out.
    if (file.depth >= AnimTextReader::kMaxDepth)
        return false;
    // The top object enters at depth 0, so it and up to 63 levels below it are read; deeper
    // nesting fails.
    ++file.depth;
    std::string line;
    bool ok = true;
    while (ok && file.ReadLine(line)) {
        const char* text = line.c_str();
        // The rest of an "<object>" line is ignored; the child reads on from the next line.
        if (std::strstr(text, "<object>") != nullptr) {
            auto child = std::make_unique<AnimObject>();
            child->parent = this;
            ok = child->Parse(file);
            // A failed child is still kept, but its failure ends this loop and passes up to every
            // parent.
            children.push_back(std::move(child));
            continue;
        }
        // Properties are applied before the "<animation>" check, so tags on that line belong to
        // the object.
        ApplyProperties(text);
        if (std::strstr(text, "<animation>") != nullptr) {
            auto clip = std::make_unique<AnimClip>();
            ok = clip->Parse(file);
            clips.push_back(std::move(clip));
            if (!ok)
                break;
        }
        // Reaching the end of the text without "</object>" still succeeds; the object is kept as
        // far as it was read.
        if (std::strstr(text, "</object>") != nullptr)
            break;
    }
    --file.depth;
    return ok;
}

AnimObject* AnimObjectSet::LoadText(std::string_view text, const char* name)
{
    AnimTextReader file(text);
    std::string line;
    bool found = false;
    // Lines before the first "<object>" are skipped, along with the rest of that line.
    while (!found && file.ReadLine(line))
        found = std::strstr(line.c_str(), "<object>") != nullptr;
    if (!found)
        return nullptr;
    auto top = std::make_unique<AnimObject>();
    // Only the first top object is read. On failure the partial tree is freed, and nothing reaches
    // tops_ or drawList_.
    if (!top->Parse(file))
        return nullptr;
    if (name != nullptr)
        top->name = name;
    AnimObject* object = top.get();
    tops_.push_back(std::move(top));
    object->CollectTree(drawList_);
    return object;
}

AnimObject* AnimObjectSet::LoadFile(const char* path, const char* name)
{
    std::string text;
    // Reads at most kLargestAnimText bytes; any end other than Read is logged and gives null.
    if (FileReadWhole(path, kLargestAnimText, text).end != FileWholeEnd::Read) {
        LogBadFile("を開けません", path);
        return nullptr;
    }
    AnimObject* object = LoadText(text, name);
    if (object == nullptr)
        LogBadFile("にオブジェクトがないか、途中で終わっています", path);
    return object;
}
