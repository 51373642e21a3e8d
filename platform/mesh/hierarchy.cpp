#include "platform/mesh/hierarchy.h"

namespace plat::mesh {

void frame_destroy(HierarchyFrame* frame, AllocateHierarchy& allocator)
{
    // Siblings are walked in a loop and only children recurse, so a long sibling chain costs no
    // stack depth.
    while (frame) {
        HierarchyFrame* next = frame->sibling;
        for (HierarchyMeshContainer* c = frame->mesh_container; c;) {
            HierarchyMeshContainer* after = c->next;
            allocator.destroy_mesh_container(c);
            c = after;
        }
        frame_destroy(frame->first_child, allocator);
        allocator.destroy_frame(frame);
        frame = next;
    }
}

} // namespace plat::mesh
