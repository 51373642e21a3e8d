/*
 * Tests the .x reader end to end: the 16-byte header check, template registration from text and
 * binary blocks, the text lexer and parser, layout of locked data, reference resolution and its
 * limits, and the binary form. Text cases go through read_text with the standard templates. Binary
 * cases are built with Bin, which writes little-endian tokens after a header. kTriangle is the
 * shared sample: the binary test rebuilds the same tree and compares the two tree by tree.
 */
#include "platform/os/le_bytes.h"
#include "platform/xfile/file.h"
#include "platform/xfile/lexer.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace plat::xfile;

namespace {

// A view into the string's own bytes, valid only while that string lives.
std::span<const uint8_t> bytes_of(const std::string& s)
{
    return { reinterpret_cast<const uint8_t*>(s.data()), s.size() };
}

// Every text case reads against Templates::standard(), so it sees the standard and the skinning
// templates.
std::unique_ptr<File> read_text(const std::string& text, std::string& error)
{
    return File::read(bytes_of(text), Templates::standard(), error);
}

// Builds binary-form files token by token.
struct Bin {
    // Header first, then tokens in the order the builder calls are chained.
    std::vector<uint8_t> out;
    // Copies exactly 16 bytes of the header; a shorter literal would be read past its end.
    explicit Bin(const char* header = "xof 0303bin 0032") { out.assign(header, header + 16); }
    Bin& w16(uint16_t v)
    {
        out.push_back(static_cast<uint8_t>(v));
        out.push_back(static_cast<uint8_t>(v >> 8));
        return *this;
    }
    // Low half first, so each value is stored little-endian.
    Bin& w32(uint32_t v) { return w16(static_cast<uint16_t>(v)).w16(static_cast<uint16_t>(v >> 16)); }
    Bin& name(const std::string& s)
    {
        // Token 1 with a 32-bit length, then the raw bytes with no terminator.
        w16(1).w32(static_cast<uint32_t>(s.size()));
        out.insert(out.end(), s.begin(), s.end());
        return *this;
    }
    Bin& str(const std::string& s)
    {
        // Token 2 with a length and the bytes, then a closing token 20 after the text.
        w16(2).w32(static_cast<uint32_t>(s.size()));
        out.insert(out.end(), s.begin(), s.end());
        return w16(20);
    }
    Bin& ints(std::initializer_list<uint32_t> v)
    {
        // Token 6 with a 32-bit count, then that many 32-bit integers.
        w16(6).w32(static_cast<uint32_t>(v.size()));
        for (uint32_t x : v)
            w32(x);
        return *this;
    }
    Bin& floats(std::initializer_list<float> v)
    {
        // Token 7 with 4-byte floats, for a 0032 header.
        w16(7).w32(static_cast<uint32_t>(v.size()));
        for (float x : v)
            w32(std::bit_cast<uint32_t>(x));
        return *this;
    }
    Bin& doubles(std::initializer_list<double> v)
    {
        // Same token 7, but with 8-byte values for a 0064 header. The count is values, not bytes.
        w16(7).w32(static_cast<uint32_t>(v.size()));
        for (double x : v) {
            uint64_t b = std::bit_cast<uint64_t>(x);
            w32(static_cast<uint32_t>(b)).w32(static_cast<uint32_t>(b >> 32));
        }
        return *this;
    }
    // Open and close braces are the bare tokens 10 and 11.
    Bin& open() { return w16(10); }
    Bin& close() { return w16(11); }
};

// memcpy reads floats at unaligned offsets in locked data without an aliasing problem.
float f32_at(std::span<const uint8_t> d, size_t offset)
{
    float v = 0;
    std::memcpy(&v, d.data() + offset, 4);
    return v;
}

// Mixes both separators (';' and ','), both comment styles, a child object, a reference by name to
// a material declared later, and a string with two backslashes.
const std::string kTriangle = R"(xof 0303txt 0032
// one triangle with a material list
Mesh Tri {
  3;
  0.0; 0.0; 0.0;,
  1.0; 0.0; 0.0;,
  0.0, 1.0, 0.0;;
  1;
  3; 0, 1, 2;;
  MeshMaterialList { 1; 1; 0;; { Red } }
}
# a top-level material referenced above
Material Red { 1.0; 0.0; 0.0; 1.0;; 5.0; 0.1; 0.2; 0.3;; 0.0; 0.0; 0.0;; TextureFilename { "maps\\red.png"; } }
)";

} // namespace

