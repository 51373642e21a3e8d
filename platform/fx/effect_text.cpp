// Recognition of the generated vertex-shader effects. The pieces below are this module's own
// copy of what the engine's generator writes, without its comments; a text is accepted only when
// it is made of them in the generator's order.
#include "platform/fx/effect.h"
#include "platform/fx/effect_tokens.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>

namespace plat::fx {

namespace {

    // Shared declarations every generated text starts with; the optional declarations follow in
    // this order: morph weight or bone palette, lights, camera, world-view matrix.
    constexpr const char* kDeclarations = "half4x4 mTransform; half VertexExtrusion; half FogParameter[2];"
                                          "half4 FogTransform; half SlideTextureU; half SlideTextureV;"
                                          "half4 MaterialDiffuse;";
    // Present only for morph inputs; when it matches, the bone palette is not tried.
    constexpr const char* kMorphDeclaration = "half MorphWeight;";
    constexpr const char* kLightDeclarations
        = "half4 LightAmbient; half4 LightSpecular; half4 LightDirection[4]; half4 LightColor[4];";
    // The presence of the camera position is what sets specular in the resulting configuration.
    constexpr const char* kCameraDeclaration = "half4 vCameraPos;";
    // The presence of the world-view matrix allows sphere or screen coordinates later; without it
    // only the sliding coordinates are accepted.
    constexpr const char* kWorldViewDeclaration = "half4x4 mWorldView;";

    // One input structure per input kind, chosen from the declarations already matched.
    constexpr const char* kInputPlain = "struct VS_INPUT { half4 Position : POSITION; half3 Normal : NORMAL;"
                                        "half4 Color : COLOR0; half2 TexUV : TEXCOORD0; };";
    constexpr const char* kInputMorph = "struct VS_INPUT { half4 Position : POSITION; half3 Normal : NORMAL;"
                                        "half4 TPosition : POSITION1; half3 TNormal : NORMAL1;"
                                        "half4 Color : COLOR0; half2 TexUV : TEXCOORD0; };";
    constexpr const char* kInputSkinned = "struct VS_INPUT { half4 Position : POSITION; half3 Normal : NORMAL;"
                                          "half4 BlendWeights : BLENDWEIGHT; half4 BlendIndices : BLENDINDICES;"
                                          "half4 Color : COLOR0; half2 TexUV : TEXCOORD0; };";
    constexpr const char* kOutput = "struct VS_OUTPUT { half4 Position : POSITION; half4 Color : COLOR0;"
                                    "half4 Specular : COLOR1; half2 TexUV0 : TEXCOORD0; half3 TexUV1 : TEXCOORD1;"
                                    "half Fog : FOG; };";
    constexpr const char* kHead = "VS_OUTPUT VertexShader_00( const VS_INPUT Input ) {";

    // Locals for the plain and morph bodies; the skinned body declares its own, with
    // three-component position and normal.
    constexpr const char* kLocals = "half4 vLightColor; half4 vPosLocal; half4 vPosProj; half3 vNormLocal;"
                                    "VS_OUTPUT Output = (VS_OUTPUT)0;";
    constexpr const char* kBodyPlain = "vNormLocal = Input.Normal;"
                                       "vPosLocal = Input.Position + (half4(vNormLocal.x,vNormLocal.y,vNormLocal.z,0)"
                                       " * VertexExtrusion);";
    // Blends toward the target shape: weight 0 keeps Input.Position, weight 1 gives
    // Input.TPosition, and 0.25 moves a quarter of the way.
    constexpr const char* kBodyMorph
        = "vPosLocal = Input.Position - ((Input.Position - Input.TPosition) * MorphWeight);"
          "vNormLocal = Input.Normal - ((Input.Normal - Input.TNormal) * MorphWeight);"
          "vPosLocal = vPosLocal + (half4(vNormLocal.x,vNormLocal.y,vNormLocal.z,0) * VertexExtrusion);";
    constexpr const char* kTransform = "vPosProj = mul( vPosLocal, mTransform ); Output.Position = vPosProj;";

