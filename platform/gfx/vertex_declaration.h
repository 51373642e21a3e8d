#pragma once
#include "platform/gfx/types.h"
#include "platform/gfx/vertex_program.h"

#include <cstddef>
#include <span>
#include <vector>

namespace plat::gfx {

// The checked element list of a declaration, without its end marker. Only stream 0 is drawn from;
// an element in another stream, of a type past FLOAT16_4 or with a tessellation method is refused
// when the declaration is made, so a draw never meets an element it cannot read.
class DeclarationLayout {
public:
    // Reads elements up to decl_end (at most 64); invalid_call for a list it cannot take.
    static Result parse(const VertexElement* elements, DeclarationLayout& out);

    const std::vector<VertexElement>& elements() const { return elements_; }
    // The bytes a vertex needs: the end of the furthest element.
    uint32_t min_stride() const { return min_stride_; }
    // Fills `in` from one vertex of at least min_stride() bytes.
    void decode(const std::byte* vertex, ProgramInput& in) const;

private:
    std::vector<VertexElement> elements_;
    uint32_t min_stride_ = 0;
};

// Size in bytes of an element type, 0 for a type the device cannot read.
uint32_t decl_type_size(uint8_t type);

} // namespace plat::gfx