// Each refused header must also give an error that contains its reason word. The last case shows
// that a header shorter than 16 bytes is refused.
TEST(XFileHeader, AcceptsTheFourPlainFormsAndRefusesTheRest)
{
    struct Case {
        const char* header;
        bool ok;
        const char* why;
    } cases[] = {
        { "xof 0302txt 0032", true, "" },
        { "xof 0303txt 0064", true, "" },
        { "xof 0303bin 0032", true, "" },
        { "xof 0302bin 0064", true, "" },
        { "xof 0303tzip0032", false, "compressed" },
        { "xof 0303bzip0032", false, "compressed" },
        { "xof 0304txt 0032", false, "version" },
        { "xof 0303txt 0016", false, "float size" },
        { "xof 0303raw 0032", false, "format" },
        { "XOF 0303txt 0032", false, "signature" },
        { "xof 0303", false, "too short" },
    };
    for (const Case& c : cases) {
        std::string error;
        auto header = read_header(bytes_of(c.header), error);
        EXPECT_EQ(header.has_value(), c.ok) << c.header;
        if (!c.ok) {
            EXPECT_NE(error.find(c.why), std::string::npos) << c.header << ": " << error;
        }
    }
}

TEST(XFileTemplates, StandardSetHoldsTheLoaderIdentifiers)
{
    // The loader's identifier constants must agree with the registered text, and lookups by name
    // and by identifier must reach the same sets.
    const Templates& t = Templates::standard();
    EXPECT_EQ(t.find("Frame")->id, ids::frame);
    EXPECT_EQ(t.find("Mesh")->id, ids::mesh);
    EXPECT_EQ(t.find("AnimationSet")->id, ids::animation_set);
    EXPECT_EQ(t.find("Animation")->id, ids::animation);
    EXPECT_EQ(t.find("FrameTransformMatrix")->id, ids::frame_transform_matrix);
    EXPECT_EQ(t.find("AnimationKey")->id, ids::animation_key);
    EXPECT_EQ(t.find("SkinWeights")->id, ids::skin_weights);
    EXPECT_EQ(t.find(ids::skin_mesh_header)->name, "XSkinMeshHeader");
    EXPECT_EQ(t.find("MeshMaterialList")->openness, Openness::Restricted);
    EXPECT_EQ(t.find("Mesh")->openness, Openness::Open);
    EXPECT_EQ(t.find("Vector")->openness, Openness::Closed);
}

TEST(XFileTemplates, ReRegisteringTheSameSetChangesNothingButAClashRefusesTheBlock)
{
    Templates t;
    std::string error;
    ASSERT_TRUE(t.register_block(Templates::standard_text(), error)) << error;
    // The standard block alone lacks the skinning templates. After the skinning block is added,
    // the count equals that of standard().
    EXPECT_FALSE(t.find("SkinWeights"));
    ASSERT_TRUE(t.register_block(Templates::skinning_text(), error)) << error;
    EXPECT_EQ(t.size(), Templates::standard().size());
    // Registering identical templates a second time succeeds and adds nothing.
    EXPECT_TRUE(t.register_block(Templates::standard_text(), error)) << error;
    const size_t before = t.size();
    // Extra is new, but Mesh comes with a different identifier. The whole block is refused, so
    // Extra is not kept either, and the error names Mesh.
    const std::string clash = "xof 0303txt 0032 template Extra { <11111111-2222-3333-4444-555555555555> DWORD a; }\n"
                              "template Mesh { <00000000-0000-0000-0000-000000000001> DWORD n; }";
    EXPECT_FALSE(t.register_block(bytes_of(clash), error));
    EXPECT_NE(error.find("Mesh"), std::string::npos) << error;
    EXPECT_EQ(t.size(), before) << "a refused block adds nothing";
}

