/*
 * Records a frame's draw calls as a list of commands, each stamped with the layer, clip and shift
 * in force when it was made. BeginFrame comes first, then the drawing, then EndFrame, which orders
 * the list by layer and compares it with the last frame. Calls that would show nothing are dropped
 * before they are recorded.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <cassert>
#include <variant>

namespace engine {

size_t DrawList::CountSprites() const {
    return std::count_if(commands.begin(), commands.end(), [](const DrawCommand& c) {
        return std::holds_alternative<SpriteDraw>(c.what);
    });
}
size_t DrawList::CountRects() const {
    return std::count_if(commands.begin(), commands.end(), [](const DrawCommand& c) {
        return std::holds_alternative<RectDraw>(c.what);
    });
}
size_t DrawList::CountTexts() const {
    return std::count_if(commands.begin(), commands.end(), [](const DrawCommand& c) {
        return std::holds_alternative<TextDraw>(c.what);
    });
}

// Both are borrowed and must outlive the renderer.
Renderer::Renderer(SpriteLibrary& sprites, FontMetrics& metrics)
    : sprites_(sprites), metrics_(&metrics) {}

void Renderer::BeginFrame() {
    assert(clips_.empty() && "PushClip without PopClip in the last frame");
    // The finished frame becomes the one to compare with; its storage is reused.
    std::swap(list_, previous_);
    list_.commands.clear();
    // The swap brought in an older clear colour, so the latest one is carried over.
    list_.clearColor = previous_.clearColor;
    clips_.clear();
    layer_ = 0;
    sorted_ = true;
}

const DrawList& Renderer::EndFrame() {
    assert(clips_.empty() && "PushClip without PopClip in this frame");
    clips_.clear();
    if (!sorted_) {
        // The sort must be stable: calls within one layer keep the order they were made in.
        std::stable_sort(
            list_.commands.begin(), list_.commands.end(),
            [](const DrawCommand& a, const DrawCommand& b) { return a.layer < b.layer; });
        sorted_ = true;
    }
    changed_ = !ended_ || !(list_ == previous_);
    ended_ = true;
    return list_;
}

void Renderer::Add(DrawCommand&& command) {
    command.layer = layer_;
    if (!clips_.empty()) {
        // Fully clipped away: nothing to draw.
        if (clips_.back().IsEmpty()) return;
        command.clip = clips_.back();
    }
    if (shift_.x != 0 || shift_.y != 0) {
        std::visit(
            [this](auto& what) {
                what.transform = Affine2::Translate(shift_.x, shift_.y) * what.transform;
            },
            command.what);
        // Only the command's copy moves; the stack stays unshifted, so nested clips still
        // intersect in one space.
        if (command.clip) {
            command.clip->x += shift_.x;
            command.clip->y += shift_.y;
        }
    }
    // While the flag holds, the last command has the highest layer, so checking it is enough:
    // layers 0, 2, 1 clear the flag at the third call.
    if (!list_.commands.empty() && list_.commands.back().layer > layer_) sorted_ = false;
    list_.commands.push_back(std::move(command));
}

void Renderer::DrawSprite(const SpriteDraw& draw) {
    if (draw.color.a <= 0 || draw.rect.IsEmpty()) return;
    if (draw.filled && draw.fillAmount <= 0) return;
    Add(DrawCommand{draw, 0, std::nullopt});
}

void Renderer::DrawRect(const RectDraw& draw) {
    if (draw.color.a <= 0 || draw.rect.IsEmpty()) return;
    Add(DrawCommand{draw, 0, std::nullopt});
}

void Renderer::DrawText(const TextDraw& draw) {
    if (draw.style.color.a <= 0 || draw.text.empty()) return;
    Add(DrawCommand{draw, 0, std::nullopt});
}

Vec2 Renderer::MeasureText(std::string_view text, const TextStyle& style, float wrapWidth) {
    return MeasureTextSize(text, style, wrapWidth, *metrics_);
}

void Renderer::PushClip(const Rect& canvasRect) {
    // Each entry is already cut by those below it, so Add reads just the top: 0..100 then 50..150
    // leaves 50..100.
    clips_.push_back(clips_.empty() ? canvasRect : clips_.back().Intersect(canvasRect));
}

void Renderer::PopClip() {
    assert(!clips_.empty() && "PopClip without a PushClip");
    if (!clips_.empty()) clips_.pop_back();
}

}  // namespace engine