    constexpr const char* kBodySkinned = "half4 vLightColor; half4 vPosProj; half LastWeight = 1.0;"
                                         "half3 vPosLocal = { 0, 0, 0 }; half3 vNormLocal = { 0, 0, 0 };"
                                         "VS_OUTPUT Output = (VS_OUTPUT)0;"
                                         "int4 IndexVector = D3DCOLORtoUBYTE4( Input.BlendIndices );";
    // Entry k is the body for k + 1 bone influences. One influence uses bone x unweighted;
    // otherwise the first k bones take their own weights and the last takes what remains of 1.0,
    // e.g. weights 0.5 and 0.3 with three influences leave 0.2 for bone z.
    constexpr const char* kInfluence[4] = {
        "vPosLocal = mul( Input.Position, mBoneMatrixArray[IndexVector.x]);"
        "vNormLocal = mul( Input.Normal, mBoneMatrixArray[IndexVector.x]);",

        "vPosLocal += mul( Input.Position, mBoneMatrixArray[IndexVector.x]) * Input.BlendWeights.x;"
        "vNormLocal += mul( Input.Normal, mBoneMatrixArray[IndexVector.x]) * Input.BlendWeights.x;"
        "LastWeight -= Input.BlendWeights.x;"
        "vPosLocal += mul( Input.Position, mBoneMatrixArray[IndexVector.y]) * LastWeight;"
        "vNormLocal += mul( Input.Normal, mBoneMatrixArray[IndexVector.y]) * LastWeight;",

        "vPosLocal += mul( Input.Position, mBoneMatrixArray[IndexVector.x]) * Input.BlendWeights.x;"
        "vNormLocal += mul( Input.Normal, mBoneMatrixArray[IndexVector.x]) * Input.BlendWeights.x;"
        "vPosLocal += mul( Input.Position, mBoneMatrixArray[IndexVector.y]) * Input.BlendWeights.y;"
        "vNormLocal += mul( Input.Normal, mBoneMatrixArray[IndexVector.y]) * Input.BlendWeights.y;"
        "LastWeight -= Input.BlendWeights.x + Input.BlendWeights.y;"
        "vPosLocal += mul( Input.Position, mBoneMatrixArray[IndexVector.z]) * LastWeight;"
        "vNormLocal += mul( Input.Normal, mBoneMatrixArray[IndexVector.z]) * LastWeight;",

        "vPosLocal += mul( Input.Position, mBoneMatrixArray[IndexVector.x]) * Input.BlendWeights.x;"
        "vNormLocal += mul( Input.Normal, mBoneMatrixArray[IndexVector.x]) * Input.BlendWeights.x;"
        "vPosLocal += mul( Input.Position, mBoneMatrixArray[IndexVector.y]) * Input.BlendWeights.y;"
        "vNormLocal += mul( Input.Normal, mBoneMatrixArray[IndexVector.y]) * Input.BlendWeights.y;"
        "vPosLocal += mul( Input.Position, mBoneMatrixArray[IndexVector.z]) * Input.BlendWeights.z;"
        "vNormLocal += mul( Input.Normal, mBoneMatrixArray[IndexVector.z]) * Input.BlendWeights.z;"
        "LastWeight -= Input.BlendWeights.x + Input.BlendWeights.y + Input.BlendWeights.z;"
        "vPosLocal += mul( Input.Position, mBoneMatrixArray[IndexVector.w]) * LastWeight;"
        "vNormLocal += mul( Input.Normal, mBoneMatrixArray[IndexVector.w]) * LastWeight;",
    };
    // The skinned position has three components, so it is widened with w = 1.0 before the
    // transform.
    constexpr const char* kSkinnedEnd = "vPosLocal += vNormLocal * VertexExtrusion;"
                                        "vPosProj = mul( half4( vPosLocal, 1.0), mTransform );"
                                        "Output.Position = vPosProj;";

