/*
 * Exercises the effect-text recogniser, and the effect object built from it, against generated
 * sample texts read from a testdata directory. The recognition tests check which configuration
 * each sample yields and that comments and spacing are ignored. They also check that any altered
 * text is refused with a message naming the line of the first token no match reached. The effect
 * tests use a binder that keeps the last vertex program it was given. They run that program to see
 * which parameter values it holds after begin, begin_pass, commit_changes and end.
 */
#include "platform/fx/effect.h"
#include "platform/fx/effect_tokens.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <string>

using namespace plat::fx;
namespace gfx = plat::gfx;

namespace {

// Generated texts kept beside the tests, with their terminating zero byte.
std::string Sample(const char* name)
{
    // Samples are read from under TESSALY_SOURCE_DIR when it is set, otherwise relative to the
    // working directory.
    const char* root = std::getenv("TESSALY_SOURCE_DIR");
    std::ifstream in(std::string(root ? root : ".") + "/platform/fx/testdata/" + name + ".fx", std::ios::binary);
    in.seekg(0, std::ios::end);
    // A file that fails to open reports a negative position; clamping to zero yields an empty
    // string, which the expectation below reports with the sample's name.
    std::string text(size_t(std::max<std::streamoff>(in.tellg(), 0)), '\0');
    in.seekg(0);
    in.read(text.data(), std::streamsize(text.size()));
    EXPECT_FALSE(text.empty()) << name;
    return text;
}

// Passes the whole string, including the trailing zero byte, so the tokenizer sees where the
// sample ends; both outputs stay optional, as in the real call.
bool Recognise(const std::string& text, Configuration* c = nullptr, std::string* error = nullptr)
{
    return recognise_effect_text(text.data(), uint32_t(text.size()), c, error);
}

// Stands in for the renderer: it remembers the last program bound, including a null one bound when
// an effect restores shader state at end, and counts the binds.
class CapturingBinder : public ProgramBinder {
public:
    Result bind_vertex_program(std::shared_ptr<const gfx::VertexProgram> p) override
    {
        program = std::move(p);
        ++binds;
        return gfx::res::ok;
    }
    std::shared_ptr<const gfx::VertexProgram> program;
    int binds = 0;
};

// Builds an effect through the same create_effect call the effect tests rely on; on failure the
// expectation reports it and the returned pointer is null.
std::unique_ptr<Effect> Make(const char* sample, ProgramBinder* binder)
{
    const std::string text = Sample(sample);
    std::unique_ptr<Effect> effect;
    EXPECT_EQ(gfx::res::ok, create_effect(binder, text.data(), uint32_t(text.size()), &effect, nullptr));
    return effect;
}

} // namespace

TEST(EffectText, RecognisesEachGeneratedConfiguration)
{
    struct Case {
        const char* sample;
        // Braced values follow the Configuration field order: input kind, influence count, palette
        // size, colour, specular, coordinates; {} is the plain, material-coloured, non-specular,
        // sliding configuration.
        Configuration expected;
    };
    const Case cases[] = {
        { "plain_material_slide", {} },
        { "morph_lights_sphere",
            { InputKind::Morph, 0, 0, ColourKind::Lights, false, CoordinateKind::SphereReflection } },
        { "skinned2_lights_highlight_sphere",
            { InputKind::Skinned, 2, 32, ColourKind::Lights, true, CoordinateKind::SphereReflection } },
        { "skinned4_material_screen",
            { InputKind::Skinned, 4, 8, ColourKind::Material, false, CoordinateKind::ScreenProjection } },
        { "skinned1_lights_slide", { InputKind::Skinned, 1, 4, ColourKind::Lights, false, CoordinateKind::Slide } },
    };
    for (const Case& c : cases) {
        Configuration got;
        std::string error;
        EXPECT_TRUE(Recognise(Sample(c.sample), &got, &error)) << c.sample << ": " << error;
        EXPECT_EQ(c.expected, got) << c.sample;
    }
}

TEST(EffectText, CommentsAndWhitespaceDoNotMatter)
{
    std::string text = Sample("skinned2_lights_highlight_sphere");
    // Drop the line comments, fold every run of whitespace into one space and add block comments.
    std::string folded = "/* a note\n over lines */";
    bool space = false;
    for (size_t i = 0; i < text.size(); ++i) {
        // On '//' the loop skips to the newline and steps back one, so the loop's increment lands
        // on the newline and it is folded like other whitespace.
        if (text.compare(i, 2, "//") == 0) {
            while (i < text.size() && text[i] != '\n')
                ++i;
            --i;
            continue;
        }
        const char c = text[i];
        if (c == ' ' || c == '\t' || c == '\r' || c == '\n') {
            space = true;
            continue;
        }
        if (space)
            folded += ' ';
        space = false;
        folded += c;
        // An empty block comment after each ';' checks that comments between tokens are dropped as
        // well as around the text.
        if (c == ';')
            folded += "/**/";
    }
    // Folding removes every newline, so recognition here also cannot depend on the text's line
    // layout.
    text = folded;
    Configuration c;
    std::string error;
    EXPECT_TRUE(Recognise(text, &c, &error)) << error;
    EXPECT_EQ(2u, c.influences);
}

