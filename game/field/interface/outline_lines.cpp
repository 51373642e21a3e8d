/*
 * Turns screen-space segments into two-vertex lines on the text writer's line list; a rectangle
 * outline is four such segments.
 */
#include "game/field/interface/outline_lines.h"

#include <array>

#include "engine/render2d/line2d.h"
#include "game/framework/text_writer.h"

void PushLine(float x1, float y1, float x2, float y2, float z, uint32_t colour)
{
    std::array<Vertex2D, 2> line {};
    line[0].x = x1;
    line[0].y = y1;
    line[1].x = x2;
    line[1].y = y2;
    for (Vertex2D& v : line) {
        // The depth is offset by the writer's own depth so lines sit with its text.
        v.z = z + TextWriter::kDepth;
        v.rhw = 1.0f;
        v.colour = colour;
    }
    // Without a line list the segment is dropped.
    if (CLine2D* list = TextWriter::GetLineList())
        list->Push(line.data(), 1);
}

void PushRectOutline(float x1, float y1, float x2, float y2, float z, uint32_t colour)
{
    PushLine(x1, y1, x2, y1, z, colour);
    PushLine(x1, y1, x1, y2, z, colour);
    PushLine(x2, y1, x2, y2, z, colour);
    PushLine(x1, y2, x2, y2, z, colour);
}
