#include "engine/backend/sdl/SdlPainter.h"
#include "engine/render/Viewport.h"

#include <algorithm>
#include <cmath>
#include <tuple>
#include <utility>

namespace engine {
namespace {

SDL_Color ToSdl(const Color& c) {
    return {Color::ToByte(c.r), Color::ToByte(c.g), Color::ToByte(c.b), Color::ToByte(c.a)};
}

// How much a transform stretches each local axis.
Vec2 AxisScale(const Affine2& m) {
    return {std::sqrt(m.a * m.a + m.b * m.b), std::sqrt(m.c * m.c + m.d * m.d)};
}

// Cuts a span reaching past window pixels c0..c1 down to the texels that can
// show there. SDL's software renderer stretches a copy that pokes out of the
// window into scratch the size of the whole copy, so a picture scaled to many
// screens cost gigabytes a frame. A cut keeps a little beyond c0..c1 and a
// texel more for filtering, and ends on the texel whose pixel edge falls
// nearest a whole pixel, so what shows samples where the whole copy did.
void CutSpan(CopySpan& s, int c0, int c1) {
    constexpr int kMargin = 2;      // window pixels kept past c0..c1
    constexpr double kSearch = 64;  // window pixels further out a better end may lie
    const double texelsPerPixel = (s.t1 - s.t0) / (s.d1 - s.d0);
    auto pixelOf = [&](int t) { return s.d0 + (t - s.t0) / texelsPerPixel; };
    // The end past window pixel `at`, moving `out` (+1 or -1) through the
    // texels, no further than texel `stop` (at pixel `stopPixel`).
    auto end = [&](double at, int out, int stop, double stopPixel) {
        double t = s.t0 + (at - s.d0) * texelsPerPixel;
        int first =
            out > 0 ? static_cast<int>(std::ceil(t)) + 1 : static_cast<int>(std::floor(t)) - 1;
        std::pair<int, double> best{stop, stopPixel};
        double bestMiss = HUGE_VAL;
        for (int k = first; (stop - k) * out > 0; k += out) {
            double pixel = pixelOf(k);
            if (k != first && std::abs(pixel - pixelOf(first)) > kSearch) break;
            double miss = std::abs(pixel - std::round(pixel)) * std::abs(texelsPerPixel);
            if (miss < bestMiss) best = {k, std::round(pixel)}, bestMiss = miss;
            if (miss < 1e-3) break;
        }
        return best;
    };
    const int dir = s.t1 > s.t0 ? 1 : -1;
    CopySpan cut = s;
    if (s.d0 < c0 - kMargin) std::tie(cut.t0, cut.d0) = end(c0 - kMargin, -dir, s.t0, s.d0);
    if (s.d1 > c1 + kMargin) std::tie(cut.t1, cut.d1) = end(c1 + kMargin, dir, s.t1, s.d1);
    s = cut;
}

// A cut span (see CutSpan) that still reaches far past window pixels c0..c1
// has texels wider than the window. Its pieces then: one per texel that
// shows, each from its texel edges (rounded as the copy rounds them) cut to
// a little beyond c0..c1. None for a span that needs no pieces.
std::vector<CopySpan> TexelPieces(const CopySpan& s, int c0, int c1) {
    constexpr int kMargin = 2;
    const double lo = c0 - kMargin, hi = c1 + kMargin;
    // A cut span is the window, the search past it and two texels at most, so
    // only texels wider than half the window make it this long.
    if (s.d1 - s.d0 <= 2.0 * (c1 - c0) + 256) return {};
    const int dir = s.t1 > s.t0 ? 1 : -1;
    const double pixelsPerTexel = (s.d1 - s.d0) / std::abs(s.t1 - s.t0);
    std::vector<CopySpan> pieces;
    for (int k = s.t0; k != s.t1; k += dir) {
        double a = std::round(s.d0 + std::abs(k - s.t0) * pixelsPerTexel);
        double b = std::round(s.d0 + std::abs(k + dir - s.t0) * pixelsPerTexel);
        if (b <= lo || a >= hi) continue;
        pieces.push_back({std::max(a, lo), std::min(b, hi), k, k + dir});
    }
    return pieces;
}

}  // namespace

SdlPainter::SdlPainter(SDL_Renderer* renderer, SpriteLibrary& library, SdlSprites& sprites,
                       SdlText& text)
    : renderer_(renderer), library_(library), sprites_(sprites), text_(text) {}

void SdlPainter::Paint(const DrawList& list, const Viewport& viewport, const SDL_Rect* area) {
    viewport_ = viewport;
    area_.reset();
    if (area) area_ = *area;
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
    SDL_GetRendererOutputSize(renderer_, &targetW_, &targetH_);
    bool barsShow = canvasRect.x > 0 || canvasRect.y > 0 ||
                    canvasRect.x + canvasRect.w < targetW_ ||
                    canvasRect.y + canvasRect.h < targetH_;
    if (area_) {
        barsShow = false;
        SDL_RenderSetClipRect(renderer_, &*area_);
    }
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
    if (area_ && !SDL_IntersectRect(&r, &*area_, &r)) r = {area_->x, area_->y, 0, 0};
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
    // Corners 0-1 and 2-3 share a row and 1-2, 3-0 a column, or, turned a
    // quarter, the other way round.
    auto same = [](float a, float b) { return std::abs(a - b) < 1e-3f; };
    bool rowsFirst = same(p[0].y, p[1].y) && same(p[2].y, p[3].y) && same(p[1].x, p[2].x) &&
                     same(p[3].x, p[0].x);
    bool turned = !rowsFirst && same(p[0].x, p[1].x) && same(p[2].x, p[3].x) &&
                  same(p[1].y, p[2].y) && same(p[3].y, p[0].y);
    if (!rowsFirst && !turned) return false;
    // Texture coordinates must follow the quad's edges.
    if (!same(q[0].uv.y, q[1].uv.y) || !same(q[1].uv.x, q[2].uv.x) || !same(q[2].uv.y, q[3].uv.y) ||
        !same(q[3].uv.x, q[0].uv.x))
        return false;
    // Edges land on whole window pixels: pieces that meet (a 9-slice) meet
    // without a seam, and a picture scaled to a fractional size still has a
    // whole one, so the stretch cache below can serve it.
    float x0 = std::round(std::min(p[0].x, p[2].x)), x1 = std::round(std::max(p[0].x, p[2].x));
    float y0 = std::round(std::min(p[0].y, p[2].y)), y1 = std::round(std::max(p[0].y, p[2].y));
    if (!(x1 - x0 > 0 && y1 - y0 > 0) || !std::isfinite(x1 - x0 + y1 - y0))
        return true;  // nothing to draw, and nothing else to do
    if (x1 <= clipRect_.x || y1 <= clipRect_.y || x0 >= clipRect_.x + clipRect_.w ||
        y0 >= clipRect_.y + clipRect_.h)
        return true;  // wholly clipped away
    SDL_Color c = ToSdl(q[0].color);
    if (!texture) {
        // Kept to the clip, so a huge rectangle never reaches SDL's integers.
        float cx0 = std::max<float>(x0, clipRect_.x), cy0 = std::max<float>(y0, clipRect_.y);
        float cx1 = std::min<float>(x1, clipRect_.x + clipRect_.w);
        float cy1 = std::min<float>(y1, clipRect_.y + clipRect_.h);
        SDL_FRect dst{cx0, cy0, cx1 - cx0, cy1 - cy0};
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &dst);
        ++stats_.copies;
        return true;
    }
    // The corner at the window's top-left, and its neighbours along the
    // window's rows and columns, say which texels go where.
    int tl = 0;
    for (int i = 1; i < 4; ++i) {
        if (p[i].x <= p[tl].x + 1e-3f && p[i].y <= p[tl].y + 1e-3f) tl = i;
    }
    int next = (tl + 1) % 4, prev = (tl + 3) % 4;
    int alongRow = same(p[next].y, p[tl].y) ? next : prev;
    int alongColumn = alongRow == next ? prev : next;
    int tw = 0, th = 0;
    SDL_QueryTexture(texture, nullptr, nullptr, &tw, &th);
    auto texel = [](float t, int size) { return static_cast<int>(std::lround(t * size)); };
    // Across the window: u when upright, v when turned; down it: the other.
    CopySpan across{x0, x1}, down{y0, y1};
    if (rowsFirst) {
        across.t0 = texel(q[tl].uv.x, tw), across.t1 = texel(q[alongRow].uv.x, tw);
        down.t0 = texel(q[tl].uv.y, th), down.t1 = texel(q[alongColumn].uv.y, th);
    } else {
        across.t0 = texel(q[tl].uv.y, th), across.t1 = texel(q[alongRow].uv.y, th);
        down.t0 = texel(q[tl].uv.x, tw), down.t1 = texel(q[alongColumn].uv.x, tw);
    }
    if (across.t0 == across.t1 || down.t0 == down.t1) return true;  // less than a texel
    bool whole = across.d0 >= clipRect_.x && down.d0 >= clipRect_.y &&
                 across.d1 <= clipRect_.x + clipRect_.w && down.d1 <= clipRect_.y + clipRect_.h;
    // SDL cuts a copy to its clip by itself, but stretches one poking out of
    // the window whole into scratch first: that is cut here, to the window, so
    // SDL still stretches the rest the same way before clipping it.
    if (cutCopies_ && (x0 < 0 || y0 < 0 || x1 > targetW_ || y1 > targetH_)) {
        CutSpan(across, 0, targetW_);
        CutSpan(down, 0, targetH_);
        // Texels wider than the window (a picture blown up past all sense) still
        // leave SDL a stretch far beyond it: each such texel is copied alone,
        // cut to the window, as the flat colour it shows there.
        std::vector<CopySpan> acrossPieces = TexelPieces(across, 0, targetW_);
        std::vector<CopySpan> downPieces = TexelPieces(down, 0, targetH_);
        if (!acrossPieces.empty() || !downPieces.empty()) {
            if (acrossPieces.empty()) acrossPieces = {across};
            if (downPieces.empty()) downPieces = {down};
            for (const CopySpan& a : acrossPieces) {
                for (const CopySpan& d : downPieces) CopySpans(texture, c, rowsFirst, false, a, d);
            }
            return true;
        }
    }
    CopySpans(texture, c, rowsFirst, whole, across, down);
    return true;
}