    constexpr const char* kFog = "half FogZ = mul( vPosLocal, FogTransform );"
                                 "Output.Fog = saturate( FogZ * FogParameter[0] + FogParameter[1] );";
    constexpr const char* kColourMaterial = "Output.Color = MaterialDiffuse * Input.Color;";
    constexpr const char* kColourLights
        = "vLightColor = LightAmbient;"
          "vLightColor += LightColor[0] * saturate( -dot( LightDirection[0].xyz, vNormLocal ) );"
          "vLightColor += LightColor[1] * saturate( -dot( LightDirection[1].xyz, vNormLocal ) );"
          "vLightColor += LightColor[2] * saturate( -dot( LightDirection[2].xyz, vNormLocal ) );"
          "vLightColor += LightColor[3] * saturate( -dot( LightDirection[3].xyz, vNormLocal ) );"
          "vLightColor.a = 1.0;"
          "Output.Color = vLightColor * MaterialDiffuse * Input.Color;";
    // Reads LightDirection[0], so it only fits texts with the light declarations; recognise issues
    // its own error when they are absent.
    constexpr const char* kSpecular = "float3 vEye = normalize( vCameraPos - vPosLocal );"
                                      "float3 L = -LightDirection[0];"
                                      "float3 N = vNormLocal;"
                                      "float3 R = -vEye + (2.0 * dot( N, vEye ) * N);"
                                      "Output.Specular = min( 1, pow( max( 0, dot( L, R ) ), 5 ) );";
    constexpr const char* kNoSpecular = "Output.Specular = half4(0,0,0,0);";
    // Sliding coordinates, used when mWorldView is not declared; both texture outputs get the same
    // offset.
    constexpr const char* kTexSlide = "Output.TexUV0.xy = Input.TexUV.xy + half2(SlideTextureU,SlideTextureV);"
                                      "Output.TexUV1.xy = Input.TexUV.xy + half2(SlideTextureU,SlideTextureV);";
    // Stage 0 slides; stage 1 maps the reflected view vector from the range -1..1 to 0..1.
    constexpr const char* kTexSphere
        = "Output.TexUV0.xy = Input.TexUV.xy + half2(SlideTextureU,SlideTextureV);"
          "half4 vEyeReflect = mul( vPosLocal, mWorldView );"
          "half3 vNormReflect = mul( vNormLocal, mWorldView );"
          "Output.TexUV1.xy = (reflect( normalize( -vEyeReflect ), vNormReflect ) * 0.5) + 0.5;";
    // Divides by w and maps x and y from -1..1 to 0..1, flipping y, then offsets them by the
    // view-space normal scaled by the slide values.
    constexpr const char* kTexScreen = "half3 vNormView = mul( Input.Normal, mWorldView );"
                                       "half w = 1.0 / vPosProj.w;"
                                       "half u = (((vPosProj.x * w) *  0.5f) + 0.5);"
                                       "half v = (((vPosProj.y * w) * -0.5f) + 0.5);"
                                       "Output.TexUV0.x = u + vNormView.x * SlideTextureU;"
                                       "Output.TexUV0.y = v + vNormView.y * SlideTextureV;";
    constexpr const char* kEnd = "return Output; }"
                                 "technique Technique00 { pass Pass00 {"
                                 "VertexShader = compile vs_2_0 VertexShader_00(); } }";

    // Largest palette take_palette accepts; the smallest is 1.
    constexpr uint32_t kMaxPalette = 32;

    // The tokens of one piece, made once.
    const std::vector<Token>& piece(const char* text)
    {
        // Keyed by the constant's address rather than its text, so only the piece constants above
        // belong here; the token views point into those literals, and no error text is requested.
        static std::map<const char*, std::vector<Token>> cache;
        auto it = cache.find(text);
        if (it == cache.end()) {
            std::vector<Token> tokens;
            tokenize(text, tokens, nullptr);
            it = cache.emplace(text, std::move(tokens)).first;
        }
        return it->second;
    }

    // Walks the input with a cursor, trying fixed pieces at it. furthest_ keeps the deepest index
    // any attempt reached, so an optional piece that fails partway still decides the error: with
    // 'mWorldView' changed, the cursor stays before 'half4x4', the next piece fails at that index,
    // and the message names the changed token.
    class Matcher {
    public:
        explicit Matcher(const std::vector<Token>& input)
            : in_(input)
        {
        }

        // Takes the whole piece or nothing; remembers how far any attempt got.
        bool take(const char* text)
        {
            const std::vector<Token>& want = piece(text);
            for (size_t k = 0; k < want.size(); ++k) {
                // Running out of input records an index equal to the input size, which unmatched
                // reports as the end of the text; on any mismatch the cursor is left where it was.
                if (pos_ + k >= in_.size() || in_[pos_ + k].text != want[k].text) {
                    furthest_ = std::max(furthest_, pos_ + k);
                    return false;
                }
            }
            pos_ += want.size();
            furthest_ = std::max(furthest_, pos_);
            return true;
        }

