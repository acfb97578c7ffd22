#include "engine/backend/sdl/SdlPainter.h"
#include "engine/render/Viewport.h"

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
    SDL_RenderSetClipRect(renderer_, nullptr);
    Rect c = viewport.CanvasInWindow();
    SDL_Rect canvasRect{static_cast<int>(std::lround(c.x)), static_cast<int>(std::lround(c.y)),
                        static_cast<int>(std::lround(c.width)),
                        static_cast<int>(std::lround(c.height))};
    // Both fills are opaque, so they replace pixels rather than blend: the
    // software renderer blends a rectangle pixel by pixel even at full opacity.
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
    int windowW = 0, windowH = 0;
    SDL_GetRendererOutputSize(renderer_, &windowW, &windowH);
    bool barsShow = canvasRect.x > 0 || canvasRect.y > 0 || canvasRect.x + canvasRect.w < windowW ||
                    canvasRect.y + canvasRect.h < windowH;
    if (barsShow) {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
    }
    // A wallpaper over the whole canvas hides the clear colour: filling it
    // first would only write every pixel twice.
    if (list.commands.empty() || !CoversTheCanvas(list.commands.front())) {
        SDL_Color clear = ToSdl(list.clearColor);
        SDL_SetRenderDrawColor(renderer_, clear.r, clear.g, clear.b, 255);
        SDL_RenderFillRect(renderer_, &canvasRect);
    }
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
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
    sprites_.EndFrame();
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
    clipRect_ = r;
    SDL_RenderSetClipRect(renderer_, &r);
}

SDL_Texture* SdlPainter::TextureFor(const SpriteDraw& d, const Sprite& sprite) {
    float pixelScale = viewport_.scale;
    if (!d.sliced || sprite.info.border.IsZero()) {
        // Rasterise near the size it shows at; sliced borders show at native size.
        Vec2 axis = AxisScale(d.transform);
        pixelScale *= std::max(d.rect.width * axis.x / std::max(sprite.info.width, 1.0f),
                               d.rect.height * axis.y / std::max(sprite.info.height, 1.0f));
    }
    return sprites_.Get(d.sprite, pixelScale);
}

bool SdlPainter::CoversTheCanvas(const DrawCommand& cmd) {
    const auto* d = std::get_if<SpriteDraw>(&cmd.what);
    if (!d || cmd.clip || d->color.a < 1 || d->filled || d->sliced ||
        !d->transform.IsAxisAligned() || d->uvRect != Rect{0, 0, 1, 1})
        return false;
    const Sprite* sprite = library_.Get(d->sprite);
    if (!sprite) return false;
    Vec2 a = d->transform.Apply({d->rect.x, d->rect.y});
    Vec2 b = d->transform.Apply({d->rect.XMax(), d->rect.YMax()});
    const Rect canvas = canvas::Bounds();
    if (std::min(a.x, b.x) > canvas.x || std::max(a.x, b.x) < canvas.XMax() ||
        std::min(a.y, b.y) > canvas.y || std::max(a.y, b.y) < canvas.YMax())
        return false;
    SDL_Texture* texture = TextureFor(*d, *sprite);
    return texture && sprites_.IsOpaque(texture);
}

void SdlPainter::PaintSprite(const SpriteDraw& d) {
    const Sprite* sprite = library_.Get(d.sprite);
    SDL_Texture* texture = nullptr;
    if (sprite) {
        texture = TextureFor(d, *sprite);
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
        // The run comes in its colour; only its opacity is left to the copy.
        SDL_Texture* texture = text_.RunTexture(run.text, d.style.fontSize, run.bold, d.style.font,
                                                &tw, &th, ToSdl(run.color));
        if (!texture) continue;
        const Color tint{1, 1, 1, run.color.a};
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
        scratch_.AddQuad({d.transform.Apply({left, top - h}), {0, 1}, tint},
                         {d.transform.Apply({left + w, top - h}), {1, 1}, tint},
                         {d.transform.Apply({left + w, top}), {1, 0}, tint},
                         {d.transform.Apply({left, top}), {0, 0}, tint});
        Queue(scratch_, texture);
    }
}

