#pragma once

// Mesh: triangles ready for a back end, and the 9-slice grid that cuts a
// bordered sprite into them.

#include <vector>

#include "engine/render/DrawList.h"
#include "engine/render/ImageInfo.h"

namespace engine {

// Triangles ready for a back end: positions in canvas pixels, texture
// coordinates 0..1 with (0, 0) at the picture's top-left, as image files and
// GPUs store rows.
struct MeshVertex {
    Vec2 position;
    Vec2 uv;
    Color color;
};

struct Mesh {
    std::vector<MeshVertex> vertices;
    std::vector<int> indices;  // three per triangle
    // True while every triangle pair came from AddQuad: four vertices each,
    // in order around the quad, which back ends may draw as rectangles.
    bool onlyQuads = true;

    void Clear() { vertices.clear(), indices.clear(), onlyQuads = true; }
    // A quad from four corners in order around it (any winding).
    void AddQuad(const MeshVertex& a, const MeshVertex& b, const MeshVertex& c,
                 const MeshVertex& d);
};

// The cells of a 9-slice: edges in destination pixels (x from left, y from
// bottom) and the matching texture coordinates. Borders shrink in proportion
// when the destination is smaller than the two borders together.
struct SliceGrid {
    float x[4];
    float y[4];
    float u[4];
    float v[4];
};
SliceGrid MakeSliceGrid(const Rect& dst, Vec2 nativeSize, const SliceBorder& border);

// Appends the triangles of a sprite draw. `info` is the sprite's (unused when
// the draw has no sprite).
void BuildSpriteMesh(const SpriteDraw& draw, const ImageInfo* info, Mesh& out);
// Appends a filled rectangle, rounded when the draw asks for it.
void BuildRectMesh(const RectDraw& draw, Mesh& out);

}  // namespace engine