        // The bone palette declaration with its size: "half4x3 mBoneMatrixArray [ N ] ;".
        bool take_palette(uint32_t* size, std::string* error)
        {
            // Matched token by token rather than as a piece, because the size token varies.
            static constexpr const char* kHeadTokens[] = { "half4x3", "mBoneMatrixArray", "[" };
            for (size_t k = 0; k < 3; ++k)
                if (pos_ + k >= in_.size() || in_[pos_ + k].text != kHeadTokens[k]) {
                    furthest_ = std::max(furthest_, pos_ + k);
                    return false;
                }
            // Tokens 3 to 5 are the size, ']' and ';'; if the closing pair is absent the recorded
            // position is the size token, or the end when input runs out.
            if (pos_ + 5 >= in_.size() || in_[pos_ + 4].text != "]" || in_[pos_ + 5].text != ";") {
                furthest_ = std::max(furthest_, std::min(pos_ + 3, in_.size()));
                return false;
            }
            const Token& number = in_[pos_ + 3];
            uint32_t value = 0;
            // At most nine digits keeps value below a billion, so it cannot overflow 32 bits; a
            // token such as '8f' or '0.5' fails the digit test.
            bool digits = !number.text.empty() && number.text.size() <= 9;
            for (char c : number.text)
                digits = digits && c >= '0' && c <= '9';
            if (digits)
                for (char c : number.text)
                    value = value * 10 + uint32_t(c - '0');
            // A bad size sets error and returns false, which recognise treats as final rather than
            // as no palette; '[33]' gives 33 > 32 and '[0]' gives 0 < 1.
            if (!digits || value < 1 || value > kMaxPalette) {
                char text[160];
                std::snprintf(text, sizeof text, "line %u: a bone palette of '%.*s' matrices (1 to %u fit vs_2_0)",
                    number.line, int(std::min<size_t>(number.text.size(), 32)), number.text.data(), kMaxPalette);
                *error = text;
                return false;
            }
            *size = value;
            pos_ += 6;
            furthest_ = std::max(furthest_, pos_);
            return true;
        }

        bool at_end() const { return pos_ == in_.size(); }
        size_t position() const { return pos_; }

        // "line N: unexpected 'x'" for the first token no attempt could match.
        std::string unmatched() const
        {
            char text[200];
            if (furthest_ >= in_.size()) {
                const uint32_t line = in_.empty() ? 1 : in_.back().line;
                std::snprintf(text, sizeof text, "line %u: unexpected end of the effect text", line);
            } else {
                const Token& t = in_[furthest_];
                std::snprintf(text, sizeof text,
                    "line %u: unexpected '%.*s' (only the engine's generated vertex shaders are supported)", t.line,
                    int(std::min<size_t>(t.text.size(), 64)), t.text.data());
            }
            return text;
        }

        uint32_t line_at(size_t index) const { return index < in_.size() ? in_[index].line : 1; }

    private:
        // Held by reference, so the token vector must outlive the matcher.
        const std::vector<Token>& in_;
        size_t pos_ = 0;
        size_t furthest_ = 0;
    };

