/*
 * Turns a manifest into game files. Generate reads and parses the manifest, then hands the lines
 * out to worker threads; each worker has its own Maker, which dispatches on the line's kind and
 * collects its bytes into the MadeEntry slot for that line. After every worker has joined, one
 * Store walks the slots in manifest order: it makes folders, writes review pictures and loose
 * files, and gathers packed files, which Finish writes into the archive only when no line failed.
 * The first failing line stops storing and is reported as manifest:line:path: reason.
 */
#include "tools/sample-resources/generator.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <thread>

#include <sched.h>

#include "platform/glyph/glyph.h"
#include "tools/lfd-maker/lfd_writer.h"
#include "tools/lfd-maker/tga_writer.h"
#include "tools/sample-resources/art/art_contact.h"
#include "tools/sample-resources/art/art_lettering.h"
#include "tools/sample-resources/art/art_registry.h"
#include "tools/sample-resources/audio_makers.h"
#include "tools/sample-resources/data_makers.h"
#include "tools/sample-resources/effect_recipes.h"
#include "tools/sample-resources/image_encoders.h"
#include "tools/sample-resources/manifest_reader.h"
#include "tools/sample-resources/midi_writer.h"
#include "tools/sample-resources/pack_output.h"
#include "tools/sample-resources/placeholder_picture.h"
#include "tools/sample-resources/tune_composer.h"
#include "tools/xfile-maker/sample_models.h"

namespace samples {
namespace fs = std::filesystem;

namespace {

    // "A|B||D": one label per cell, in cell order; an empty one keeps the picture's name.
    std::vector<std::string> SplitCellLabels(const std::string& text)
    {
        std::vector<std::string> labels;
        if (text.empty())
            return labels;
        size_t start = 0;
        // "A|B||D" gives {"A", "B", "", "D"}; a trailing bar gives an empty last label, and an
        // empty text gives no labels.
        for (size_t bar = text.find('|'); bar != std::string::npos; bar = text.find('|', start)) {
            labels.push_back(text.substr(start, bar - start));
            start = bar + 1;
        }
        labels.push_back(text.substr(start));
        return labels;
    }

