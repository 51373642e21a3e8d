/*
 * Tests the generated-shader module against the test device. It covers flag words and their
 * normalised configurations, every valid combination compiled from source text, refused
 * compilations and their log lines, list membership and reference counts, null handling,
 * forwarding order through a recording effect, and loading effect files. Each test ends by
 * releasing every listed shader, so no shader carries into the next test's count.
 */
#include "engine/model3d/zoro_shader.h"

#include "engine/model3d/model3d_test_support.h"
#include "engine/model3d/shader_source.h"
#include "engine/render2d/texture.h"
#include "engine/render2d/texture_api.h"

#include <cstdlib>
#include <string>
#include <vector>

namespace fx = plat::fx;
namespace gfx = plat::gfx;

namespace {

// Records what reaches an effect, for the calls whose effect a generated shader cannot show.
class RecordingEffect : public fx::Effect {
public:
    // Every call appends one word to the shared log and succeeds; parameter lookups return null
    // handles.
    explicit RecordingEffect(std::vector<std::string>* log)
        : log_(log)
    {
    }
    gfx::Result on_lost_device() override { return Note("lost"); }
    gfx::Result on_reset_device() override { return Note("reset"); }
    gfx::Result begin(uint32_t*, uint32_t flags) override { return Note("begin " + std::to_string(flags)); }
    gfx::Result end() override { return Note("end"); }
    gfx::Result begin_pass(uint32_t) override { return Note("begin_pass"); }
    gfx::Result end_pass() override { return Note("end_pass"); }
    gfx::Result commit_changes() override { return Note("commit"); }
    fx::Handle get_parameter_by_name(fx::Handle, const char*) const override { return nullptr; }
    fx::Handle get_parameter_by_semantic(fx::Handle, const char*) const override { return nullptr; }
    gfx::Result set_bool(fx::Handle, bool) override { return Note("set_bool"); }
    gfx::Result set_bool_array(fx::Handle, const bool*, uint32_t) override { return Note("set_bool_array"); }
    gfx::Result set_int(fx::Handle, int32_t) override { return Note("set_int"); }
    gfx::Result set_int_array(fx::Handle, const int32_t*, uint32_t) override { return Note("set_int_array"); }
    gfx::Result set_float(fx::Handle, float) override { return Note("set_float"); }
    gfx::Result set_float_array(fx::Handle, const float*, uint32_t) override { return Note("set_float_array"); }
    gfx::Result set_matrix(fx::Handle, const gfx::Matrix*) override { return Note("set_matrix"); }
    gfx::Result set_matrix_array(fx::Handle, const gfx::Matrix*, uint32_t) override { return Note("set_matrix_array"); }
    gfx::Result set_matrix_transpose(fx::Handle, const gfx::Matrix*) override { return Note("set_matrix_transpose"); }
    gfx::Result set_matrix_transpose_array(fx::Handle, const gfx::Matrix*, uint32_t) override
    {
        return Note("set_matrix_transpose_array");
    }
    gfx::Result set_string(fx::Handle, const char*) override { return Note("set_string"); }
    gfx::Result set_texture(fx::Handle, gfx::Texture* texture) override
    {
        // The count is taken at the moment of hand-over, while the shader still holds the
        // reference it adds for the call.
        lastTextureRefs = texture ? texture->ref_count() : 0;
        return Note(texture ? "set_texture" : "set_texture null");
    }
    gfx::Result set_vector(fx::Handle, const gfx::Vec4*) override { return Note("set_vector"); }
    gfx::Result set_vector_array(fx::Handle, const gfx::Vec4*, uint32_t) override { return Note("set_vector_array"); }
    const fx::Configuration& configuration() const override { return configuration_; }

    // Stays 0 after a null texture.
    uint32_t lastTextureRefs = 0;

private:
    gfx::Result Note(const std::string& what)
    {
        log_->push_back(what);
        return gfx::res::ok;
    }
    std::vector<std::string>* log_;
    fx::Configuration configuration_;
};

class ZoroShaderTest : public Model3DDeviceTest {
protected:
    // Runs before the base teardown, so every test starts with an empty shader list whether or not
    // it released its own shaders.
    void TearDown() override
    {
        ZoroShader_ReleaseAll();
        Model3DDeviceTest::TearDown();
    }
};

} // namespace

