#pragma once

// The calls of one frame, in the order they are drawn: by layer, then by
// submission. Back ends only read it.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "engine/render/Affine2.h"
#include "engine/render/Color.h"
#include "engine/render/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextStyle.h"

namespace engine {

// How a sprite is cut when only part of it shows (progress bars, timers).
// The numbers follow the usual UI image fill methods.
enum class FillMethod {
    Horizontal = 0,
    Vertical = 1,
    Radial360 = 4,
};

// Where a fill starts. Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top.
// Radial360: 0 bottom, 1 right, 2 top, 3 left.
using FillOrigin = int;

struct SpriteDraw {
    SpriteHandle sprite;           // null: a plain rectangle of `color`
    Rect rect;                     // where, before `transform`
    Affine2 transform;             // local -> canvas (rotation, scale of parents)
    Color color = Color::White();  // tint and opacity
    bool flipX = false;
    bool flipY = false;
    bool sliced = false;  // keep the sprite's 9-slice border unstretched
    bool filled = false;  // show only `fillAmount` of the sprite
    FillMethod fillMethod = FillMethod::Horizontal;
    FillOrigin fillOrigin = 0;
    float fillAmount = 1.0f;    // 0..1
    bool fillClockwise = true;  // radial fills
    // The part of the picture shown, in 0..1 of it with (0, 0) at its
    // bottom-left (a raw image's uv rectangle). Parts outside 0..1 clamp.
    Rect uvRect{0, 0, 1, 1};

    bool operator==(const SpriteDraw&) const = default;
};

struct RectDraw {
    Rect rect;
    Affine2 transform;
    Color color = Color::White();
    float cornerRadius = 0;  // canvas pixels; clamped to half the shorter side

    bool operator==(const RectDraw&) const = default;
};

struct TextDraw {
    Rect rect;  // the layout box; text may overflow it vertically
    Affine2 transform;
    std::string text;
    TextStyle style;

    bool operator==(const TextDraw&) const = default;
};

// One recorded draw call: what, on which layer, inside which clip.
struct DrawCommand {
    std::variant<SpriteDraw, RectDraw, TextDraw> what;
    int layer = 0;
    std::optional<Rect> clip;  // canvas rectangle; none = the whole canvas

    bool operator==(const DrawCommand&) const = default;
};

struct DrawList {
    std::vector<DrawCommand> commands;
    Color clearColor = Color::Black();  // the canvas behind everything

    // The same calls in the same order: the same picture.
    bool operator==(const DrawList&) const = default;

    // Counts of each kind, for tests and stats.
    size_t CountSprites() const;
    size_t CountRects() const;
    size_t CountTexts() const;
};

}  // namespace engine