    bool iequal(const std::string& a, const std::string& b)
    {
        // The sizes are compared first; the unsigned char parameters keep tolower defined for
        // bytes above 127.
        return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](unsigned char x, unsigned char y) {
            return std::tolower(x) == std::tolower(y);
        });
    }

    std::vector<std::string> split_name(const std::string& name)
    {
        std::vector<std::string> parts;
        std::string part;
        for (char ch : name) {
            // Either separator splits the name, and empty segments are dropped: "a//b\\" gives
            // {"a", "b"}.
            if (ch == '\\' || ch == '/') {
                if (!part.empty())
                    parts.push_back(part);
                part.clear();
            } else {
                part += ch;
            }
        }
        if (!part.empty())
            parts.push_back(part);
        return parts;
    }

    std::string base_name(const std::string& game_name)
    {
        auto parts = split_name(game_name);
        // Only the last segment is searched for a dot: "stage1\\bg.png" gives "bg", "a.b.c" gives
        // "a.b", and a dot in a folder name is ignored.
        std::string last = parts.empty() ? game_name : parts.back();
        size_t dot = last.rfind('.');
        return dot == std::string::npos ? last : last.substr(0, dot);
    }

    std::string read_text(const fs::path& path, bool& ok)
    {
        std::ifstream in(path, std::ios::binary);
        // ok reports only whether the file opened.
        ok = static_cast<bool>(in);
        std::ostringstream text;
        // Streaming an empty rdbuf would set failbit on the string stream, so an empty file is
        // left as "" without doing so.
        if (ok && in.peek() != std::ifstream::traits_type::eof())
            text << in.rdbuf();
        return text.str();
    }

    // What one manifest line makes: files in the order the line makes them, a folder, or a review
    // picture. Lines are made in parallel; what they make is stored in manifest order afterwards,
    // so the archive and the report do not depend on which worker finished first.
    struct MadeFile {
        std::string game_name;
        std::vector<uint8_t> data;
        bool packed = false; // false: always loose (the game reads it with the C library)
        bool lzss = false;
    };

    struct MadeEntry {
        bool ok = false;
        std::string error;
        std::vector<MadeFile> files;
        std::string folder; // kind folder: the game name of the folder to make
        std::vector<uint8_t> contact_png; // --contact: the sheet's review picture
    };

    // Makes the bytes of manifest lines. One per worker: it keeps that worker's label face and
    // canvas, and touches nothing shared but the read-only options.
    class Maker {
    public:
        // Keeps a reference, so the options must outlive the Maker.
        explicit Maker(const GenerateOptions& options)
            : options_(options)
        {
        }

        void Make(const ManifestEntry& e, MadeEntry& made)
        {
            // made_ points at the entry only during this call; Store records files into it and
            // Entry's error goes straight into made.error.
            made_ = &made;
            made.ok = Entry(e, made.error);
            made_ = nullptr;
        }

    private:
        bool Entry(const ManifestEntry& e, std::string& error);
        bool Picture(const ManifestEntry& e, std::string& error);
        bool DrawnPicture(const ManifestEntry& e, const std::string& drawer, Size2 cells, Size2 cell,
            const samples::LabelFont& font, std::string& error);
        bool Font(const ManifestEntry& e, std::string& error);
        bool Sound(const ManifestEntry& e, std::string& error);
        bool Music(const ManifestEntry& e, std::string& error);
        bool Text(const ManifestEntry& e, std::string& error);
        bool MapParts(const ManifestEntry& e, std::string& error);
        bool XModel(const ManifestEntry& e, std::string& error);
        bool Store(const std::string& game_name, std::vector<uint8_t> data, bool packed, bool lzss, std::string& error);
        bool WriteLoose(const std::string& game_name, std::vector<uint8_t> data, std::string& error);
        const samples::LabelFont* Labels(std::string& error);

        const GenerateOptions& options_;
        MadeEntry* made_ = nullptr;
        std::unique_ptr<plat::glyph::Font> label_face_;
        std::unique_ptr<samples::LabelFont> labels_;
        Canvas canvas_;
    };

    // Puts what the lines made on disk and in the archive, one line after another.
    class Store {
    public:
        Store(const GenerateOptions& options, GenerateReport& report)
            : options_(options)
            , report_(report)
        {
        }

        bool Put(MadeEntry& made, const std::string& path, std::string& error);
        bool Finish(std::string& error);

    private:
        bool WriteLoose(const std::string& game_name, const std::vector<uint8_t>& data, std::string& error);

        const GenerateOptions& options_;
        GenerateReport& report_;
        std::vector<PackedFile> packed_;
    };

    const samples::LabelFont* Maker::Labels(std::string& error)
    {
        // The label face is opened on the first picture a worker makes and kept for its later
        // lines; if opening fails, labels_ stays null and the next call tries again.
        if (!labels_) {
            plat::glyph::FontRequest request;
            request.size = 12;
            label_face_ = plat::glyph::Font::open(request, &error);
            if (!label_face_)
                return nullptr;
            labels_ = std::make_unique<samples::LabelFont>(*label_face_);
        }
        return labels_.get();
    }

    bool Maker::WriteLoose(const std::string& game_name, std::vector<uint8_t> data, std::string& error)
    {
        // Records the file as unpacked; the disk write itself happens later in Store::Put.
        return Store(game_name, std::move(data), false, false, error);
    }

    bool Maker::Store(const std::string& game_name, std::vector<uint8_t> data, bool packed, bool lzss, std::string&)
    {
        // Only collects the bytes, so this never fails and leaves the error untouched.
        made_->files.push_back({ game_name, std::move(data), packed, lzss });
        return true;
    }

    bool Store::WriteLoose(const std::string& game_name, const std::vector<uint8_t>& data, std::string& error)
    {
        // OutputPath matches existing folders case-insensitively. A failure to create the folders
        // is ignored here and shows up when the flush fails.
        std::string path = OutputPath(options_.out_dir, game_name);
        std::error_code ec;
        fs::create_directories(fs::path(path).parent_path(), ec);
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(data.data()), static_cast<std::streamsize>(data.size()));
        if (!out.flush()) {
            error = "cannot write " + path;
            return false;
        }
        // The report lists the path relative to out_dir, with forward slashes.
        report_.written.push_back(fs::path(path).lexically_relative(options_.out_dir).generic_string());
        ++report_.loose_files;
        return true;
    }

    bool Store::Put(MadeEntry& made, const std::string& path, std::string& error)
    {
        // A folder line is made even though it holds no files.
        if (!made.folder.empty()) {
            std::error_code ec;
            fs::create_directories(OutputPath(options_.out_dir, made.folder), ec);
            if (ec) {
                error = "cannot make the folder " + made.folder;
                return false;
            }
        }
        if (!made.contact_png.empty()) {
            std::error_code ec;
            fs::create_directories(options_.contact_dir, ec);
            // The review picture is named from the line's path by ContactName.
            std::ofstream out(fs::path(options_.contact_dir) / art::ContactName(path), std::ios::binary);
            out.write(reinterpret_cast<const char*>(made.contact_png.data()),
                static_cast<std::streamsize>(made.contact_png.size()));
            if (!out.flush()) {
                error = "cannot write the review picture in " + options_.contact_dir;
                return false;
            }
        }
        for (MadeFile& file : made.files) {
            // A file is written loose when its line asks for it or when packing is off.
            if (!file.packed || !options_.pack) {
                if (!WriteLoose(file.game_name, file.data, error))
                    return false;
                continue;
            }
            // A loose copy left by an earlier run would be found before the archive entry.
            std::error_code ec;
            // Removal errors are ignored because usually there is no old copy.
            fs::remove(OutputPath(options_.out_dir, file.game_name), ec);
            // The bytes are moved into the archive list, which leaves the made file empty.
            packed_.push_back({ file.game_name, std::move(file.data), file.lzss });
            ++report_.packed_files;
        }
        return true;
    }

    bool Maker::Entry(const ManifestEntry& e, std::string& error)
    {
        // Kinds are matched exactly and case-sensitively.
        if (e.kind == "picture")
            return Picture(e, error);
        if (e.kind == "font")
            return Font(e, error);
        if (e.kind == "sound")
            return Sound(e, error);
        if (e.kind == "music")
            return Music(e, error);
        if (e.kind == "text")
            return Text(e, error);
        if (e.kind == "mapparts")
            return MapParts(e, error);
        if (e.kind == "xmodel")
            return XModel(e, error);
        if (e.kind == "folder") {
            made_->folder = e.path;
            return true;
        }
        error = "unknown kind " + e.kind;
        return false;
    }

    bool Maker::Picture(const ManifestEntry& e, std::string& error)
    {
        Size2 cells { 1, 1 };
        if (auto text = e.param("cells")) {
            auto parsed = ParseSize(*text);
            if (!parsed) {
                error = "cells must be COLSxROWS";
                return false;
            }
            cells = *parsed;
        }
        auto cell = e.param("cell") ? ParseSize(*e.param("cell")) : std::nullopt;
        auto size = e.param("size") ? ParseSize(*e.param("size")) : std::nullopt;
        // Exactly one of cell= and size= must be given, and whichever is given must parse:
        // "cell=abc" is an error even though size= is absent.
        if (cell.has_value() == size.has_value() || cell.has_value() != e.param("cell").has_value()
            || size.has_value() != e.param("size").has_value()) {
            error = "a picture needs cell=WxH or size=WxH";
            return false;
        }
        if (size) {
            // The game divides the picture by the grid; the picture is cut to whole cells.
            cell = Size2 { size->w / cells.w, size->h / cells.h };
            if (cell->w == 0 || cell->h == 0) {
                error = "the picture is smaller than its grid";
                return false;
            }
        }
        const samples::LabelFont* font = Labels(error);
        if (!font)
            return false;
        const std::string style = e.param("style").value_or("cells");
        // Stage pictures share their names across stages: their label names the stage folder too.
        std::string label = base_name(e.path);
        if (style != "cells") {
            auto parts = split_name(e.path);
            if (parts.size() >= 2)
                label = parts[parts.size() - 2] + " " + label;
        }
        // label= overrides both defaults.
        label = e.param("label").value_or(label);
        const Size2 one = *cell;
        const uint32_t w = cells.w * one.w, h = cells.h * one.h;
        const std::vector<std::string> cellTexts = SplitCellLabels(e.param("cells-text").value_or(""));
        // The worker's canvas is reused from line to line; each painter, and ToCanvas for drawn
        // art, sets its size and pixels.
        Canvas& canvas = canvas_;
        const bool labels = options_.labels;
        if (auto drawer = e.param("art")) {
            if (!DrawnPicture(e, *drawer, cells, one, *font, error))
                return false;
        } else if (style == "field")
            PaintField(canvas, *font, label, w, h, labels);
        else if (style == "backloop")
            PaintBackLoop(canvas, *font, label, w, h, labels);
        else if (style == "cells")
            PaintCells(canvas, *font, label, cells.w, cells.h, one.w, one.h, !e.has("nokey"), cellTexts, labels);
        else {
            error = "unknown picture style " + style;
            return false;
        }
        const bool bmp = e.has("bmp");
        // The bmp flag picks both the encoder and the extension that ReplaceExtension puts on the
        // path.
        std::vector<uint8_t> bytes = bmp ? EncodeBmp(canvas.width, canvas.height, canvas.pixels)
                                         : EncodePng(canvas.width, canvas.height, canvas.pixels);
        // Packed unless the line says loose; LZSS only on request.
        return Store(
            ReplaceExtension(e.path, bmp ? ".bmp" : ".png"), std::move(bytes), !e.has("loose"), e.has("lzss"), error);
    }

    // A picture drawn by the art drawer its line names (art=NAME); see art/art_registry.h.
    bool Maker::DrawnPicture(const ManifestEntry& e, const std::string& drawer, Size2 cells, Size2 cell,
        const samples::LabelFont& font, std::string& error)
    {
        const art::SheetDrawer draw = art::Drawers().Find(drawer);
        if (draw == nullptr) {
            error = "no art drawer is registered as " + drawer;
            return false;
        }
        art::ArtSheet sheet(cells.w, cells.h, cell.w, cell.h);
        draw(sheet, { e, SplitCellLabels(e.param("cells-text").value_or("")) });
        sheet.ToCanvas(canvas_);
        // Taken before the numbers are drawn, so the review picture shows only the art.
        if (!options_.contact_dir.empty())
            made_->contact_png = art::ContactSheetPng(canvas_, cells.w, cells.h, cell.w, cell.h);
        if (options_.labels) {
            // Over the art: each cell's bounds and number, to find a cell on screen.
            for (uint32_t i = 0; i < cells.w * cells.h; ++i) {
                // Cell i sits at column i % cells.w and row i / cells.w: with 4 columns, cell 5 is
                // at (1 * cell.w, 1 * cell.h).
                const int x = static_cast<int>(i % cells.w * cell.w), y = static_cast<int>(i / cells.w * cell.h);
                const int w = static_cast<int>(cell.w), h = static_cast<int>(cell.h);
                canvas_.Outline(x, y, w, h, 0xFF000000);
                char number[16];
                std::snprintf(number, sizeof number, "#%u", i);
                // The cell's rectangle follows the text, as in the Outline call.
                canvas_.Text(font, x + 2, y + 2, number, 0x000000, x, y, w, h);
            }
        }
        return true;
    }

    bool Maker::Font(const ManifestEntry& e, std::string& error)
    {
        auto size = e.param("size") ? ParseInt(*e.param("size")) : std::nullopt;
        // A missing, non-numeric or out-of-range size all give the same message.
        if (!size || *size < 4 || *size > 64) {
            error = "a font needs size=PIXELS (4-64)";
            return false;
        }
        lfd::MakeOptions options;
        options.size = static_cast<uint32_t>(*size);
        options.outline = e.has("outline");
        if (e.param("codes") == "ascii") {
            // Printable ASCII, 0x20 to 0x7E; without codes=, options.codes stays empty.
            for (uint16_t c = 0x20; c < 0x7F; ++c)
                options.codes.push_back(c);
        } else if (e.param("codes")) {
            error = "codes may only be ascii (default: every indexed character)";
            return false;
        }
        plat::glyph::FontRequest request;
        request.size = options.size;
        auto face = plat::glyph::Font::open(request, &error);
        if (!face)
            return false;
        lfd::FontSheetImage sheet;
        if (!lfd::BuildFontSheet(*face, options, sheet, error))
            return false;
        if (!Store(e.path, lfd::EncodeLfd(sheet), !e.has("loose"), false, error))
            return false;
        // The pages sit beside the LFD file under the names it holds.
        const std::string folder = e.path.substr(0, e.path.find_last_of("\\/") + 1);
        // The pages are packed unless pages= says otherwise; loose= governs only the LFD file.
        const bool pages_packed = e.param("pages").value_or("pack") == "pack";
        for (size_t i = 0; i < sheet.pages.size(); ++i) {
            std::vector<uint8_t> tga = lfd::EncodeTga(sheet.sheet_width, sheet.sheet_height, sheet.pages[i]);
            if (!Store(folder + sheet.sheet_names[i] + ".tga", std::move(tga), pages_packed, e.has("lzss"), error))
                return false;
        }
        return true;
    }

    bool Maker::Sound(const ManifestEntry& e, std::string& error)
    {
        // A missing recipe= looks up "", which no recipe has.
        const EffectRecipe* recipe = FindEffectRecipe(e.param("recipe").value_or(""));
        if (!recipe) {
            error = "a sound needs recipe=NAME, one of the effect recipes";
            return false;
        }
        return Store(e.path, EncodeWav(SynthesiseEffect(*recipe), kEffectRate), !e.has("loose"), false, error);
    }

    bool Maker::Music(const ManifestEntry& e, std::string& error)
    {
        const TuneStyle* style = FindTuneStyle(e.param("style").value_or(""));
        if (!style) {
            error = "music needs style=NAME, one of the tune styles";
            return false;
        }
        TuneOptions options;
        bool ok = true;
        // An absent field returns nullopt and leaves ok alone; a field that is present but bad
        // also clears ok, so all four are checked before a single error is reported.
        auto field = [&](const char* key, long lo, long hi) -> std::optional<long> {
            auto text = e.param(key);
            if (!text)
                return std::nullopt;
            auto v = ParseInt(*text);
            if (!v || *v < lo || *v > hi) {
                ok = false;
                return std::nullopt;
            }
            return v;
        };
        auto seed = field("seed", 1, 1000000), root = field("root", 36, 84), tempo = field("tempo", 30, 300),
             bars = field("bars", 1, 64);
        if (!ok) {
            error = "music fields: style=NAME, seed=1..1000000, root=36..84, tempo=30..300, bars=1..64";
            return false;
        }
        // With no seed= the seed is 0.
        options.seed = static_cast<uint32_t>(seed.value_or(0));
        if (root)
            options.root = static_cast<int>(*root);
        if (tempo)
            options.tempo = static_cast<uint32_t>(*tempo);
        if (bars)
            options.bars = static_cast<uint32_t>(*bars);
        const Score score = ComposeTune(*style, options);
        const std::string format = e.param("format").value_or("midi");
        if (format == "midi")
            return Store(ReplaceExtension(e.path, ".mid"), EncodeMidi(score), !e.has("loose"), e.has("lzss"), error);
        if (format == "ogg") {
            std::vector<uint8_t> ogg;
            if (!EncodeTuneOgg(score, ogg, error))
                return false;
            // Streamed sounds are read in place from the archive: never LZSS.
            return Store(ReplaceExtension(e.path, ".ogg"), std::move(ogg), !e.has("loose"), false, error);
        }
        error = "music format must be midi or ogg";
        return false;
    }

    bool Maker::Text(const ManifestEntry& e, std::string& error)
    {
        // The source is read relative to the manifest's folder, and {name} becomes the base name
        // of the output path.
        auto sjis = MakeText(options_.manifest, e, error);
        // The game reads its data files with the C library: they are never packed.
        return sjis && WriteLoose(e.path, std::vector<uint8_t>(sjis->begin(), sjis->end()), error);
    }

    bool Maker::MapParts(const ManifestEntry& e, std::string& error)
    {
        auto size = e.param("size") ? ParseSize(*e.param("size")) : std::nullopt;
        // Without spawn= the list is empty, which is valid; only size= is required.
        auto spawns = ParseSpawns(e.param("spawn").value_or(""));
        if (!size || !spawns) {
            error = "mapparts needs size=WxH and spawn=TYPE@X,Y,Z;... (at most 512)";
            return false;
        }
        // Map parts are always written loose.
        return WriteLoose(
            e.path, EncodeMapParts(static_cast<float>(size->w), static_cast<float>(size->h), *spawns), error);
    }

    bool Maker::XModel(const ManifestEntry& e, std::string& error)
    {
        const std::string form = e.param("form").value_or("text");
        auto model = xmaker::make_model(e.param("model").value_or(""));
        if (!model || (form != "text" && form != "binary")) {
            error = "xmodel needs model=cube|strip|ground and form=text|binary";
            return false;
        }
        return Store(e.path, xmaker::write_file(*model, form == "text" ? xmaker::Form::Text : xmaker::Form::Binary),
            !e.has("loose"), e.has("lzss"), error);
    }

    bool Store::Finish(std::string& error)
    {
        if (!options_.pack)
            return true;
        // Runs after every line has been put, so the archive holds all packed files in manifest
        // order.
        return WritePack(options_.out_dir + "/" + options_.pack_name, packed_, error);
    }

    // The CPUs this process may run on (a build pinned to two cores gets two workers).
    unsigned UsableCpus()
    {
        cpu_set_t set;
        CPU_ZERO(&set);
        // Counts only the CPUs in this process's affinity mask.
        if (sched_getaffinity(0, sizeof(set), &set) == 0 && CPU_COUNT(&set) > 0)
            return static_cast<unsigned>(CPU_COUNT(&set));
        // hardware_concurrency may return 0, hence the floor of 1.
        return std::max(1u, std::thread::hardware_concurrency());
    }

} // namespace