TEST_F(ZoroShaderTest, FlagWordsAreNormalisedAndReportTheirParameters)
{
    using fx::ColourKind;
    using fx::CoordinateKind;
    using fx::InputKind;
    struct Case {
        uint32_t flags, influences, palette;
        uint32_t parameterFlags;
        fx::Configuration expected;
    };
    // Each row gives a flag word, an influence count and a palette size, with the parameter bits
    // and configuration they must yield; {} is the default configuration. Going by the rows, 0x7
    // reads as plain and 0x6 as morph, and skinning falls back to plain when either count is zero.
    // 0x600000 reads as sphere reflection, and the morph and texture-coordinate kinds each add
    // their own bit to 0x8E1.
    const Case cases[] = {
        { 0x0, 0, 0, 0x8E1, {} },
        { 0x7, 4, 8, 0x8E1, {} },
        { 0x6, 0, 0, 0x9E1, { InputKind::Morph } },
        { 0x4, 0, 8, 0x8E1, {} }, // no influences: plain
        { 0x4, 2, 0, 0x8E1, {} }, // no palette: plain
        { 0xC00, 0, 0, 0x8E1, {} },
        { 0x300000, 0, 0, 0x8E1, {} },
        { 0x600000, 0, 0, 0x8E5,
            { InputKind::Plain, 0, 0, ColourKind::Material, false, CoordinateKind::SphereReflection } },
        { 0x400000, 0, 0, 0x8E5,
            { InputKind::Plain, 0, 0, ColourKind::Material, false, CoordinateKind::ScreenProjection } },
        { 0x4 | 0x800 | 0x1000 | 0x200000, 2, 32, 0xAFD,
            { InputKind::Skinned, 2, 32, ColourKind::Lights, true, CoordinateKind::SphereReflection } },
        { 0x4 | 0x800, 1, 1, 0x8F9, { InputKind::Skinned, 1, 1, ColourKind::Lights } },
    };
    for (const Case& c : cases) {
        uint32_t parameterFlags = 0;
        CShader* shader = ZoroShader_Create(c.flags, c.influences, c.palette, &parameterFlags);
        ASSERT_NE(nullptr, shader) << std::hex << c.flags;
        EXPECT_EQ(c.parameterFlags, parameterFlags) << std::hex << c.flags;
        EXPECT_EQ(c.expected, shader->GetEffect()->configuration()) << std::hex << c.flags;
        // The bone matrix array parameter exists for skinned configurations and no others.
        EXPECT_EQ(c.expected.input == InputKind::Skinned, shader->GetParameterByName("mBoneMatrixArray") != nullptr);
        ZoroShader_Release(shader);
    }
}

TEST_F(ZoroShaderTest, EveryValidFlagWordCompilesToItsConfiguration)
{
    using fx::ColourKind;
    using fx::CoordinateKind;
    using fx::InputKind;
    // Index t pairs each coordinate flag with its kind.
    const uint32_t coordinateFlags[] = { 0x100000, 0x200000, 0x400000 };
    const CoordinateKind coordinateKinds[]
        = { CoordinateKind::Slide, CoordinateKind::SphereReflection, CoordinateKind::ScreenProjection };
    struct Input {
        uint32_t flag, influences, palette;
    };
    // Plain and morph inputs take no counts; skinned takes each influence count from 1 to 4 with
    // each palette size from 1 to 32, which makes 128 entries and 130 in all.
    std::vector<Input> inputs { { 0x1, 0, 0 }, { 0x2, 0, 0 } };
    for (uint32_t influences = 1; influences <= 4; ++influences)
        for (uint32_t palette = 1; palette <= 32; ++palette)
            inputs.push_back({ 0x4, influences, palette });
    size_t made = 0;
    for (const Input& in : inputs)
        for (uint32_t colour : { 0x400u, 0x800u })
            for (bool specular : { false, true })
                for (size_t t = 0; t < 3; ++t) {
                    // Each input yields 2 colours x 2 specular settings x 3 coordinate kinds = 12
                    // flag words.
                    const uint32_t flags = in.flag | colour | (specular ? 0x1000u : 0u) | coordinateFlags[t];
                    const std::string text = ShaderBuildSource(flags, in.influences, in.palette);
                    ASSERT_NE(std::string::npos, text.find("VertexShader_00(")) << std::hex << flags;
                    ASSERT_NE(std::string::npos, text.find("technique Technique00")) << std::hex << flags;
                    fx::Configuration got;
                    std::string error;
                    // The size passed counts the terminating zero.
                    const bool ok = fx::recognise_effect_text(text.c_str(), uint32_t(text.size() + 1), &got, &error);
                    // The highlight needs the light block: with the material colour it cannot compile.
                    if (specular && colour == 0x400) {
                        EXPECT_FALSE(ok) << std::hex << flags;
                        continue;
                    }
                    ASSERT_TRUE(ok) << std::hex << flags << " " << in.influences << " " << in.palette << ": " << error;
                    const fx::Configuration expected { in.flag == 0x1 ? InputKind::Plain
                            : in.flag == 0x2                          ? InputKind::Morph
                                                                      : InputKind::Skinned,
                        in.influences, in.palette, colour == 0x800 ? ColourKind::Lights : ColourKind::Material,
                        specular, coordinateKinds[t] };
                    ASSERT_EQ(expected, got) << std::hex << flags;
                    ++made;
                }
    // Of the 12 words per input, the 3 that combine specular with the material colour are refused,
    // leaving 9, so 130 x 9 = 1170 shaders compile.
    EXPECT_EQ(inputs.size() * 9, made);
}

