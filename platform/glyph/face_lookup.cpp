/*
 * Chooses the font file for a Japanese face by asking fontconfig for the installed scalable faces
 * that support the ja language. find_japanese_face converts the requested Shift-JIS family name to
 * UTF-8, then tries up to three queries in order: that name, IPAGothic, and no family at all. It
 * returns the first face of the first query that finds any. Each query runs through
 * list_japanese_faces, which keeps every fontconfig object in a unique_ptr with a matching
 * deleter, so early returns still free them.
 */
#include "platform/glyph/glyph.h"
#include "platform/glyph/sjis_code.h"

#include <algorithm>
#include <fontconfig/fontconfig.h>
#include <memory>
#include <mutex>

namespace plat::glyph {

namespace {

    // Deleters for the fontconfig objects held in unique_ptr below, so every early return still
    // destroys what was created.
    struct PatternFree {
        void operator()(FcPattern* p) const { FcPatternDestroy(p); }
    };
    struct ObjectSetFree {
        void operator()(FcObjectSet* s) const { FcObjectSetDestroy(s); }
    };
    struct FontSetFree {
        void operator()(FcFontSet* s) const { FcFontSetDestroy(s); }
    };

    const FcChar8* fc_text(const char* s) { return reinterpret_cast<const FcChar8*>(s); }

    // fontconfig is started on the first lookup and shut down with the program, so its
    // configuration is freed before leak checks run.
    struct Fontconfig {
        bool ready = false;
        Fontconfig() { ready = FcInit() == FcTrue; }
        ~Fontconfig()
        {
            if (ready)
                FcFini();
        }
    };

    bool fontconfig_ready()
    {
        // A function-local static is built once, on the first call, even when threads race; a
        // failed FcInit is kept, so every later lookup fails too.
        static Fontconfig instance;
        return instance.ready;
    }

    // Every installed scalable face that covers Japanese, optionally of one family, sorted by
    // file path and face index so that the same machine always gives the same answer.
    std::vector<FaceFile> list_japanese_faces(const std::string& family_utf8)
    {
        std::vector<FaceFile> faces;
        std::unique_ptr<FcPattern, PatternFree> pattern(FcPatternCreate());
        if (!pattern)
            return faces;
        FcLangSet* langs = FcLangSetCreate();
        FcLangSetAdd(langs, fc_text("ja"));
        FcPatternAddLangSet(pattern.get(), FC_LANG, langs);
        FcLangSetDestroy(langs);
        FcPatternAddBool(pattern.get(), FC_SCALABLE, FcTrue);
        // An empty family adds no FC_FAMILY element, so the list is not narrowed by name.
        if (!family_utf8.empty())
            FcPatternAddString(pattern.get(), FC_FAMILY, fc_text(family_utf8.c_str()));
        std::unique_ptr<FcObjectSet, ObjectSetFree> objects(
            FcObjectSetBuild(FC_FAMILY, FC_FILE, FC_INDEX, FC_STYLE, static_cast<char*>(nullptr)));
        std::unique_ptr<FcFontSet, FontSetFree> set(FcFontList(nullptr, pattern.get(), objects.get()));
        if (!set)
            return faces;
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            FcChar8* family = nullptr;
            int index = 0;
            // A face with no file path is skipped; a missing family becomes an empty string and a
            // missing index stays 0.
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch)
                continue;
            FcPatternGetString(set->fonts[i], FC_FAMILY, 0, &family);
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
            faces.push_back(
                { family ? reinterpret_cast<const char*>(family) : "", reinterpret_cast<const char*>(file), index });
        }
        // Orders by path, then by face index: entries (b.ttc, 1), (a.ttf, 0), (b.ttc, 0) come out
        // as a.ttf 0, b.ttc 0, b.ttc 1, and front() takes the first.
        std::sort(faces.begin(), faces.end(), [](const FaceFile& a, const FaceFile& b) {
            return a.path != b.path ? a.path < b.path : a.index < b.index;
        });
        return faces;
    }

} // namespace

std::optional<FaceFile> find_japanese_face(std::string_view family_cp932, std::string* error)
{
    if (!fontconfig_ready()) {
        if (error)
            *error = "fontconfig could not be initialised";
        return std::nullopt;
    }
    std::vector<std::string> families;
    // A name that converts to nothing, as an empty one does, adds no entry, so the search starts
    // at IPAGothic.
    if (std::string requested = cp932_to_utf8(family_cp932); !requested.empty())
        families.push_back(requested);
    families.emplace_back("IPAGothic");
    // The empty name lists every Japanese face, so this last pass comes back empty only when no
    // Japanese face is listed at all.
    families.emplace_back(); // any family
    for (const std::string& family : families) {
        auto faces = list_japanese_faces(family);
        if (!faces.empty())
            return faces.front();
    }
    if (error)
        *error = "no Japanese font is installed (install the package fonts-ipafont-gothic)";
    return std::nullopt;
}

} // namespace plat::glyph