TEST(XFileTemplates, DeclaredTemplatesWithSeveralAndMemberDimensions)
{
    // cells has dimensions h then w, both read from earlier WORD members: 2 × 3 gives 6 bytes.
    const std::string text = R"(xof 0303txt 0032
template Grid { <01234567-89AB-CDEF-0123-456789ABCDEF>
  WORD w; WORD h; array UCHAR cells[h][w]; array WORD pair[2]; STRING label; DOUBLE d; }
Grid g { 3; 2; 1,2,3,4,5,6; 7; 8; "hi"; 2.5; }
)";
    std::string error;
    auto file = read_text(text, error);
    ASSERT_TRUE(file) << error;
    auto d = file->top(0);
    auto data = d.lock();
    // The members are packed with no padding: w 2, h 2, cells 6 at offset 4, pair 4, the label
    // pointer, then the double. data[4] is the first cell and data[9] the last (4 + 5).
    ASSERT_EQ(data.size(), 2u + 2 + 6 + 4 + sizeof(void*) + 8);
    EXPECT_EQ(data[4], 1);
    EXPECT_EQ(data[9], 6);
    auto cells = d.object()->member("cells");
    ASSERT_TRUE(cells);
    EXPECT_EQ(cells->count, 6u);
    EXPECT_EQ(cells->offset, 4u);
    LockReader r(data);
    const char* label = nullptr;
    // 14 = 2 + 2 + 6 + 4 bytes, which puts the reader at the label pointer; the double follows
    // that pointer.
    ASSERT_TRUE(r.skip(14));
    ASSERT_TRUE(r.string(label));
    EXPECT_STREQ(label, "hi");
    double dv = 0;
    std::memcpy(&dv, data.data() + 14 + sizeof(void*), 8);
    EXPECT_EQ(dv, 2.5);
}

TEST(XFileText, MeshLocksAsTheLoaderReadsItAndResolvesReferences)
{
    std::string error;
    auto file = read_text(kTriangle, error);
    ASSERT_TRUE(file) << error;
    ASSERT_EQ(file->size(), 2u);
    Data mesh = file->top(0);
    EXPECT_EQ(mesh.type_id(), ids::mesh);
    EXPECT_EQ(mesh.name(), "Tri");
    auto data = mesh.lock();
    // 4 for nVertices, 36 for three vectors of three 4-byte floats, 4 for nFaces, and 16 for one
    // face (its count plus three indices).
    ASSERT_EQ(data.size(), 4u + 36 + 4 + 16);
    EXPECT_EQ(plat::le::get_u32(data, 0), 3u);
    // Offset 16 is x of the second vertex (4 + 12). Offset 32 is y of the third (4 + 24 + 4).
    EXPECT_EQ(f32_at(data, 4 + 12), 1.0f);
    EXPECT_EQ(f32_at(data, 4 + 28), 1.0f);
    EXPECT_EQ(plat::le::get_u32(data, 40), 1u);
    // The face's index count sits at 44, its indices at 48, 52 and 56, so offset 52 holds index 1.
    EXPECT_EQ(plat::le::get_u32(data, 44), 3u);
    EXPECT_EQ(plat::le::get_u32(data, 52), 1u);
    ASSERT_EQ(mesh.child_count(), 1u);
    Data list = mesh.child(0);
    ASSERT_EQ(list.child_count(), 1u);
    Data red = list.child(0);
    ASSERT_TRUE(red);
    EXPECT_TRUE(red.is_reference());
    EXPECT_EQ(red.name(), "Red");
    // The reference resolves to the same object as the top-level Red, even though Red is declared
    // after the mesh.
    EXPECT_EQ(red.object(), file->top(1).object());
    // The face colour takes 16 bytes, so power sits at 16.
    EXPECT_EQ(f32_at(red.lock(), 16), 5.0f);
    Data texture = red.child(0);
    const char* name = nullptr;
    LockReader r(texture.lock());
    ASSERT_TRUE(r.string(name));
    // The C++ literal holds two backslashes, as the file does: no escape is undone.
    EXPECT_STREQ(name, "maps\\\\red.png") << "strings are taken as written";
    EXPECT_TRUE(file->warnings().empty());
}

TEST(XFileText, NumberSpellings)
{
    std::string error;
    auto file
        = read_text("xof 0303txt 0032 Matrix4x4 m { 1, -2, +3, .5, -.5, 1., 1e2, -2.5E-1, 0x, 1,2,3,4,5,6,7 }", error);
    ASSERT_FALSE(file) << "0x is no number";
    // Sixteen numbers fill the 16 floats of Matrix4x4. The first eight cover signs, leading and
    // trailing dots, and exponents in either case.
    file = read_text("xof 0303txt 0032 Matrix4x4 m { 1, -2, +3, .5, -.5, 1., 1e2, -2.5E-1, 9,1,2,3,4,5,6,7; }", error);
    ASSERT_TRUE(file) << error;
    const float expected[8] = { 1, -2, 3, 0.5f, -0.5f, 1, 100, -0.25f };
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(f32_at(file->top(0).lock(), 4 * i), expected[i]) << i;
}

