/*
 * Generates the text of an effect that holds a single vertex shader, pieced together from fixed
 * fragments. ShaderNormaliseFlags first resolves the flag word so that exactly one input layout,
 * one texture-coordinate mode and one colour mode are set, while Specular is left as given.
 * ShaderParameterFlagsOf derives a bit mask from that same word. ShaderBuildSource emits
 * declarations, the input and output structures, the shader body and a technique, in that order.
 * The body fragments share local variable names, so the input layout decides which fragments may
 * follow.
 */
#include "engine/model3d/shader_source.h"

#include <cstdio>

namespace {

// Headings are comments in the generated text, so they change nothing the compiler sees.
constexpr const char* kRule = "//-------------------------------------------------------------\n";

// Appends three lines. For example, "VARIABLE" gives the rule, then "// VARIABLE", then the rule
// again.
void Heading(std::string& s, const char* title)
{
    s += kRule;
    s += "// ";
    s += title;
    s += "\n";
    s += kRule;
}

// ---- Pieces ---------------------------------------------------------------------------------

constexpr const char* kDeclarations = "half4x4 mTransform;\t\t\t\t// 座標変換行列\n"
                                      "half VertexExtrusion;\t\t\t// 頂点の押し出し量\n"
                                      "half FogParameter[2];\t\t\t// フォグのパラメータ\n"
                                      "half4 FogTransform;\t\t\t\t// フォグ深度の変換\n"
                                      "half SlideTextureU;\t\t\t\t// テクスチャスライドＵ\n"
                                      "half SlideTextureV;\t\t\t\t// テクスチャスライドＶ\n"
                                      "half4 MaterialDiffuse;\t\t\t// マテリアルの色\n";

constexpr const char* kMorphDeclaration = "half MorphWeight;\t\t\t\t// モーフィングの重み\n";

constexpr const char* kLightDeclarations = "half4 LightAmbient;\t\t\t\t// 環境光\n"
                                           "half4 LightSpecular;\t\t\t// スペキュラ色\n"
                                           "half4 LightDirection[4];\t\t// ライトの向き\n"
                                           "half4 LightColor[4];\t\t\t// ライトの色\n";

constexpr const char* kCameraDeclaration = "half4 vCameraPos;\t\t\t\t// カメラ位置\n";

constexpr const char* kWorldViewDeclaration = "half4x4 mWorldView;\t\t\t\t// ワールドビュー行列\n";

// Each input structure must match the body that reads it. Only the morph layout carries target
// position and normal, and only the skinned layout carries blend weights and indices.
constexpr const char* kInputPlain = "struct VS_INPUT\n"
                                    "{\n"
                                    "\thalf4 Position\t\t: POSITION;\t\t// 位置\n"
                                    "\thalf3 Normal\t\t: NORMAL;\t\t// 法線\n"
                                    "\thalf4 Color\t\t\t: COLOR0;\t\t// 頂点色\n"
                                    "\thalf2 TexUV\t\t\t: TEXCOORD0;\t\t// テクスチャ座標\n"
                                    "};\n\n";

constexpr const char* kInputMorph = "struct VS_INPUT\n"
                                    "{\n"
                                    "\thalf4 Position\t\t: POSITION;\t\t// 位置\n"
                                    "\thalf3 Normal\t\t: NORMAL;\t\t// 法線\n"
                                    "\thalf4 TPosition\t\t: POSITION1;\t\t// モーフ先の位置\n"
                                    "\thalf3 TNormal\t\t: NORMAL1;\t\t// モーフ先の法線\n"
                                    "\thalf4 Color\t\t\t: COLOR0;\t\t// 頂点色\n"
                                    "\thalf2 TexUV\t\t\t: TEXCOORD0;\t\t// テクスチャ座標\n"
                                    "};\n\n";

constexpr const char* kInputSkinned = "struct VS_INPUT\n"
                                      "{\n"
                                      "\thalf4 Position\t\t: POSITION;\t\t// 位置\n"
                                      "\thalf3 Normal\t\t: NORMAL;\t\t// 法線\n"
                                      "\thalf4 BlendWeights\t: BLENDWEIGHT;\t// ブレンドの重み\n"
                                      "\thalf4 BlendIndices\t: BLENDINDICES;\t// ボーン番号（色として届く）\n"
                                      "\thalf4 Color\t\t\t: COLOR0;\t\t// 頂点色\n"
                                      "\thalf2 TexUV\t\t\t: TEXCOORD0;\t\t// テクスチャ座標\n"
                                      "};\n\n";

constexpr const char* kOutput = "struct VS_OUTPUT\n"
                                "{\n"
                                "\thalf4 Position\t\t: POSITION;\t\t// 位置\n"
                                "\thalf4 Color\t\t\t: COLOR0;\t\t// 色\n"
                                "\thalf4 Specular\t\t: COLOR1;\t\t// スペキュラ\n"
                                "\thalf2 TexUV0\t\t: TEXCOORD0;\t\t// テクスチャ座標０\n"
                                "\thalf3 TexUV1\t\t: TEXCOORD1;\t\t// テクスチャ座標１\n"
                                "\thalf Fog\t\t\t: FOG;\t\t\t// フォグ\n"
                                "};\n\n";

// Locals for the plain and morph bodies only. The skinned body declares its own, with vPosLocal as
// half3, so emitting both would declare the same names twice.
constexpr const char* kLocals = "\thalf4 vLightColor;\n"
                                "\thalf4 vPosLocal;\n"
                                "\thalf4 vPosProj;\n"
                                "\thalf3 vNormLocal;\n"
                                "\tVS_OUTPUT Output = (VS_OUTPUT)0;\n\n";

// The w component of the offset is 0, so extrusion moves only xyz along the normal.
constexpr const char* kBodyPlain
    = "\tvNormLocal = Input.Normal;\n"
      "\tvPosLocal = Input.Position + (half4(vNormLocal.x,vNormLocal.y,vNormLocal.z,0) * VertexExtrusion);\n";

// A linear blend toward the target. With MorphWeight 0 the source position is kept, with 1 the
// target is used, and with 0.25 the vertex moves a quarter of the way. The blended normal then
// drives extrusion.
constexpr const char* kBodyMorph
    = "\t// モーフィング\n"
      "\tvPosLocal = Input.Position - ((Input.Position - Input.TPosition) * MorphWeight);\n"
      "\tvNormLocal = Input.Normal - ((Input.Normal - Input.TNormal) * MorphWeight);\n"
      "\tvPosLocal = vPosLocal + (half4(vNormLocal.x,vNormLocal.y,vNormLocal.z,0) * VertexExtrusion);\n";

constexpr const char* kTransform = "\tvPosProj = mul( vPosLocal, mTransform );\n"
                                   "\tOutput.Position = vPosProj;\n\n";

// LastWeight starts at 1 and is reduced by the explicit weights, so the final bone takes whatever
// weight remains.
constexpr const char* kBodySkinned = "\thalf4 vLightColor;\n"
                                     "\thalf4 vPosProj;\n"
                                     "\thalf LastWeight = 1.0;\n"
                                     "\thalf3 vPosLocal = { 0, 0, 0 };\n"
                                     "\thalf3 vNormLocal = { 0, 0, 0 };\n"
                                     "\tVS_OUTPUT Output = (VS_OUTPUT)0;\n\n"
                                     "\t// ボーン番号は色で届くので UBYTE4 の頂点データに頼らない\n"
                                     "\tint4 IndexVector = D3DCOLORtoUBYTE4( Input.BlendIndices );\n\n";

// With one bone, no weight is applied and the bone matrix transforms the vertex fully.
constexpr const char* kInfluence1 = "\t// ボーン１本\n"
                                    "\tvPosLocal = mul( Input.Position, mBoneMatrixArray[IndexVector.x]);\n"
                                    "\tvNormLocal = mul( Input.Normal, mBoneMatrixArray[IndexVector.x]);\n";

// Only BlendWeights.x is read. For example, x = 0.7 gives the second bone 0.3, whatever
// BlendWeights.y holds, so the weights always sum to 1.
constexpr const char* kInfluence2
    = "\t// ボーン２本\n"
      "\tvPosLocal += mul( Input.Position, mBoneMatrixArray[IndexVector.x]) * Input.BlendWeights.x;\n"
      "\tvNormLocal += mul( Input.Normal, mBoneMatrixArray[IndexVector.x]) * Input.BlendWeights.x;\n"
      "\tLastWeight -= Input.BlendWeights.x;\n"
      "\tvPosLocal += mul( Input.Position, mBoneMatrixArray[IndexVector.y]) * LastWeight;\n"
      "\tvNormLocal += mul( Input.Normal, mBoneMatrixArray[IndexVector.y]) * LastWeight;\n";

constexpr const char* kInfluence3
    = "\t// ボーン３本\n"
      "\tvPosLocal += mul( Input.Position, mBoneMatrixArray[IndexVector.x]) * Input.BlendWeights.x;\n"
      "\tvNormLocal += mul( Input.Normal, mBoneMatrixArray[IndexVector.x]) * Input.BlendWeights.x;\n"
      "\tvPosLocal += mul( Input.Position, mBoneMatrixArray[IndexVector.y]) * Input.BlendWeights.y;\n"
      "\tvNormLocal += mul( Input.Normal, mBoneMatrixArray[IndexVector.y]) * Input.BlendWeights.y;\n"
      "\tLastWeight -= Input.BlendWeights.x + Input.BlendWeights.y;\n"
      "\tvPosLocal += mul( Input.Position, mBoneMatrixArray[IndexVector.z]) * LastWeight;\n"
      "\tvNormLocal += mul( Input.Normal, mBoneMatrixArray[IndexVector.z]) * LastWeight;\n";

// For example, x = 0.4, y = 0.3, z = 0.2 leaves 0.1 for the bone in IndexVector.w.
constexpr const char* kInfluence4
    = "\t// ボーン４本\n"
      "\tvPosLocal += mul( Input.Position, mBoneMatrixArray[IndexVector.x]) * Input.BlendWeights.x;\n"
      "\tvNormLocal += mul( Input.Normal, mBoneMatrixArray[IndexVector.x]) * Input.BlendWeights.x;\n"
      "\tvPosLocal += mul( Input.Position, mBoneMatrixArray[IndexVector.y]) * Input.BlendWeights.y;\n"
      "\tvNormLocal += mul( Input.Normal, mBoneMatrixArray[IndexVector.y]) * Input.BlendWeights.y;\n"
      "\tvPosLocal += mul( Input.Position, mBoneMatrixArray[IndexVector.z]) * Input.BlendWeights.z;\n"
      "\tvNormLocal += mul( Input.Normal, mBoneMatrixArray[IndexVector.z]) * Input.BlendWeights.z;\n"
      "\tLastWeight -= Input.BlendWeights.x + Input.BlendWeights.y + Input.BlendWeights.z;\n"
      "\tvPosLocal += mul( Input.Position, mBoneMatrixArray[IndexVector.w]) * LastWeight;\n"
      "\tvNormLocal += mul( Input.Normal, mBoneMatrixArray[IndexVector.w]) * LastWeight;\n";

// A vertex blends at most four bones; anything else must not compile.
constexpr const char* kInfluenceTooMany = "#error \"too many bone influences\"\n";

// The bone matrices produce three components, so w is rebuilt as 1.0 before projection.
constexpr const char* kSkinnedEnd = "\n\tvPosLocal += vNormLocal * VertexExtrusion;\n"
                                    "\tvPosProj = mul( half4( vPosLocal, 1.0), mTransform );\n"
                                    "\tOutput.Position = vPosProj;\n\n";

// Fog reads vPosLocal after the body, so every body must have set it. The result is clamped to
// 0..1: with FogParameter {-0.01, 1}, a FogZ of 50 gives 0.5.
constexpr const char* kFog = "\t// フォグ\n"
                             "\thalf FogZ = mul( vPosLocal, FogTransform );\n"
                             "\tOutput.Fog = saturate( FogZ * FogParameter[0] + FogParameter[1] );\n\n";

constexpr const char* kColourMaterial = "\t// 色\n"
                                        "\tOutput.Color = MaterialDiffuse * Input.Color;\n\n";

// Ambient light plus four directional lights, each clamped to 0..1. The dot product is negated, so
// a normal facing against a light's direction is lit fully: direction (0,0,1) with normal (0,0,-1)
// gives 1. Alpha is forced to 1, leaving alpha to the material and vertex colour.
constexpr const char* kColourLights
    = "\t// ライティング\n"
      "\tvLightColor = LightAmbient;\n"
      "\tvLightColor += LightColor[0] * saturate( -dot( LightDirection[0].xyz, vNormLocal ) );\n"
      "\tvLightColor += LightColor[1] * saturate( -dot( LightDirection[1].xyz, vNormLocal ) );\n"
      "\tvLightColor += LightColor[2] * saturate( -dot( LightDirection[2].xyz, vNormLocal ) );\n"
      "\tvLightColor += LightColor[3] * saturate( -dot( LightDirection[3].xyz, vNormLocal ) );\n"
      "\tvLightColor.a = 1.0;\n"
      "\tOutput.Color = vLightColor * MaterialDiffuse * Input.Color;\n\n";

// Reflects the eye vector about the normal, compares it with light 0, raises the result to the
// fifth power and caps it at 1.
constexpr const char* kSpecular = "\t// スペキュラ（ライト０のみ）\n"
                                  "\tfloat3 vEye = normalize( vCameraPos - vPosLocal );\n"
                                  "\tfloat3 L = -LightDirection[0];\n"
                                  "\tfloat3 N = vNormLocal;\n"
                                  "\tfloat3 R = -vEye + (2.0 * dot( N, vEye ) * N);\n"
                                  "\tOutput.Specular = min( 1, pow( max( 0, dot( L, R ) ), 5 ) );\n\n";

// Written explicitly so that output stays zero when Specular is off.
constexpr const char* kNoSpecular = "\tOutput.Specular = half4(0,0,0,0);\n\n";

constexpr const char* kTexSlide = "\t// テクスチャ座標\n"
                                  "\tOutput.TexUV0.xy = Input.TexUV.xy + half2(SlideTextureU,SlideTextureV);\n"
                                  "\tOutput.TexUV1.xy = Input.TexUV.xy + half2(SlideTextureU,SlideTextureV);\n\n";

// Maps each reflection component from -1..1 into 0..1: -1 gives 0 and 0 gives 0.5.
constexpr const char* kTexSphere
    = "\t// テクスチャ座標（スフィアマップ）\n"
      "\tOutput.TexUV0.xy = Input.TexUV.xy + half2(SlideTextureU,SlideTextureV);\n"
      "\thalf4 vEyeReflect = mul( vPosLocal, mWorldView );\n"
      "\thalf3 vNormReflect = mul( vNormLocal, mWorldView );\n"
      "\tOutput.TexUV1.xy = (reflect( normalize( -vEyeReflect ), vNormReflect ) * 0.5) + 0.5;\n\n";

// Projects the vertex to screen space: x/w = 1 gives u = 1, while y/w = 1 gives v = 0 because of
// the -0.5 flip. Each coordinate is then offset by the view-space normal, scaled by the slide
// values. This fragment needs vPosProj, which both bodies set.
constexpr const char* kTexScreen = "\t// テクスチャ座標（スクリーン投影）\n"
                                   "\thalf3 vNormView = mul( Input.Normal, mWorldView );\n"
                                   "\thalf w = 1.0 / vPosProj.w;\n"
                                   "\thalf u = (((vPosProj.x * w) *  0.5f) + 0.5);\n"
                                   "\thalf v = (((vPosProj.y * w) * -0.5f) + 0.5);\n"
                                   "\tOutput.TexUV0.x = u + vNormView.x * SlideTextureU;\n"
                                   "\tOutput.TexUV0.y = v + vNormView.y * SlideTextureV;\n\n";

// One technique with one pass, which compiles VertexShader_00 for vs_2_0. That name must match
// what Head(0) emits.
constexpr const char* kTechnique = "technique Technique00\n"
                                   "{\n"
                                   "\tpass Pass00\n"
                                   "\t{\n"
                                   "\t\tVertexShader = compile vs_2_0 VertexShader_00();\n"
                                   "\t}\n"
                                   "}\n";

// The two formatted pieces go through a work buffer of the generator's fixed size.
std::string BoneDeclaration(int paletteSize)
{
    char work[1024];
    // snprintf truncates at the buffer size. This format plus any int fits well inside it.
    std::snprintf(work, sizeof work, "half4x3 mBoneMatrixArray[%d];\t// ボーン行列パレット\n", paletteSize);
    return work;
}

std::string Head(int index)
{
    char work[1024];
    // The index is zero-padded: 0 gives VertexShader_00 and 7 gives VertexShader_07.
    std::snprintf(work, sizeof work, "VS_OUTPUT VertexShader_%02d( const VS_INPUT Input )\n{\n", index);
    return work;
}

} // namespace