std::string ReplaceExtension(const std::string& name, const std::string& extension)
{
    size_t sep = name.find_last_of("\\/");
    size_t dot = name.rfind('.');
    // A dot that comes before the last separator belongs to a folder: "dir.v2\\file" gives
    // "dir.v2\\file.png", while "a.txt" gives "a.png".
    if (dot == std::string::npos || (sep != std::string::npos && dot < sep))
        return name + extension;
    return name.substr(0, dot) + extension;
}

std::string OutputPath(const std::string& root, const std::string& game_name)
{
    fs::path path = root;
    auto parts = split_name(game_name);
    for (size_t i = 0; i < parts.size(); ++i) {
        std::string part = parts[i];
        std::error_code ec;
        // A segment that does not exist as spelled is matched case-insensitively against the
        // folder's entries. Any segment but the last must match a folder; a segment with no match
        // keeps its own spelling. For example, "DATA\\Map.bin" with an existing "data" folder
        // gives root/data/Map.bin.
        if (!fs::exists(path / part, ec)) {
            // With ec, a missing folder yields no entries instead of throwing.
            for (const auto& entry : fs::directory_iterator(path, ec)) {
                std::string existing = entry.path().filename().string();
                if (iequal(existing, part) && (i + 1 == parts.size() || entry.is_directory(ec))) {
                    part = existing;
                    break;
                }
            }
        }
        path /= part;
    }
    return path.string();
}