TEST(EffectText, AnythingElseIsRefusedNamingTheFirstUnmatchedLine)
{
    const std::string plain = Sample("plain_material_slide");
    const std::string skinned = Sample("skinned2_lights_highlight_sphere");
    // Replaces only the first occurrence and fails the case when the searched text is absent, so a
    // changed sample cannot leave a case silently unaltered.
    auto replace = [](std::string text, const std::string& from, const std::string& to) {
        const size_t at = text.find(from);
        EXPECT_NE(std::string::npos, at) << from;
        return text.replace(at, from.size(), to);
    };
    auto line_of = [](const std::string& text, const std::string& what) {
        const size_t at = text.find(what);
        return "line " + std::to_string(1 + std::count(text.begin(), text.begin() + long(at), '\n')) + ":";
    };
    struct Case {
        const char* what;
        std::string text;
        std::string message;
    };
    // A known four-byte header placed before otherwise valid text must be refused before any
    // tokenizing.
    const std::string compiled = std::string("\x01\x09\xFF\xFE", 4) + plain;
    // Where text is appended, the sample's final zero byte is cut off first, since the tokenizer
    // stops at a zero byte and would never reach the appended part.
    const Case cases[] = {
        { "compiled data", compiled, "compiled effects are not supported" },
        { "empty", std::string(), "no effect data" },
        { "a changed token", replace(plain, "half2(SlideTextureU,", "half2(SlideTextureV,"),
            line_of(plain, "Output.TexUV0") + " unexpected 'SlideTextureV'" },
        { "another effect", "technique T { pass P { } }", "line 1: unexpected 'technique'" },
        { "palette above 32", replace(skinned, "[32]", "[33]"), "bone palette of '33' matrices" },
        { "palette of zero", replace(skinned, "[32]", "[0]"), "bone palette of '0' matrices" },
        { "a token after the end", plain.substr(0, plain.size() - 1) + "\nextra", "unexpected 'extra'" },
        { "the text ends early", plain.substr(0, plain.find("technique")), "unexpected end of the effect text" },
        { "a comment left open", plain.substr(0, plain.size() - 1) + "/* open", "comment left open" },
        { "a stray byte", replace(plain, "half VertexExtrusion", "half $VertexExtrusion"),
            line_of(plain, "half VertexExtrusion") + " unexpected byte 0x24" },
        { "specular without the lights", Sample("plain_material_highlight"),
            line_of(Sample("plain_material_highlight"), "float3 L") + " undeclared identifier 'LightDirection'" },
        { "an unknown influence count", replace(skinned, "\tLastWeight -= Input.BlendWeights.x;\n", ""), "unexpected" },
    };
    // Each refused text must also make create_effect fail, even without a binder, leaving no
    // effect and reporting the very same message.
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(Recognise(c.text, nullptr, &error)) << c.what;
        EXPECT_NE(std::string::npos, error.find(c.message)) << c.what << ": " << error;
        std::unique_ptr<Effect> effect;
        std::string errors;
        EXPECT_TRUE(gfx::failed(create_effect(nullptr, c.text.data(), uint32_t(c.text.size()), &effect, &errors)));
        EXPECT_EQ(nullptr, effect) << c.what;
        EXPECT_EQ(error, errors) << c.what;
    }
}

TEST(EffectText, EveryOneTokenChangeIsRefusedAtItsLine)
{
    const std::string text = Sample("skinned4_material_screen");
    std::vector<Token> tokens;
    ASSERT_TRUE(tokenize(text, tokens, nullptr));
    for (size_t i = 0; i < tokens.size(); ++i) {
        // Token views point into text, so a token's byte offset is its data pointer minus the
        // text's.
        const size_t at = size_t(tokens[i].text.data() - text.data());
        std::string mutated = text;
        // 'Q' equals no token of any piece, so each mutation breaks the match at that token,
        // whether it sits in a required piece or an optional declaration.
        mutated.replace(at, tokens[i].text.size(), "Q");
        std::string error;
        ASSERT_FALSE(Recognise(mutated, nullptr, &error)) << "token " << i << " '" << tokens[i].text << "'";
        // rfind from position 0 checks that the error starts with the token's own "line N:"
        // prefix.
        EXPECT_EQ(0u, error.rfind("line " + std::to_string(tokens[i].line) + ":", 0))
            << "token " << i << " '" << tokens[i].text << "': " << error;
    }
}