ShaderFlags ShaderNormaliseFlags(ShaderFlags flags, uint32_t maxFaceInfluences, uint32_t paletteSize)
{
    using namespace ShaderFlag;
    // Input priority runs Plain, then Morph, then Skinned. For example, Morph|Skinned with
    // influences 2 and palette 8 becomes Morph alone, because Morph clears Skinned before that
    // check runs.
    if (!(flags & (InputPlain | InputMorph | InputSkinned))) {
        flags |= InputPlain;
    } else {
        if (flags & InputPlain)
            flags &= ~(InputMorph | InputSkinned);
        if (flags & InputMorph)
            flags &= ~(InputPlain | InputSkinned);
        if (flags & InputSkinned) {
            // Skinned needs both counts to be non-zero. Skinned with four influences but a palette
            // of 0 falls back to InputPlain.
            if (maxFaceInfluences != 0 && paletteSize != 0)
                flags &= ~(InputPlain | InputMorph);
            else
                flags = (flags & ~(InputMorph | InputSkinned)) | InputPlain;
        }
    }
    // Texture priority runs Slide, then SphereReflection, then ScreenProjection. When none is set,
    // Slide is the default.
    if (!(flags & (TexSlide | TexSphereReflection | TexScreenProjection))) {
        flags |= TexSlide;
    } else {
        if (flags & TexSlide)
            flags &= ~(TexSphereReflection | TexScreenProjection);
        if (flags & TexSphereReflection)
            flags &= ~(TexSlide | TexScreenProjection);
        if (flags & TexScreenProjection)
            flags &= ~(TexSlide | TexSphereReflection);
    }
    // Material colour is the default and wins over lights when both are set.
    if (!(flags & (ColourMaterial | ColourLights)))
        flags |= ColourMaterial;
    if (flags & ColourMaterial)
        flags &= ~ColourLights;
    if (flags & ColourLights)
        flags &= ~ColourMaterial;
    return flags;
}