void SdlPainter::CopySpans(SDL_Texture* texture, SDL_Color c, bool rowsFirst, bool whole,
                           const CopySpan& across, const CopySpan& down) {
    int flip = SDL_FLIP_NONE;
    SDL_Rect src, dst;
    double angle = 0;
    SDL_Point centre{};
    int left = static_cast<int>(across.d0), top = static_cast<int>(down.d0);
    int width = static_cast<int>(across.d1 - across.d0);
    int height = static_cast<int>(down.d1 - down.d0);
    if (rowsFirst) {
        src = {std::min(across.t0, across.t1), std::min(down.t0, down.t1),
               std::abs(across.t1 - across.t0), std::abs(down.t1 - down.t0)};
        if (across.t0 > across.t1) flip |= SDL_FLIP_HORIZONTAL;
        if (down.t0 > down.t1) flip |= SDL_FLIP_VERTICAL;
        dst = {left, top, width, height};
        centre = {width / 2, height / 2};
    } else {
        // Turned a quarter clockwise, SDL's unturned picture runs u down the
        // window and v leftwards; flips make up the rest. The unturned
        // rectangle is the window's one with its sides swapped, placed so
        // that turning about a whole-pixel centre lands it on whole pixels.
        src = {std::min(down.t0, down.t1), std::min(across.t0, across.t1),
               std::abs(down.t1 - down.t0), std::abs(across.t1 - across.t0)};
        if (down.t0 > down.t1) flip |= SDL_FLIP_HORIZONTAL;
        if (across.t0 < across.t1) flip |= SDL_FLIP_VERTICAL;
        angle = 90;
        int odd = width & 1;
        dst = {left, top + odd, height, width};
        centre = {(width + odd) / 2, (width - odd) / 2};
    }
    // Opaque pictures at full opacity need no blending, which the software renderer feels.
    bool solid = c.a == 255 && sprites_.IsOpaque(texture);
    // A stretch that lands whole inside the clip may come from a copy made
    // once at its size (a clipped stretch is cut differently, so it is not).
    // Whole sizes only, so the copy is the size SDL would have stretched to.
    if (flip == SDL_FLIP_NONE && angle == 0 && whole && (dst.w != src.w || dst.h != src.h) &&
        dst.x >= 0 && dst.y >= 0) {
        // Cut by the repainted area's edge, a stretch would not match its
        // other part on screen: the copy is made at once.
        bool cut = area_ &&
                   !(dst.x >= area_->x && dst.y >= area_->y &&
                     dst.x + dst.w <= area_->x + area_->w && dst.y + dst.h <= area_->y + area_->h);
        if (SDL_Texture* stretched = sprites_.Stretched(texture, src, dst.w, dst.h, cut)) {
            texture = stretched;
            src = {0, 0, dst.w, dst.h};
        }
    }
    SDL_SetTextureColorMod(texture, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(texture, c.a);
    if (solid) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_NONE);
    SDL_RenderCopyEx(renderer_, texture, &src, &dst, angle, &centre,
                     static_cast<SDL_RendererFlip>(flip));
    if (solid) SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(texture, 255);
    ++stats_.copies;
}