bool SdlPainter::TryCopy(const MeshVertex* q, SDL_Texture* texture) {
    if (!(q[0].color == q[1].color && q[0].color == q[2].color && q[0].color == q[3].color))
        return false;
    Vec2 p[4];
    for (int i = 0; i < 4; ++i) p[i] = toWindow_.Apply(q[i].position);
    // Corners 0-1 and 2-3 share a row, 1-2 and 3-0 a column (or the other way round).
    auto same = [](float a, float b) { return std::abs(a - b) < 1e-3f; };
    bool rowsFirst = same(p[0].y, p[1].y) && same(p[2].y, p[3].y) && same(p[1].x, p[2].x) &&
                     same(p[3].x, p[0].x);
    if (!rowsFirst) return false;
    // Texture coordinates must follow the same axes.
    if (!same(q[0].uv.y, q[1].uv.y) || !same(q[1].uv.x, q[2].uv.x) || !same(q[2].uv.y, q[3].uv.y))
        return false;
    // Edges land on whole window pixels: pieces that meet (a 9-slice) meet
    // without a seam, and a picture scaled to a fractional size still has a
    // whole one, so the stretch cache below can serve it.
    float x0 = std::round(std::min(p[0].x, p[2].x)), x1 = std::round(std::max(p[0].x, p[2].x));
    float y0 = std::round(std::min(p[0].y, p[2].y)), y1 = std::round(std::max(p[0].y, p[2].y));
    if (x1 - x0 <= 0 || y1 - y0 <= 0) return true;  // nothing to draw, and nothing else to do
    SDL_Color c = ToSdl(q[0].color);
    SDL_FRect dst{x0, y0, x1 - x0, y1 - y0};
    if (!texture) {
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &dst);
        ++stats_.copies;
        return true;
    }
    // The corner at the window's top-left decides the source corner and the flips.
    int tl = 0;
    for (int i = 1; i < 4; ++i) {
        if (p[i].x <= p[tl].x + 1e-3f && p[i].y <= p[tl].y + 1e-3f) tl = i;
    }
    int br = (tl + 2) % 4;
    float u0 = q[tl].uv.x, v0 = q[tl].uv.y, u1 = q[br].uv.x, v1 = q[br].uv.y;
    int flip = SDL_FLIP_NONE;
    if (u0 > u1) std::swap(u0, u1), flip |= SDL_FLIP_HORIZONTAL;
    if (v0 > v1) std::swap(v0, v1), flip |= SDL_FLIP_VERTICAL;
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    int sx0 = static_cast<int>(std::lround(u0 * tw)), sy0 = static_cast<int>(std::lround(v0 * th));
    int sx1 = static_cast<int>(std::lround(u1 * tw)), sy1 = static_cast<int>(std::lround(v1 * th));
    SDL_Rect src{sx0, sy0, std::max(sx1 - sx0, 1), std::max(sy1 - sy0, 1)};
    // Opaque pictures at full opacity need no blending, which the software renderer feels.
    bool solid = c.a == 255 && sprites_.IsOpaque(texture);
    // A stretch that lands whole inside the clip may come from a copy made
    // once at its size (a clipped stretch is cut differently, so it is not).
    // Whole sizes only, so the copy is the size SDL would have stretched to.
    if (flip == SDL_FLIP_NONE && dst.w == std::floor(dst.w) && dst.h == std::floor(dst.h) &&
        (dst.w != src.w || dst.h != src.h)) {
        int ix = static_cast<int>(dst.x), iy = static_cast<int>(dst.y);
        int iw = static_cast<int>(dst.w), ih = static_cast<int>(dst.h);
        bool inside = ix >= clipRect_.x && iy >= clipRect_.y &&
                      ix + iw <= clipRect_.x + clipRect_.w && iy + ih <= clipRect_.y + clipRect_.h;
        if (inside && dst.x >= 0 && dst.y >= 0) {
            if (SDL_Texture* stretched = sprites_.Stretched(texture, src, iw, ih)) {
                texture = stretched;
                src = {0, 0, iw, ih};
            }
        }
    }
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    if (solid) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopyExF(renderer_, texture, &src, &dst, 0, nullptr,
                      static_cast<SDL_RendererFlip>(flip));
    if (solid) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    ++stats_.copies;
    return true;
}

void SdlPainter::Queue(const Mesh& mesh, SDL_Texture* texture) {
    if (mesh.indices.empty()) return;
    if (mesh.onlyQuads && mesh.vertices.size() * 6 == mesh.indices.size() * 4) {
        Flush();
        for (size_t i = 0; i + 3 < mesh.vertices.size(); i += 4) {
            if (!TryCopy(&mesh.vertices[i], texture)) {
                // A turned quad: triangles after all.
                Mesh one;
                one.AddQuad(mesh.vertices[i], mesh.vertices[i + 1], mesh.vertices[i + 2],
                            mesh.vertices[i + 3]);
                one.onlyQuads = false;
                Queue(one, texture);
                Flush();
            }
        }
        return;
    }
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
