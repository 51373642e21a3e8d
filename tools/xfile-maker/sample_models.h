#pragma once
#include "tools/xfile-maker/xfile_writer.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The sample models the tests, the fuzzer's seeds and the sample resource set are made from.
namespace xmaker {

// cube: Root > Box with a transform, per-side normals, UVs, vertex colours, one inline
//   material with the texture "maps\cube.png" and one referenced top-level material.
// strip: Bone0 > Bone1 with a skinned strip bent over the joint and the animation set "Bend".
// ground: a flat 32x32 grid of textured quads.
// pair: two top-level frames side by side, Left (a red box) and Right (a green box with a small
//   yellow one on the child frame RightTop), and the animation set "Rise" lifting Right.
// tube: a skinned tube of about `triangles` triangles along a chain of up to 32 bones (for
//   benchmarks).
std::optional<std::vector<Node>> make_model(const std::string& name, uint32_t triangles = 0);

} // namespace xmaker