TEST(XFileText, UnresolvedReferenceIsNotFetchableAndWarns)
{
    const std::string text = "xof 0303txt 0032 Frame A { { Nowhere } Frame B { } }";
    std::string error;
    auto file = read_text(text, error);
    ASSERT_TRUE(file) << error;
    Data a = file->top(0);
    ASSERT_EQ(a.child_count(), 2u);
    // The unresolved reference still counts as a child but yields an empty Data; the later sibling
    // is unaffected.
    EXPECT_FALSE(a.child(0));
    EXPECT_TRUE(a.child(1));
    ASSERT_EQ(file->warnings().size(), 1u);
    EXPECT_NE(file->warnings()[0].find("Nowhere"), std::string::npos);
}

TEST(XFileText, ReferenceCycleEndsAtTheDepthLimit)
{
    // A and B name each other, so following child(0) would never end without a limit.
    const std::string text = "xof 0303txt 0032 Frame A { { B } } Frame B { { A } }";
    std::string error;
    auto file = read_text(text, error);
    ASSERT_TRUE(file) << error;
    Data d = file->top(0);
    uint32_t steps = 0;
    while (d.child_count() > 0 && d.child(0)) {
        d = d.child(0);
        ++steps;
    }
    EXPECT_EQ(d.depth(), kMaxDepth);
    // The top object is at depth 1, so reaching kMaxDepth takes kMaxDepth - 1 steps.
    EXPECT_EQ(steps, kMaxDepth - 1);
}

TEST(XFileText, FanningReferencesStopAtTheFetchLimit)
{
    // Each level names the next twice: a full walk would meet the last one 2^40 times.
    std::string text = "xof 0303txt 0032 ";
    for (int i = 0; i < 40; ++i)
        text += "Frame F" + std::to_string(i) + " { { F" + std::to_string(i + 1) + " } { F" + std::to_string(i + 1)
            + " } }";
    text += "Frame F40 { }";
    std::string error;
    auto file = read_text(text, error);
    ASSERT_TRUE(file) << error;
    uint64_t visits = 0;
    std::function<void(Data)> walk = [&](Data d) {
        ++visits;
        for (size_t i = 0; i < d.child_count(); ++i)
            if (Data c = d.child(i))
                walk(c);
    };
    walk(file->top(0));
    // The top visit plus one per allowed fetch. After the limit every child(i) is empty, and a
    // single warning mentioning "at most" is kept.
    EXPECT_EQ(visits, kMaxReferenceFetches + 1);
    ASSERT_EQ(file->warnings().size(), 1u);
    EXPECT_NE(file->warnings()[0].find("at most"), std::string::npos);
}

TEST(XFileText, BrokenFilesAreRefusedWithAReason)
{
    struct Case {
        std::string text;
        const char* why;
    } cases[] = {
        { kTriangle.substr(0, 120), "Mesh Tri" },
        { "xof 0303txt 0032 Mesh { 3; 0;0;0;, 1;0;0;, 0;1;0;; 1; 3; 0, 1 }", "expected a number" },
        { "xof 0303txt 0032 Widget w { 1; }", "unknown template Widget" },
        { "xof 0303txt 0032 template Vector { <00000000-0000-0000-0000-000000000009> FLOAT x; }", "already known" },
        { "xof 0303txt 0032 Mesh { 4000000000; }", "more than the file holds" },
        { "xof 0303txt 0032 Mesh { 2; 0;0;0;, 1;0;0;; 4294967295; }", "more than the file holds" },
        { "xof 0303txt 0032 Vector v { 1; 2; 3; Frame f { } }", "takes no child" },
        { "xof 0303txt 0032 MeshMaterialList { 1; 0; Frame f { } }", "does not take" },
        { "xof 0303txt 0032 template T { <00000000-0000-0000-0000-0000000000AA> array DWORD a[n]; }", "no earlier" },
        { "xof 0303txt 0032 template T { <00000000-0000-0000-0000-0000000000AB> T inner; }", "unknown template T" },
        { "xof 0303txt 0032 Frame { \"open", "not closed" },
        { "xof 0303txt 0032 Frame f { <12345678-zz> }", "malformed identifier" },
        { "xof 0303txt 0032 Frame f { {} }", "empty reference" },
        { "xof 0303txt 0032 InlineData d { }", "binary data objects" },
        { "xof 0303txt 0032 Frame f { @ }", "unexpected character" },
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(read_text(c.text, error)) << c.text;
        EXPECT_NE(error.find(c.why), std::string::npos) << c.text << "\n  gave: " << error;
    }
}

