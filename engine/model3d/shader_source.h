#pragma once
#include <cstdint>
#include <string>

// The flag words of the generated vertex shaders and the effect parameters each one needs.
using ShaderFlags = uint32_t;
namespace ShaderFlag {
inline constexpr ShaderFlags InputPlain = 0x1;
inline constexpr ShaderFlags InputMorph = 0x2;
inline constexpr ShaderFlags InputSkinned = 0x4;
inline constexpr ShaderFlags ColourMaterial = 0x400;
inline constexpr ShaderFlags ColourLights = 0x800;
inline constexpr ShaderFlags Specular = 0x1000;
inline constexpr ShaderFlags TexSlide = 0x100000;
inline constexpr ShaderFlags TexSphereReflection = 0x200000;
inline constexpr ShaderFlags TexScreenProjection = 0x400000;
} // namespace ShaderFlag

using ShaderParameterFlags = uint32_t;

// Keeps one bit of each group as the generator does: the plain input, the slide coordinates and
// the material colour win over their rivals; a skinned request without influences or palette
// becomes plain.
ShaderFlags ShaderNormaliseFlags(ShaderFlags flags, uint32_t maxFaceInfluences, uint32_t paletteSize);

// The parameter flag word of an already normalised flag word.
ShaderParameterFlags ShaderParameterFlagsOf(ShaderFlags normalised);

// The effect text of a normalised flag word. Influences outside 1-4 leave a line the compiler
// refuses (a vertex blends at most four bones).
std::string ShaderBuildSource(ShaderFlags normalised, uint32_t maxFaceInfluences, uint32_t paletteSize);
