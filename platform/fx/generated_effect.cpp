/*
 * Implements Effect for effect text that recognise_effect_text turns into a Configuration. Every
 * parameter is kept as a named float array on the CPU and fed to one shared GeneratedProgram. The
 * constructor declares the parameters the configuration needs, the setters turn bools, ints,
 * vectors and matrices into those floats, and commit copies them by name into the program's
 * constants. Calls go begin, begin_pass(0), setters with commit_changes, end_pass, then end. Only
 * begin_pass and commit_changes push values to the program, and begin_pass and end bind and unbind
 * it through the binder when there is one.
 */
#include "platform/fx/effect.h"
#include "platform/fx/generated_program.h"

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace plat::fx {

namespace {

    enum class ParamClass { Scalar, Vector, Matrix };

    // One declared parameter. Its handle is the address of name's characters, so params_ must not
    // grow once handles have been given out.
    struct Parameter {
        std::string name;
        ParamClass kind;
        uint32_t rows, cols;
        // Array length: c.palette for the bone palette, two for FogParameter, four for the light
        // tables.
        uint32_t elements;
        std::vector<float> values; // element after element, each rows x cols in rows

        // Floats per element, for example 12 for a 4 x 3 bone matrix.
        uint32_t element_size() const { return rows * cols; }
    };

    // Each factory zero-fills elements x rows x cols floats, so a parameter that is never set
    // still commits zeros.
    Parameter scalar(const char* name, uint32_t elements = 1)
    {
        return { name, ParamClass::Scalar, 1, 1, elements, std::vector<float>(elements, 0.0f) };
    }
    Parameter vector4(const char* name, uint32_t elements = 1)
    {
        return { name, ParamClass::Vector, 1, 4, elements, std::vector<float>(size_t(elements) * 4, 0.0f) };
    }
    Parameter matrix(const char* name, uint32_t rows, uint32_t cols, uint32_t elements = 1)
    {
        return { name, ParamClass::Matrix, rows, cols, elements,
            std::vector<float>(size_t(elements) * rows * cols, 0.0f) };
    }

    // Element [r][c] takes [c][r].
    gfx::Matrix transposed(const gfx::Matrix& m)
    {
        gfx::Matrix t;
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                t.m[r][c] = m.m[c][r];
        return t;
    }

    class GeneratedEffect final : public Effect {
    public:
        // The program is created once here and reused for every pass, so later commits reach
        // whatever the binder holds.
        GeneratedEffect(ProgramBinder* binder, const Configuration& c)
            : binder_(binder)
            , configuration_(c)
            , program_(std::make_shared<GeneratedProgram>(c))
        {
            // Declared in the text's order.
            params_.push_back(matrix("mTransform", 4, 4));
            params_.push_back(scalar("VertexExtrusion"));
            // Two scalars, which the program uses as the scale and then the bias of the fog depth.
            params_.push_back(scalar("FogParameter", 2));
            params_.push_back(vector4("FogTransform"));
            params_.push_back(scalar("SlideTextureU"));
            params_.push_back(scalar("SlideTextureV"));
            params_.push_back(vector4("MaterialDiffuse"));
            // Parameters left out for a configuration are skipped by commit and are not found by
            // the setters.
            if (c.input == InputKind::Morph)
                params_.push_back(scalar("MorphWeight"));
            if (c.input == InputKind::Skinned)
                params_.push_back(matrix("mBoneMatrixArray", 4, 3, c.palette));
            if (c.colour == ColourKind::Lights) {
                params_.push_back(vector4("LightAmbient"));
                params_.push_back(vector4("LightSpecular"));
                // One vector per light, filling the program's 4 x 4 direction and colour tables.
                params_.push_back(vector4("LightDirection", 4));
                params_.push_back(vector4("LightColor", 4));
            }
            if (c.specular)
                params_.push_back(vector4("vCameraPos"));
            // Sphere reflection and screen projection coordinates read mWorldView; sliding
            // coordinates do not.
            if (c.coordinates != CoordinateKind::Slide)
                params_.push_back(matrix("mWorldView", 4, 4));
        }

        // No device resources are held, so losing or resetting the device needs no work.
        Result on_lost_device() override { return gfx::res::ok; }
        Result on_reset_device() override { return gfx::res::ok; }

        Result begin(uint32_t* passes, uint32_t flags) override
        {
            if (begun_)
                return gfx::res::invalid_call;
            if (passes)
                *passes = 1;
            begun_ = true;
            // Records whether end should unbind the program.
            restore_shader_ = !(flags & (fx_do_not_save_state | fx_do_not_save_shader_state));
            return gfx::res::ok;
        }
        Result end() override
        {
            if (!begun_)
                return gfx::res::invalid_call;
            // Ending also closes a pass that is still open, so the next begin starts clean.
            begun_ = in_pass_ = false;
            // The state saved at begin had no vertex program of ours: put that back unless asked not to.
            if (restore_shader_ && binder_)
                binder_->bind_vertex_program(nullptr);
            return gfx::res::ok;
        }
        Result begin_pass(uint32_t pass) override
        {
            // Only pass 0 exists, and passes cannot nest.
            if (!begun_ || in_pass_ || pass != 0)
                return gfx::res::invalid_call;
            // Commits before binding, so the pass draws with the values set since the last commit.
            commit();
            in_pass_ = true;
            // The binder's result becomes the pass's result; with no binder the pass still opens.
            return binder_ ? binder_->bind_vertex_program(program_) : gfx::res::ok;
        }
        Result end_pass() override
        {
            if (!in_pass_)
                return gfx::res::invalid_call;
            // The program stays bound until end.
            in_pass_ = false;
            return gfx::res::ok;
        }
        Result commit_changes() override
        {
            // Values set outside a pass wait for the next begin_pass.
            if (!in_pass_)
                return gfx::res::invalid_call;
            commit();
            return gfx::res::ok;
        }

        Handle get_parameter_by_name(Handle parent, const char* name) const override
        {
            // Only top-level parameters exist, so any parent handle finds nothing.
            if (parent || !name)
                return nullptr;
            const Parameter* p = find(name);
            return p ? p->name.c_str() : nullptr;
        }
        // The generated parameters carry no semantics.
        Handle get_parameter_by_semantic(Handle, const char*) const override { return nullptr; }

        // Bools and ints become floats and take the set_float_array path: true stores 1.0, and an
        // int 3 stores 3.0.
        Result set_bool(Handle h, bool value) override { return set_float(h, value ? 1.0f : 0.0f); }
        Result set_bool_array(Handle h, const bool* values, uint32_t count) override
        {
            if (!values)
                return gfx::res::invalid_call;
            // Converted into a temporary, so {true, false} reaches set_float_array as {1, 0}.
            std::vector<float> f(count);
            for (uint32_t i = 0; i < count; ++i)
                f[i] = values[i] ? 1.0f : 0.0f;
            return set_float_array(h, f.data(), count);
        }
        Result set_int(Handle h, int32_t value) override { return set_float(h, float(value)); }
        Result set_int_array(Handle h, const int32_t* values, uint32_t count) override
        {
            if (!values)
                return gfx::res::invalid_call;
            std::vector<float> f(count);
            for (uint32_t i = 0; i < count; ++i)
                f[i] = float(values[i]);
            return set_float_array(h, f.data(), count);
        }
        Result set_float(Handle h, float value) override { return set_float_array(h, &value, 1); }
        // Fills the parameter's floats in order, as far as both reach.
        Result set_float_array(Handle h, const float* values, uint32_t count) override
        {
            Parameter* p = find(h);
            if (!p || !values)
                return gfx::res::invalid_call;
            // For FogParameter's two floats, three values store the first two, and a single value
            // changes only the first.
            const size_t n = std::min<size_t>(count, p->values.size());
            std::copy(values, values + n, p->values.begin());
            return gfx::res::ok;
        }
        Result set_matrix(Handle h, const gfx::Matrix* m) override { return set_matrix_array(h, m, 1); }
        Result set_matrix_array(Handle h, const gfx::Matrix* matrices, uint32_t count) override
        {
            Parameter* p = find(h);
            // Only matrix parameters take matrices, at most elements of them. Each matrix gives
            // its leading rows x cols, so a bone keeps columns 0 to 2.
            if (!p || !matrices || p->kind != ParamClass::Matrix || count > p->elements)
                return gfx::res::invalid_call;
            for (uint32_t e = 0; e < count; ++e)
                for (uint32_t r = 0; r < p->rows; ++r)
                    for (uint32_t c = 0; c < p->cols; ++c)
                        p->values[(size_t(e) * p->rows + r) * p->cols + c] = matrices[e].m[r][c];
            return gfx::res::ok;
        }
        Result set_matrix_transpose(Handle h, const gfx::Matrix* m) override
        {
            return set_matrix_transpose_array(h, m, 1);
        }
        Result set_matrix_transpose_array(Handle h, const gfx::Matrix* matrices, uint32_t count) override
        {
            if (!matrices)
                return gfx::res::invalid_call;
            // Each matrix is transposed before the ordinary copy, so a bone's columns become the
            // source's first three rows.
            std::vector<gfx::Matrix> t(count);
            for (uint32_t i = 0; i < count; ++i)
                t[i] = transposed(matrices[i]);
            return set_matrix_array(h, t.data(), count);
        }
        // These parameters hold only floats, so strings and textures are always refused.
        Result set_string(Handle, const char*) override { return gfx::res::invalid_call; }
        Result set_texture(Handle, gfx::Texture*) override { return gfx::res::invalid_call; }
        Result set_vector(Handle h, const gfx::Vec4* v) override { return set_vector_array(h, v, 1); }
        Result set_vector_array(Handle h, const gfx::Vec4* vectors, uint32_t count) override
        {
            Parameter* p = find(h);
            // A scalar keeps only x and a vector4 keeps all four parts. For example, two vectors
            // into FogParameter store their x parts as scale and bias.
            if (!p || !vectors || p->kind == ParamClass::Matrix || count > p->elements)
                return gfx::res::invalid_call;
            for (uint32_t e = 0; e < count; ++e) {
                const float v[4] = { vectors[e].x, vectors[e].y, vectors[e].z, vectors[e].w };
                for (uint32_t c = 0; c < p->cols; ++c)
                    p->values[size_t(e) * p->cols + c] = v[c];
            }
            return gfx::res::ok;
        }

        const Configuration& configuration() const override { return configuration_; }

    private:
        // Reuses the const lookup and casts the result back.
        Parameter* find(Handle h) { return const_cast<Parameter*>(std::as_const(*this).find(h)); }
        // A handle matches first by address, as returned by get_parameter_by_name, and then by
        // text, so a plain name such as "MorphWeight" also works; null finds nothing.
        const Parameter* find(Handle h) const
        {
            if (!h)
                return nullptr;
            for (const Parameter& p : params_)
                if (p.name.c_str() == h)
                    return &p;
            for (const Parameter& p : params_)
                if (p.name == h)
                    return &p;
            return nullptr;
        }
        // Copies a declared parameter's first floats; an undeclared one leaves the target alone.
        void copy(const char* name, float* target, size_t count) const
        {
            // Stops at the shorter of the two, so a 4 x 4 table takes 16 floats and a scalar takes
            // one.
            if (const Parameter* p = find(name))
                std::copy_n(p->values.begin(), std::min(count, p->values.size()), target);
        }

        // The values as they stand now become what the program reads.
        void commit()
        {
            // Copies by name, so constants of undeclared parameters keep their zeros from
            // construction.
            ProgramConstants& k = program_->constants;
            copy("mTransform", &k.transform[0][0], 16);
            copy("VertexExtrusion", &k.extrusion, 1);
            copy("FogParameter", k.fog, 2);
            copy("FogTransform", k.fog_transform, 4);
            copy("SlideTextureU", &k.slide_u, 1);
            copy("SlideTextureV", &k.slide_v, 1);
            copy("MaterialDiffuse", k.diffuse, 4);
            copy("MorphWeight", &k.morph, 1);
            if (const Parameter* p = find("mBoneMatrixArray"))
                k.bones = p->values;
            copy("LightAmbient", k.ambient, 4);
            copy("LightSpecular", k.light_specular, 4);
            copy("LightDirection", &k.light_direction[0][0], 16);
            copy("LightColor", &k.light_color[0][0], 16);
            copy("vCameraPos", k.camera, 4);
            copy("mWorldView", &k.world_view[0][0], 16);
        }

        ProgramBinder* binder_;
        Configuration configuration_;
        std::shared_ptr<GeneratedProgram> program_;
        std::vector<Parameter> params_;
        bool begun_ = false, in_pass_ = false, restore_shader_ = true;
    };

} // namespace

// *effect is cleared first, so it holds nothing after invalid_data; a null effect pointer is
// refused before anything is read.
Result create_effect(
    ProgramBinder* binder, const void* data, uint32_t size, std::unique_ptr<Effect>* effect, std::string* errors)
{
    if (!effect)
        return gfx::res::invalid_call;
    effect->reset();
    Configuration c;
    if (!recognise_effect_text(data, size, &c, errors))
        return gfx::res::invalid_data;
    *effect = std::make_unique<GeneratedEffect>(binder, c);
    return gfx::res::ok;
}

} // namespace plat::fx