    // Takes pieces in the generator's fixed order and fills c as optional ones are found. It
    // returns at the first required piece that does not match, with the matcher's message unless a
    // more specific one applies.
    bool recognise(const std::vector<Token>& tokens, Configuration& c, std::string& error)
    {
        Matcher m(tokens);
        auto unmatched = [&] {
            error = m.unmatched();
            return false;
        };
        if (!m.take(kDeclarations))
            return unmatched();
        const bool morph = m.take(kMorphDeclaration);
        bool skinned = false;
        if (!morph) {
            // A failed take_palette with error still empty means there is no palette here; a set
            // error means a bad size. This relies on error arriving empty, and tokenize writes it
            // only on failure.
            if (m.take_palette(&c.palette, &error))
                skinned = true;
            else if (!error.empty())
                return false;
        }
        // Each optional declaration is tried once at the cursor, so declarations in another order
        // fail at a later required piece.
        const bool lights = m.take(kLightDeclarations);
        c.specular = m.take(kCameraDeclaration);
        const bool worldView = m.take(kWorldViewDeclaration);
        c.input = morph ? InputKind::Morph : skinned ? InputKind::Skinned : InputKind::Plain;
        c.colour = lights ? ColourKind::Lights : ColourKind::Material;

        if (!m.take(morph ? kInputMorph : skinned ? kInputSkinned : kInputPlain) || !m.take(kOutput) || !m.take(kHead))
            return unmatched();
        if (skinned) {
            if (!m.take(kBodySkinned))
                return unmatched();
            // Tries one to four influences in turn and stops at the first full match; this relies
            // on c.influences starting at zero. The pieces share leading statements, so a failed
            // attempt only advances furthest_; with none matching, the error names the deepest
            // token any attempt reached.
            for (uint32_t k = 0; k < 4 && c.influences == 0; ++k)
                if (m.take(kInfluence[k]))
                    c.influences = k + 1;
            if (c.influences == 0 || !m.take(kSkinnedEnd))
                return unmatched();
        } else if (!m.take(kLocals) || !m.take(morph ? kBodyMorph : kBodyPlain) || !m.take(kTransform)) {
            return unmatched();
        }
        if (!m.take(kFog) || !m.take(lights ? kColourLights : kColourMaterial))
            return unmatched();
        if (c.specular) {
            const size_t start = m.position();
            // A specular text without lights must still match kSpecular in full; only then is the
            // undeclared-identifier error given instead of an unmatched one.
            if (!m.take(kSpecular))
                return unmatched();
            if (!lights) {
                // The highlight reads light 0, which only the lit colour declares.
                const std::vector<Token>& want = piece(kSpecular);
                // The first LightDirection is token 14 of the piece, after 'float3 vEye =
                // normalize ( vCameraPos - vPosLocal ) ; float3 L = -', so the reported line is
                // that of token start + 14.
                size_t at = 0;
                while (at < want.size() && want[at].text != "LightDirection")
                    ++at;
                char text[120];
                std::snprintf(
                    text, sizeof text, "line %u: undeclared identifier 'LightDirection'", m.line_at(start + at));
                error = text;
                return false;
            }
        } else if (!m.take(kNoSpecular)) {
            return unmatched();
        }
        // Sphere is tried before screen; sliding coordinates leave c.coordinates as constructed,
        // which the tests expect to be CoordinateKind::Slide.
        if (worldView) {
            if (m.take(kTexSphere))
                c.coordinates = CoordinateKind::SphereReflection;
            else if (m.take(kTexScreen))
                c.coordinates = CoordinateKind::ScreenProjection;
            else
                return unmatched();
        } else if (!m.take(kTexSlide)) {
            return unmatched();
        }
        if (!m.take(kEnd))
            return unmatched();
        // Tokens after the technique are refused; the message names the token at furthest_, which
        // is then the first extra token, as 'extra' in the tests.
        if (!m.at_end()) {
            error = m.unmatched();
            return false;
        }
        return true;
    }

} // namespace

bool recognise_effect_text(const void* data, uint32_t size, Configuration* configuration, std::string* errors)
{
    std::string error;
    // Starts default-constructed, with zero influences, which the influence loop in recognise
    // depends on.
    Configuration c;
    bool ok = false;
    // Checked in this order: no data, then the compiled-effect header (needing at least four
    // bytes), then the tokens.
    if (!data || size == 0) {
        error = "no effect data";
    } else if (size >= 4 && std::memcmp(data, "\x01\x09\xFF\xFE", 4) == 0) {
        error = "compiled effects are not supported; only the engine's generated vertex shaders are";
    } else {
        std::vector<Token> tokens;
        // A tokenize failure leaves its own message in error, such as a stray byte or a comment
        // left open.
        if (tokenize(std::string_view(static_cast<const char*>(data), size), tokens, &error))
            ok = recognise(tokens, c, error);
    }
    // Each output is written only on its own outcome, configuration on success and errors on
    // failure; either may be null.
    if (ok && configuration)
        *configuration = c;
    if (!ok && errors)
        *errors = error;
    return ok;
}

} // namespace plat::fx