TEST(XFileText, OversizedFilesAndNamesAreRefused)
{
    std::string error;
    std::string big = "xof 0303txt 0032";
    // One byte over kMaxFileBytes is refused. A name of exactly kMaxNameBytes bytes is accepted
    // below, and one byte more is refused.
    big.resize(kMaxFileBytes + 1, ' ');
    EXPECT_FALSE(read_text(big, error));
    EXPECT_NE(error.find("64 MiB"), std::string::npos) << error;
    EXPECT_FALSE(read_text("xof 0303txt 0032 Frame " + std::string(kMaxNameBytes + 1, 'n') + " { }", error));
    EXPECT_NE(error.find("64 KiB"), std::string::npos) << error;
    EXPECT_TRUE(read_text("xof 0303txt 0032 Frame " + std::string(kMaxNameBytes, 'n') + " { }", error)) << error;
}

TEST(XFileTemplates, StackedTemplatesAreCheckedInOnePassAndTooDeepOnesRefused)
{
    // Each template holds four of the one before: checking depth must not walk 4^n members.
    auto stack = [](int levels) {
        std::string text = "xof 0303txt 0032 template T0 { <00000000-0000-0000-0000-000000000000> DWORD v; }\n";
        for (int i = 1; i < levels; ++i) {
            char id[40];
            std::snprintf(id, sizeof id, "<00000000-0000-0000-0000-%012d>", i);
            const std::string below = "T" + std::to_string(i - 1);
            text += "template T" + std::to_string(i) + " { " + id + " " + below + " a; " + below + " b; " + below
                + " c; " + below + " d; }\n";
        }
        return text;
    };
    Templates t;
    std::string error;
    EXPECT_TRUE(t.register_block(bytes_of(stack(64)), error)) << error;
    // Sixty-four levels are the most allowed: T63 has nesting 64, and a 65th level refuses the
    // whole block.
    EXPECT_EQ(t.find("T63")->nesting, 64u);
    Templates u;
    EXPECT_FALSE(u.register_block(bytes_of(stack(65)), error));
    EXPECT_NE(error.find("deeper than 64"), std::string::npos) << error;
}

TEST(XFileText, NestingDeeperThanTheLimitIsRefused)
{
    std::string deep = "xof 0303txt 0032 ";
    // kMaxDepth nested Frames read. One more level is refused with "64 levels".
    for (uint32_t i = 0; i < kMaxDepth; ++i)
        deep += "Frame {";
    std::string ok = deep + std::string(kMaxDepth, '}');
    std::string error;
    EXPECT_TRUE(read_text(ok, error)) << error;
    std::string too_deep = deep + "Frame {" + std::string(kMaxDepth + 1, '}');
    EXPECT_FALSE(read_text(too_deep, error));
    EXPECT_NE(error.find("64 levels"), std::string::npos) << error;
}