TEST_F(ZoroShaderTest, RefusedShadersLogTheCompilerLinesAndStillReportTheirParameters)
{
    struct Case {
        uint32_t flags, influences, palette;
        const char* error;
    };
    // 0x1000 asks for the highlight without the light block; 5 influences and a palette of 33 lie
    // just past the ranges the previous test compiles.
    const Case cases[] = {
        { 0x1000, 0, 0, "undeclared identifier 'LightDirection'" }, { 0x4, 5, 8, "unexpected '#'" },
        { 0x4, 2, 33, "bone palette of '33' matrices" },
        { 0x4, 2, 0x80000000u, "unexpected '-'" }, // the size is written as a signed number
    };
    for (const Case& c : cases) {
        uint32_t parameterFlags = 0;
        // A refused compilation returns null, lists nothing and logs the create header, the load
        // failure and the compiler's line, yet still reports its parameter bits.
        EXPECT_EQ(nullptr, ZoroShader_Create(c.flags, c.influences, c.palette, &parameterFlags));
        EXPECT_NE(0u, parameterFlags);
        const std::string log = log_.Take();
        EXPECT_NE(std::string::npos, log.find("[blue]ZoroShader_Create[/]")) << log;
        EXPECT_NE(std::string::npos, log.find("[red]エフェクトの読み込みに失敗しました。[/]")) << log;
        EXPECT_NE(std::string::npos, log.find("[red]  -> Shader Compile Error [ line ")) << log;
        EXPECT_NE(std::string::npos, log.find(c.error)) << log;
    }
    // None of the refused shaders was listed.
    EXPECT_EQ(0u, ZoroShader_GetCount());
}

TEST_F(ZoroShaderTest, ListAndReferenceCounts)
{
    // A null parameterFlags pointer is accepted.
    CShader* a = ZoroShader_Create(0, 0, 0, nullptr);
    CShader* b = ZoroShader_Create(0x2, 0, 0, nullptr);
    ASSERT_NE(nullptr, a);
    ASSERT_NE(nullptr, b);
    EXPECT_NE(std::string::npos, log_.Take().find("[green]Complete[/]"));
    EXPECT_EQ(2u, ZoroShader_GetCount());
    // A held shader stays listed and logs nothing.
    a->AddRef();
    ZoroShader_Release(a);
    EXPECT_EQ(1u, a->GetRefCount());
    EXPECT_EQ(2u, ZoroShader_GetCount());
    EXPECT_EQ("", log_.Take());
    // This release drops the last reference, so it unlinks a, logs it and frees it; a must not be
    // touched afterwards.
    ZoroShader_Release(a);
    EXPECT_EQ(1u, ZoroShader_GetCount());
    const std::string log = log_.Take();
    EXPECT_NE(std::string::npos, log.find("[red]ZoroShader_Release[/] : [ 0x")) << log;
    EXPECT_NE(std::string::npos, log.find("] [Reference 1]")) << log;
    // Does nothing and logs nothing.
    ZoroShader_Release(nullptr);
    // At exit every listed shader goes, held or not.
    b->AddRef();
    // b, held twice, is destroyed regardless of its count.
    ZoroShader_ReleaseAll();
    EXPECT_EQ(0u, ZoroShader_GetCount());
}