TEST(Effect, ParametersAsDeclared)
{
    CapturingBinder binder;
    // The skinned sample declares the palette, lights, camera and world-view matrix; the plain one
    // only the shared declarations, as the cases below list.
    std::unique_ptr<Effect> skinned = Make("skinned2_lights_highlight_sphere", &binder);
    std::unique_ptr<Effect> plain = Make("plain_material_slide", &binder);
    struct Case {
        const char* name;
        bool inSkinned, inPlain;
    };
    const Case cases[] = {
        { "mTransform", true, true },
        { "FogParameter", true, true },
        { "MaterialDiffuse", true, true },
        { "mBoneMatrixArray", true, false },
        { "LightDirection", true, false },
        { "vCameraPos", true, false },
        { "mWorldView", true, false },
        { "MorphWeight", false, false },
        // Set by the meshes for other effects; the generated ones never declare them.
        { "mWorld", false, false },
        { "BoneWeightCount", false, false },
        { "TextureStage0", false, false },
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.inSkinned, skinned->get_parameter_by_name(nullptr, c.name) != nullptr) << c.name;
        EXPECT_EQ(c.inPlain, plain->get_parameter_by_name(nullptr, c.name) != nullptr) << c.name;
        // set_float by name succeeds exactly when the name is declared, whatever its declared
        // type, as mTransform and MaterialDiffuse show for the plain effect.
        EXPECT_EQ(c.inPlain, gfx::succeeded(plain->set_float(c.name, 1.0f))) << c.name;
    }
    // Thirty-three elements, so the refused call with count 33 still reads inside the array; the
    // sample declares a palette of 32.
    const gfx::Matrix palette[33] {};
    EXPECT_EQ(gfx::res::ok, skinned->set_matrix_array("mBoneMatrixArray", palette, 32));
    EXPECT_EQ(gfx::res::invalid_call, skinned->set_matrix_array("mBoneMatrixArray", palette, 33));
    EXPECT_EQ(gfx::res::invalid_call, skinned->set_vector("mTransform", nullptr));
    EXPECT_EQ(gfx::res::invalid_call, skinned->set_texture("TextureStage0", nullptr));
    EXPECT_EQ(nullptr, skinned->get_parameter_by_name("mTransform", "mTransform")); // top level only
    // Lookup by semantic finds nothing, even for a semantic the input structure uses.
    EXPECT_EQ(nullptr, skinned->get_parameter_by_semantic(nullptr, "POSITION"));
    // A handle handed out works like the name.
    const Handle h = plain->get_parameter_by_name(nullptr, "SlideTextureU");
    EXPECT_EQ(gfx::res::ok, plain->set_float(h, 2.0f));
}

TEST(Effect, ValuesReachTheProgramAtBeginPassAndCommit)
{
    CapturingBinder binder;
    std::unique_ptr<Effect> effect = Make("plain_material_slide", &binder);
    gfx::Matrix identity;
    effect->set_matrix("mTransform", &identity);
    const gfx::Vec4 white { 1, 1, 1, 1 };
    effect->set_vector("MaterialDiffuse", &white);
    effect->set_float("SlideTextureU", 0.25f);

    gfx::ProgramInput in {};
    in.position[0] = { 0, 0, 0, 1 };
    in.color[0] = { 1, 1, 1, 1 };
    gfx::ProgramOutput out;
    // Runs the bound program on a vertex with zero texture coordinates; with sliding coordinates
    // output u is input u plus SlideTextureU, so it returns that value, e.g. 0.25.
    auto slide = [&] {
        binder.program->run(in, out);
        return out.texcoord[0][0];
    };

    uint32_t passes = 0;
    // Call order checked below: begin_pass only between begin and end and only for pass 0, and
    // commit_changes only inside a pass.
    EXPECT_EQ(gfx::res::invalid_call, effect->begin_pass(0)); // outside begin
    ASSERT_EQ(gfx::res::ok, effect->begin(&passes, fx_do_not_save_shader_state));
    EXPECT_EQ(1u, passes);
    EXPECT_EQ(gfx::res::invalid_call, effect->begin_pass(1)); // one pass only
    EXPECT_EQ(gfx::res::invalid_call, effect->commit_changes());
    ASSERT_EQ(gfx::res::ok, effect->begin_pass(0));
    ASSERT_NE(nullptr, binder.program);
    EXPECT_FLOAT_EQ(0.25f, slide());
    // A value set inside a pass is stored, but the bound program keeps the old one until
    // commit_changes.
    effect->set_float("SlideTextureU", 0.5f);
    EXPECT_FLOAT_EQ(0.25f, slide()); // not yet committed
    EXPECT_EQ(gfx::res::ok, effect->commit_changes());
    EXPECT_FLOAT_EQ(0.5f, slide());
    EXPECT_EQ(gfx::res::ok, effect->end_pass());
    EXPECT_EQ(gfx::res::ok, effect->end());
    EXPECT_NE(nullptr, binder.program); // told not to restore the shader state
    // Saving the state puts "no program" back at the end.
    ASSERT_EQ(gfx::res::ok, effect->begin(&passes, 0));
    ASSERT_EQ(gfx::res::ok, effect->begin_pass(0));
    // end is accepted without end_pass, and a second end with no begin before it is refused.
    EXPECT_EQ(gfx::res::ok, effect->end());
    EXPECT_EQ(nullptr, binder.program);
    EXPECT_EQ(gfx::res::invalid_call, effect->end());
}