ShaderParameterFlags ShaderParameterFlagsOf(ShaderFlags f)
{
    using namespace ShaderFlag;
    // The base mask depends on InputMorph, and the other bits are ORed in. Morph with lights gives
    // 0x9E1|0x10 = 0x9F1. Skinned with sphere reflection gives 0x8E1|0x8|0x4 = 0x8ED.
    ShaderParameterFlags p = (f & InputMorph) ? 0x9E1 : 0x8E1;
    if (f & InputSkinned)
        p |= 0x8;
    if (f & ColourLights)
        p |= 0x10;
    if (f & Specular)
        p |= 0x200;
    if (f & (TexSphereReflection | TexScreenProjection))
        p |= 0x4;
    return p;
}

// Expects a word from ShaderNormaliseFlags. The structure choice tests Morph first, but the body
// tests Skinned first, so the two agree only when a single input bit is set.
std::string ShaderBuildSource(ShaderFlags f, uint32_t maxFaceInfluences, uint32_t paletteSize)
{
    using namespace ShaderFlag;
    std::string s;
    // Capacity only. The text may grow past it.
    s.reserve(8192);
    Heading(s, "VARIABLE");
    s += kDeclarations;
    // Each optional declaration is emitted under the same flag that selects the fragment using it,
    // so the body never names an undeclared parameter.
    if (f & InputMorph)
        s += kMorphDeclaration;
    if (f & InputSkinned)
        s += BoneDeclaration(static_cast<int>(paletteSize));
    if (f & ColourLights)
        s += kLightDeclarations;
    if (f & Specular)
        s += kCameraDeclaration;
    if (f & (TexSphereReflection | TexScreenProjection))
        s += kWorldViewDeclaration;
    s += "\n";

    Heading(s, "VERTEX_SHADER INPUT");
    s += (f & InputMorph) ? kInputMorph : (f & InputSkinned) ? kInputSkinned : kInputPlain;
    Heading(s, "VERTEX_SHADER OUTPUT");
    s += kOutput;
    Heading(s, "VERTEX SHADER");
    s += Head(0);

    if (f & InputSkinned) {
        s += kBodySkinned;
        // Zero or more than four influences emit #error, so compilation fails and CreateFromMemory
        // logs the error. Through CreateFromFlags, a count of 0 never gets here, because
        // normalisation has already replaced Skinned with Plain.
        switch (maxFaceInfluences) {
        case 1:
            s += kInfluence1;
            break;
        case 2:
            s += kInfluence2;
            break;
        case 3:
            s += kInfluence3;
            break;
        case 4:
            s += kInfluence4;
            break;
        default:
            s += kInfluenceTooMany;
            break;
        }
        s += kSkinnedEnd;
    } else {
        s += kLocals;
        s += (f & InputMorph) ? kBodyMorph : kBodyPlain;
        s += kTransform;
    }
    // These fragments come after either body because they read vPosLocal, vNormLocal and vPosProj.
    s += kFog;
    s += (f & ColourLights) ? kColourLights : kColourMaterial;
    s += (f & Specular) ? kSpecular : kNoSpecular;
    // Sphere reflection is tested before screen projection. A normalised word never has both set.
    s += (f & TexSphereReflection) ? kTexSphere : (f & TexScreenProjection) ? kTexScreen : kTexSlide;
    // The function is closed after the texture fragment. The technique follows, since it names
    // this function.
    s += "\treturn Output;\n}\n\n";
    Heading(s, "TECHNIQUE");
    s += kTechnique;
    return s;
}