TEST_F(ZoroShaderTest, NullShadersTouchNothing)
{
    // 7 is a sentinel showing that Begin leaves passes untouched when the shader is null.
    uint32_t passes = 7;
    EXPECT_FALSE(ZoroShader_Begin(nullptr, &passes));
    ZoroShader_End(nullptr);
    ZoroShader_BeginPass(nullptr, 0);
    ZoroShader_EndPass(nullptr);
    ZoroShader_CommitChanges(nullptr);
    ZoroShader_SetFloat(nullptr, "VertexExtrusion", 1);
    ZoroShader_SetTexture(nullptr, "TextureStage0", nullptr);
    // No device call means the null End did not clear the shaders either.
    EXPECT_TRUE(device_->calls.empty());
    EXPECT_EQ(7u, passes);
    // A shader without an effect answers false and null.
    auto* empty = new CShader;
    EXPECT_FALSE(empty->Begin(&passes, 0));
    EXPECT_EQ(nullptr, empty->GetParameterByName("mTransform"));
    EXPECT_FALSE(empty->SetFloat("VertexExtrusion", 1));
    empty->Release();
}

TEST_F(ZoroShaderTest, CallsReachTheEffectInOrder)
{
    std::vector<std::string> calls;
    CShader* shader = ZoroShader_Create(0, 0, 0, nullptr);
    ASSERT_NE(nullptr, shader);
    auto effect = std::make_unique<RecordingEffect>(&calls);
    RecordingEffect* recording = effect.get();
    // The recording effect replaces the generated one, so every forwarded call appears in calls.
    shader->AdoptEffect(std::move(effect));

    uint32_t passes = 0;
    EXPECT_TRUE(ZoroShader_Begin(shader, &passes));
    ZoroShader_BeginPass(shader, 0);
    ZoroShader_SetTexture(shader, "TextureStage0", nullptr);
    ZoroShader_CommitChanges(shader);
    ZoroShader_EndPass(shader);
    // Cleared so that only what End does to the device is compared.
    device_->calls.clear();
    ZoroShader_End(shader);
    const std::vector<DeviceCall> cleared { { "set_pixel_shader", 0 }, { "set_vertex_program", 0 } };
    EXPECT_EQ(cleared, device_->calls);
    // Device loss and reset reach every listed shader through the registered hooks.
    Zoro3D_GetDevice()->software().simulate_device_loss();
    // Loss followed by reset drives the hooks that ZoroShader_Create registered; begin 2 in the
    // list below is the do-not-save flag that ZoroShader_Begin passes.
    Zoro3D_ResetDevice(true);
    const std::vector<std::string> expected { "begin 2", "begin_pass", "set_texture null", "commit", "end_pass", "end",
        "lost", "reset" };
    EXPECT_EQ(expected, calls);

    // A texture is handed over with a reference of its own that is given back at once.
    ASSERT_TRUE(TextureInitialize());
    CTexture* texture = TextureCreate(8, 8, 10);
    ASSERT_NE(nullptr, texture);
    gfx::Texture* deviceTexture = nullptr;
    texture->GetTexture(&deviceTexture);
    // refs is read while GetTexture's own reference is held, so it is the resting count plus one,
    // the count the effect must see while the shader holds its reference.
    const uint32_t refs = deviceTexture->ref_count();
    deviceTexture->release();
    EXPECT_TRUE(shader->SetTexture("TextureStage0", texture));
    EXPECT_EQ(refs, recording->lastTextureRefs);
    texture->GetTexture(&deviceTexture);
    // Again the resting count plus GetTexture's one, showing the shader gave its reference back.
    EXPECT_EQ(refs, deviceTexture->ref_count());
    deviceTexture->release();
    TextureRelease(texture);
    TextureFinalize();
}

TEST_F(ZoroShaderTest, EffectFilesLoadThroughTheFileSystem)
{
    auto* shader = new CShader;
    // The test needs the source tree's root in TESSALY_SOURCE_DIR and fails without it.
    const char* root = std::getenv("TESSALY_SOURCE_DIR");
    ASSERT_NE(nullptr, root);
    const std::string good = std::string(root) + "/platform/fx/testdata/morph_lights_sphere.fx";
    EXPECT_TRUE(shader->CreateFromFile(good.c_str()));
    EXPECT_EQ(fx::InputKind::Morph, shader->GetEffect()->configuration().input);
    // A missing file fails and logs the name it was given.
    EXPECT_FALSE(shader->CreateFromFile("no_such_effect.fx"));
    EXPECT_NE(std::string::npos,
        log_.Take().find("[red]エフェクトファイルの読み込みに失敗しました [ no_such_effect.fx ][/]"));
    // The failed load keeps the effect already made.
    EXPECT_NE(nullptr, shader->GetEffect());
    shader->Release();
}