TEST(XFileBinary, SameTreeAsTextWithListsSpanningMembersAndWideFloats)
{
    // The triangle file's mesh in binary: one integer list runs from nFaces into the face
    // indices, and the floats are 8-byte values.
    Bin b("xof 0303bin 0064");
    b.name("Mesh").name("Tri").open();
    // One integer list runs from nFaces through the face's count and its three indices, across
    // member boundaries.
    b.ints({ 3 }).doubles({ 0, 0, 0, 1, 0, 0, 0, 1, 0 }).ints({ 1, 3, 0, 1, 2 });
    b.name("MeshMaterialList").open().ints({ 1, 1, 0 }).open().name("Red").close().close();
    b.close();
    // 0.1f widened to double and narrowed back is the same float as text "0.1" narrowed, so the
    // bytes match.
    b.name("Material").name("Red").open().doubles({ 1, 0, 0, 1, 5, 0.1f, 0.2f, 0.3f, 0, 0, 0 });
    b.name("TextureFilename").open().str("maps\\\\red.png").close().close();
    std::string error;
    auto bin = File::read(b.out, Templates::standard(), error);
    ASSERT_TRUE(bin) << error;
    auto text = read_text(kTriangle, error);
    ASSERT_TRUE(text) << error;
    ASSERT_EQ(bin->size(), text->size());
    // Compare the trees: names, types, locked bytes (strings by their text), children.
    std::function<void(Data, Data)> same = [&](Data x, Data y) {
        ASSERT_EQ(bool(x), bool(y));
        if (!x)
            return;
        EXPECT_EQ(x.type_id(), y.type_id());
        EXPECT_EQ(x.name(), y.name());
        EXPECT_EQ(x.is_reference(), y.is_reference());
        // Locked strings are pointers that differ between files, so TextureFilename is compared by
        // its text.
        if (x.type_id() == ids::texture_filename) {
            LockReader rx(x.lock()), ry(y.lock());
            const char *sx = nullptr, *sy = nullptr;
            ASSERT_TRUE(rx.string(sx) && ry.string(sy));
            EXPECT_STREQ(sx, sy);
        } else {
            EXPECT_TRUE(std::equal(x.lock().begin(), x.lock().end(), y.lock().begin(), y.lock().end())) << x.name();
        }
        ASSERT_EQ(x.child_count(), y.child_count());
        for (size_t i = 0; i < x.child_count(); ++i)
            same(x.child(i), y.child(i));
    };
    for (size_t i = 0; i < bin->size(); ++i)
        same(bin->top(i), text->top(i));
}

TEST(XFileBinary, TruncatedAndMalformedTokensAreRefused)
{
    Bin good;
    good.name("Frame").name("F").open().close();
    // Every cut from the header plus one byte up to one byte short of the whole file must fail
    // with a message.
    for (size_t cut = 17; cut < good.out.size(); ++cut) {
        std::vector<uint8_t> part(good.out.begin(), good.out.begin() + static_cast<long>(cut));
        std::string error;
        EXPECT_FALSE(File::read(part, Templates::standard(), error)) << cut;
        EXPECT_FALSE(error.empty());
    }
    Bin huge;
    // An integer list claims 0x40000000 values with none following, which must be refused as
    // running past the end.
    huge.name("Mesh").open().w16(6).w32(0x40000000);
    std::string error;
    EXPECT_FALSE(File::read(huge.out, Templates::standard(), error));
    EXPECT_NE(error.find("past the end"), std::string::npos) << error;
    Bin unknown;
    unknown.w16(99);
    EXPECT_FALSE(File::read(unknown.out, Templates::standard(), error));
    EXPECT_NE(error.find("unknown binary token 99"), std::string::npos) << error;
}

TEST(XFileBinary, TemplateBlockInBinaryRegisters)
{
    Bin b;
    // A template named Pair with identifier data1 0xAABBCCDD, followed by the eight remaining
    // identifier bytes.
    b.w16(31).name("Pair").open().w16(5).w32(0xAABBCCDD).w16(0x1122).w16(0x3344);
    for (int i = 0; i < 8; ++i)
        b.out.push_back(static_cast<uint8_t>(i));
    // Per the checks below, the second member is an array with the fixed dimension 2, and the
    // block leaves the template Open.
    b.w16(41).name("a").w16(20).w16(52).w16(40).name("b").w16(14).w16(3).w32(2).w16(15).w16(20);
    b.w16(14).w16(18).w16(18).w16(18).w16(15).close();
    // Starts from a copy of the standard set, so the new template registers beside the standard
    // ones.
    Templates t = Templates::standard();
    std::string error;
    ASSERT_TRUE(t.register_block(b.out, error)) << error;
    const Template* pair = t.find("Pair");
    ASSERT_TRUE(pair);
    EXPECT_EQ(pair->id.data1, 0xAABBCCDDu);
    ASSERT_EQ(pair->members.size(), 2u);
    EXPECT_TRUE(pair->members[1].array);
    EXPECT_EQ(pair->members[1].dimensions[0].fixed, 2u);
    EXPECT_EQ(pair->openness, Openness::Open);
}
