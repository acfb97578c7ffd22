#include "engine/backend/sdl/SdlPainter.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

SDL_Color ToSdl(const Color& c) {
    return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
}

// How much a transform stretches each local axis.
Vec2 AxisScale(const Affine2& m) {
    return {std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d)};
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, SpriteLibrary& library, SdlSprites& sprites,
                       SdlText& text)
    : renderer_(renderer), library_(library), sprites_(sprites), text_(text) {}

void SdlPainter::Paint(const DrawList& list, const Viewport& viewport) {
    viewport_ = viewport;
    toWindow_ = viewport.CanvasToWindowMap();
    stats_ = {};
    text_.SetScale(viewport.scale);
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RenderSetClipRect(renderer_, nullptr);
    SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
    SDL_RenderClear(renderer_);
    Rect c = viewport.CanvasInWindow();
    SDL_Color clear = ToSdl(list.clearColor);
    SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
    SDL_Rect canvasRect{static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y)),
                        static_cast<int>(std::lround(c.width)),
                        static_cast<int>(std::lround(c.height))};
    SDL_RenderFillRect(renderer_, &canvasRect);
    clipSet_ = false;
    for (const DrawCommand& cmd : list.commands) {
        if (!clipSet_ || cmd.clip != clip_) {
            Flush();
            SetClip(cmd.clip);
        }
        if (const auto* s = std::get_if<SpriteDraw>(&cmd.what)) {
            PaintSprite(*s);
        } else if (const auto* r = std::get_if<RectDraw>(&cmd.what)) {
            scratch_.Clear();
            BuildRectMesh(*r, scratch_);
            Queue(scratch_, nullptr);
        } else if (const auto* t = std::get_if<TextDraw>(&cmd.what)) {
            PaintText(*t);
        }
    }
    Flush();
    SDL_RenderSetClipRect(renderer_, nullptr);
}

void SdlPainter::SetClip(const std::optional<Rect>& clip) {
    clip_ = clip;
    clipSet_ = true;
    // Nothing spills into the letterbox bars.
    Rect area = clip ? clip->Intersect(canvas::Bounds()) : canvas::Bounds();
    Rect w = viewport_.CanvasRectToWindow(area);
    int x0 = static_cast<int>(std::lround(w.x)), y0 = static_cast<int>(std::lround(w.y));
    int x1 = static_cast<int>(std::lround(w.XMax())), y1 = static_cast<int>(std::lround(w.YMax()));
    SDL_Rect r{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    SDL_RenderSetClipRect(renderer_, &r);
}

void SdlPainter::PaintSprite(const SpriteDraw& d) {
    const Sprite* sprite = library_.Get(d.sprite);
    SDL_Texture* texture = nullptr;
    if (sprite) {
        float pixelScale = viewport_.scale;
        if (!d.sliced || sprite->info.border.IsZero()) {
            // Rasterise near the size it shows at; sliced borders show at native size.
            Vec2 axis = AxisScale(d.transform);
            pixelScale *= std::max(d.rect.width * axis.x / std::max(sprite->info.width, 1.0f),
                                   d.rect.height * axis.y / std::max(sprite->info.height, 1.0f));
        }
        texture = sprites_.Get(d.sprite, pixelScale);
        if (!texture) return;  // undecodable: already logged
    } else if (d.sprite) {
        return;  // a handle this library does not know
    }
    scratch_.Clear();
    BuildSpriteMesh(d, sprite ? &sprite->info : nullptr, scratch_);
    Queue(scratch_, texture);
}

void SdlPainter::PaintText(const TextDraw& d) {
    TextLayout layout = LayOutText(d.text, d.style, d.rect, text_);
    float scale = viewport_.scale;
    // Unrotated, unscaled text lands on whole window pixels, or it blurs.
    bool snap = d.transform.IsAxisAligned() && d.transform.a == 1 && d.transform.d == 1;
    for (const TextRun& run : layout.runs) {
        int tw = 0, th = 0;
        SDL_Texture* texture = text_.RunTexture(run.text, d.style.fontSize, run.bold, &tw, &th);
        if (!texture) continue;
        float w = tw / scale, h = th / scale;
        float top = run.top - (run.lineHeight - h) * 0.5f;
        float left = run.x;
        if (snap) {
            Vec2 win = toWindow_.Apply(d.transform.Apply({left, top}));
            Vec2 snapped{std::round(win.x), std::round(win.y)};
            Vec2 back = viewport_.WindowToCanvas(snapped);
            // Undo the transform's translation only (it is a pure move here).
            left = back.x - d.transform.tx;
            top = back.y - d.transform.ty;
        }
        scratch_.Clear();
        scratch_.AddQuad({d.transform.Apply({left, top - h}), {0, 1}, run.color},
                         {d.transform.Apply({left + w, top - h}), {1, 1}, run.color},
                         {d.transform.Apply({left + w, top}), {1, 0}, run.color},
                         {d.transform.Apply({left, top}), {0, 0}, run.color});
        Queue(scratch_, texture);
    }
}

void SdlPainter::Queue(const Mesh& mesh, SDL_Texture* texture) {
    if (mesh.indices.empty()) return;
    if (texture != batchTexture_) Flush();
    batchTexture_ = texture;
    int base = static_cast<int>(vertices_.size());
    for (const MeshVertex& v : mesh.vertices) {
        Vec2 p = toWindow_.Apply(v.position);
        vertices_.push_back({{p.x, p.y}, ToSdl(v.color), {v.uv.x, v.uv.y}});
    }
    for (int i : mesh.indices) indices_.push_back(base + i);
}

void SdlPainter::Flush() {
    if (!indices_.empty()) {
        SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(),
                           static_cast<int>(vertices_.size()), indices_.data(),
                           static_cast<int>(indices_.size()));
        ++stats_.batches;
        stats_.triangles += static_cast<int>(indices_.size() / 3);
    }
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
}

}  // namespace engine