std::optional<std::string> MakeText(const std::string& manifest, const ManifestEntry& e, std::string& error)
{
    auto src = e.param("src");
    if (!src) {
        error = "text needs src=FILE (UTF-8, relative to the manifest)";
        return std::nullopt;
    }
    bool ok = false;
    // src= is relative to the manifest's folder, not to the working directory.
    std::string utf8 = read_text(fs::path(manifest).parent_path() / *src, ok);
    if (!ok) {
        error = "cannot read " + *src;
        return std::nullopt;
    }
    if (auto part = e.param("part")) {
        auto text = TextPart(utf8, *part);
        if (!text) {
            error = *src + " has no part \"=== " + *part + "\"";
            return std::nullopt;
        }
        utf8 = std::move(*text);
    }
    // The name put in for {name} is the output file's base name.
    auto sjis = RenderTextTemplate(utf8, base_name(e.path));
    if (!sjis)
        error = *src + " holds characters that Shift-JIS cannot hold";
    return sjis;
}

bool Generate(const GenerateOptions& options, std::string& error, GenerateReport* report)
{
    GenerateReport local;
    // Results go to a local report when the caller passes none.
    GenerateReport& out = report ? *report : local;
    bool ok = false;
    std::string text = read_text(options.manifest, ok);
    if (!ok) {
        error = "cannot read the manifest " + options.manifest;
        return false;
    }
    std::vector<ManifestEntry> entries;
    if (!ParseManifest(text, entries, error))
        return false;
    std::error_code ec;
    fs::create_directories(options.out_dir, ec);
    if (ec) {
        error = "cannot make " + options.out_dir;
        return false;
    }
    // Every line is made on its own (pictures, tunes and fonts are independent), so the lines are
    // shared out to workers; storing stays in manifest order.
    std::vector<MadeEntry> made(entries.size());
    std::atomic<size_t> next { 0 };
    auto work = [&] {
        Maker maker(options);
        // next++ is atomic, so every line is made exactly once, by whichever worker takes its
        // index.
        for (size_t i = next++; i < entries.size(); i = next++)
            maker.Make(entries[i], made[i]);
    };
    const unsigned workers = std::clamp<unsigned>(
        options.jobs ? options.jobs : UsableCpus(), 1, static_cast<unsigned>(std::max<size_t>(1, entries.size())));
    std::vector<std::thread> threads;
    for (unsigned i = 1; i < workers; ++i)
        threads.emplace_back(work);
    // The calling thread is one of the workers, so only workers - 1 threads are started.
    work();
    for (std::thread& t : threads)
        t.join();

    bool done = true;
    Store store(options, out);
    // Storing stops at the first failure, even though every line has already been made.
    for (size_t i = 0; i < entries.size() && done; ++i) {
        const ManifestEntry& e = entries[i];
        // why starts as the Maker's error, and Put overwrites it if storing fails.
        std::string why = made[i].error;
        if (!made[i].ok || !store.Put(made[i], e.path, why)) {
            error = options.manifest + ":" + std::to_string(e.line) + ": " + e.path + ": " + why;
            done = false;
        }
        // Frees each line's bytes as soon as they are stored.
        made[i] = {};
    }
    // When a line failed, Finish is skipped and no archive is written.
    done = done && store.Finish(error);
    art::ReleaseFontCaches();
    return done;
}

} // namespace samples