bool SdlPainter::QueueTurnedQuad(const MeshVertex* q, SDL_Texture* texture) {
    float left = HUGE_VALF, top = HUGE_VALF, right = -HUGE_VALF, bottom = -HUGE_VALF;
    for (int i = 0; i < 4; ++i) {
        Vec2 w = toWindow_.Apply(q[i].position);
        left = std::min(left, w.x), right = std::max(right, w.x);
        top = std::min(top, w.y), bottom = std::max(bottom, w.y);
    }
    if (!(right > clipRect_.x && bottom > clipRect_.y && left < clipRect_.x + clipRect_.w &&
          top < clipRect_.y + clipRect_.h))
        return true;  // wholly clipped away
    // Corners 1 and 3 lie along the edges from corner 0: the quad is the
    // points 0 + s (1 - 0) + t (3 - 0) for s, t in 0..1 (a parallelogram, as
    // every turned rectangle is).
    Vec2 o = q[0].position, es = q[1].position - o, et = q[3].position - o;
    Vec2 off = q[2].position - (es + et) - o;
    float det = es.x * et.y - es.y * et.x;
    float size = std::abs(es.x) + std::abs(es.y) + std::abs(et.x) + std::abs(et.y);
    if (det == 0 || std::abs(off.x) + std::abs(off.y) > 1e-3f * size) return false;
    // SDL's software triangles map a texture badly once they span more than a
    // few hundred pixels, and not at all far out of the window: keep the s, t
    // that can land in the window and draw them as tiles.
    float s0 = 1, s1 = 0, t0 = 1, t1 = 0;
    const float margin = 2;
    for (Vec2 w : {Vec2{-margin, -margin}, Vec2{targetW_ + margin, -margin},
                   Vec2{-margin, targetH_ + margin}, Vec2{targetW_ + margin, targetH_ + margin}}) {
        Vec2 d = viewport_.WindowToCanvas(w) - o;
        float s = (d.x * et.y - d.y * et.x) / det, t = (es.x * d.y - es.y * d.x) / det;
        s0 = std::min(s0, s), s1 = std::max(s1, s), t0 = std::min(t0, t), t1 = std::max(t1, t);
    }
    s0 = std::max(s0, 0.0f), t0 = std::max(t0, 0.0f);
    s1 = std::min(s1, 1.0f), t1 = std::min(t1, 1.0f);
    if (s0 >= s1 || t0 >= t1) return true;
    constexpr float kTile = 128;  // window pixels a side
    float scale = viewport_.scale;
    float lengthS = std::hypot(es.x, es.y) * scale * (s1 - s0);
    float lengthT = std::hypot(et.x, et.y) * scale * (t1 - t0);
    int ns = std::clamp(static_cast<int>(std::ceil(lengthS / kTile)), 1, 64);
    int nt = std::clamp(static_cast<int>(std::ceil(lengthT / kTile)), 1, 64);
    auto at = [&](float s, float t) {
        auto mix = [&](auto a, auto b, auto c) { return a + (b - a) * s + (c - a) * t; };
        const Color &c0 = q[0].color, &c1 = q[1].color, &c3 = q[3].color;
        return MeshVertex{o + es * s + et * t,
                          mix(q[0].uv, q[1].uv, q[3].uv),
                          {mix(c0.r, c1.r, c3.r), mix(c0.g, c1.g, c3.g), mix(c0.b, c1.b, c3.b),
                           mix(c0.a, c1.a, c3.a)}};
    };
    Mesh tiles;
    for (int j = 0; j < nt; ++j) {
        float ta = t0 + (t1 - t0) * j / nt, tb = t0 + (t1 - t0) * (j + 1) / nt;
        for (int i = 0; i < ns; ++i) {
            float sa = s0 + (s1 - s0) * i / ns, sb = s0 + (s1 - s0) * (i + 1) / ns;
            tiles.AddQuad(at(sa, ta), at(sb, ta), at(sb, tb), at(sa, tb));
        }
    }
    tiles.onlyQuads = false;
    Queue(tiles, texture);
    Flush();
    return true;
}

void SdlPainter::Queue(const Mesh& mesh, SDL_Texture* texture) {
    if (mesh.indices.empty()) return;
    if (mesh.onlyQuads && mesh.vertices.size() * 6 == mesh.indices.size() * 4) {
        Flush();
        for (size_t i = 0; i + 3 < mesh.vertices.size(); i += 4) {
            if (!TryCopy(&mesh.vertices[i], texture)) {
                // A turned quad: triangles after all.
                if (QueueTurnedQuad(&mesh.vertices[i], texture)) continue;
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
