/*
 * Finds font files through fontconfig, then measures and draws UTF-8 text with SDL_ttf for an SDL
 * renderer. A request goes from family name to an index in faces_, then to an open font at a pixel
 * size, and last to a width or a texture, with a cache at each step. Sizes come in as canvas
 * pixels and are multiplied by scale_, and layout results are divided by it again. Face 0 is the
 * game's font and the last resort for the other faces. A change of language or scale empties the
 * caches that depend on it before the next request.
 */
#include "engine/backend/sdl/SdlText.h"

#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"
#include "engine/render/CanvasSpace.h"
#include "engine/render/TextStyle.h"

namespace engine {

// Builds a fontconfig query from the culture, then falls back to a fixed path. "zh-TW" asks for
// "Noto Sans CJK TC:style=Regular" and would take index 3 at that path; "en" asks for SC and would
// take 2.
FontFile FindGameFont(std::string_view culture) {
    // Traditional Chinese draws its characters in the Taiwanese forms.
    const bool traditional = culture == "zh-TW" || culture == "zh-HK";
    const std::string query =
        std::string(traditional ? "Noto Sans CJK TC" : "Noto Sans CJK SC") + ":style=Regular";
    FontFile found;
    if (FcInit()) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query.c_str()));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcPattern* match = FcFontMatch(nullptr, pattern, &result);
        if (match) {
            FcChar8* file = nullptr;
            FcChar8* family = nullptr;
            int index = 0;
            // fontconfig answers with its best substitute when the face is
            // missing; only the CJK face itself will do.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                std::string_view(reinterpret_cast<const char*>(family)).find("CJK") !=
                    std::string_view::npos) {
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                // The strings from fontconfig belong to `match`, so the path is copied into
                // `found` before the pattern is destroyed.
                found = {reinterpret_cast<const char*>(file), index};
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    if (found.path.empty()) {
        // Debian's fonts-noto-cjk; faces 2 and 3 of the collection are SC and TC.
        const char* fallback = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
        std::error_code ec;
        // With the error_code overload a failed check counts as "not there" instead of throwing.
        if (std::filesystem::exists(fallback, ec)) found = {fallback, traditional ? 3 : 2};
    }
    return found;
}

namespace {

// GNU FreeSerif (Debian's fonts-freefont-ttf): one file with Latin, Cyrillic, Thai and
// Vietnamese, which no sans face of the usual packages has together.
FontFile FindFallbackFont() {
    FontFile found;
    if (FcInit()) {
        FcPattern* pattern =
            FcNameParse(reinterpret_cast<const FcChar8*>("FreeSerif:style=Regular"));
        FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
            FcChar8* file = nullptr;
            FcChar8* family = nullptr;
            int index = 0;
            // fontconfig answers an unknown name with some other font, so the family must equal
            // "FreeSerif" exactly. Otherwise the fixed path below gets its turn.
            if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch &&
                FcPatternGetString(match, FC_FAMILY, 0, &family) == FcResultMatch &&
                std::string_view(reinterpret_cast<const char*>(family)) == "FreeSerif") {
                FcPatternGetInteger(match, FC_INDEX, 0, &index);
                found = {reinterpret_cast<const char*>(file), index};
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    if (found.path.empty()) {
        const char* fallback = "/usr/share/fonts/truetype/freefont/FreeSerif.ttf";
        std::error_code ec;
        if (std::filesystem::exists(fallback, ec)) found = {fallback, 0};
    }
    return found;
}

}  // namespace

// Unlike the two searches above, this takes whatever fontconfig matches, without comparing the
// family it got.
FontFile FindFontFamily(std::string_view family) {
    if (family == kFallbackFontName) {
        FontFile fallback = FindFallbackFont();
        if (!fallback.path.empty()) return fallback;
        // Without the package, the usual stand-in for the name below.
    }
    std::string name(family);
    // "Arial.ttf" becomes "Arial", since fontconfig is asked for a family and not a file. The
    // length test keeps a name that is nothing but an extension.
    for (const char* ext : {".ttf", ".otf", ".ttc", ".TTF"}) {
        if (name.size() > 4 && name.ends_with(ext)) name.resize(name.size() - 4);
    }
    FontFile found;
    if (name.empty() || !FcInit()) return found;
    std::string query = name + ":style=Regular";
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(query.c_str()));
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    if (FcPattern* match = FcFontMatch(nullptr, pattern, &result)) {
        FcChar8* file = nullptr;
        int index = 0;
        if (FcPatternGetString(match, FC_FILE, 0, &file) == FcResultMatch) {
            FcPatternGetInteger(match, FC_INDEX, 0, &index);
            found = {reinterpret_cast<const char*>(file), index};
        }
        FcPatternDestroy(match);
    }
    FcPatternDestroy(pattern);
    return found;
}

namespace {

// The bold collection beside a regular one ("NotoSansCJK-Bold.ttc"), or empty.
std::string BoldSibling(const std::string& regular) {
    // The 9 below is the length of "-Regular.", both its dash and dot included. A file name
    // without that part has no bold sibling, and FontAt then makes bold from the regular face.
    const size_t at = regular.rfind("-Regular.");
    if (at == std::string::npos) return {};
    std::string bold = regular;
    bold.replace(at, 9, "-Bold.");
    std::error_code ec;
    return std::filesystem::exists(bold, ec) ? bold : std::string();
}

}  // namespace

SdlText::SdlText(SDL_Renderer* renderer, FontFile font)
    : renderer_(renderer), faces_{std::move(font)}, boldPath_(BoldSibling(faces_[0].path)) {
    // Counted: each SdlText's TTF_Quit undoes only its own TTF_Init, so a
    // second one (a screenshot's) closing leaves the first one's fonts alive.
    if (TTF_Init() == 0) {
        ttfInit_ = true;
    } else {
        Log::Error("sdl", std::string("text: TTF_Init failed: ") + TTF_GetError());
    }
    // Only says that a path is known; the file is opened on first use. FontAt clears this flag if
    // face 0 then fails to open.
    fontOk_ = ttfInit_ && !faces_[0].path.empty();
    if (ttfInit_ && faces_[0].path.empty()) {
        Log::Error("sdl", "text: no CJK font found (install fonts-noto-cjk); text will not show");
    }
}

// Textures and fonts must go before TTF_Quit, and the renderer must still exist here, because
// destroying it would free the textures first.
SdlText::~SdlText() {
    DropTextures();
    CloseFonts();
    if (ttfInit_) TTF_Quit();
}

// Also forgets files that failed to open, which are held as null fonts, so they get another try.
// The metrics go too, as they were read from these fonts.
void SdlText::CloseFonts() {
    for (auto& [key, open] : fonts_) {
        if (open.font) TTF_CloseFont(open.font);
    }
    fonts_.clear();
    metrics_.clear();
}

void SdlText::SetLanguage(std::string_view culture) {
    FontFile font = FindGameFont(culture);
    // An empty result counts as the same face, so a failed search keeps the font already in use.
    const bool sameFace =
        font.path.empty() || (font.path == faces_[0].path && font.index == faces_[0].index);
    // The CJK font is made for Chinese and English; other scripts read better in the
    // fallback font, with the CJK font still there for any Chinese in their texts.
    const bool fallback = !culture.starts_with("zh") && !culture.starts_with("en");
    if (sameFace && fallback == defaultIsFallback_) return;
    // Width keys hold the family name and not the face, so the same key could now mean another
    // font. Run keys hold a face index, which may soon stand for another file.
    widths_.clear();
    DropTextures();
    CloseFonts();
    if (!sameFace) {
        // This drops the other families' faces as well, so the name map must be emptied with it or
        // its indexes would point past the end.
        faces_.assign(1, std::move(font));
        faceByName_.clear();
        boldPath_ = BoldSibling(faces_[0].path);
        // The new path is not empty here, so text gets another chance even if the last game font
        // would not open.
        fontOk_ = ttfInit_;
    }
    defaultIsFallback_ = fallback;
}

// The scale must be above zero, since Advance and LineHeight divide by it.
void SdlText::SetScale(float scale) {
    if (scale == scale_) return;
    scale_ = scale;
    widths_.clear();
    DropTextures();
    CloseFonts();
}

// The list owns the textures, while runs_ holds iterators into it and runBytes_ its total, so all
// three are reset together. Pointers handed out by RunTexture are dead afterwards.
void SdlText::DropTextures() {
    for (auto& [key, entry] : lru_) SDL_DestroyTexture(entry.texture);
    lru_.clear();
    runs_.clear();
    runBytes_ = 0;
}

int64_t SdlText::RunBudgetBytes() const {
    // Canvas area times the scale squared, at 4 bytes a pixel. A window of 1000 by 1000 pixels
    // gives 8,000,000 bytes for two screens; tiny windows still get 1 MiB.
    const double window = double(canvas::kWidth) * canvas::kHeight * scale_ * scale_;
    return std::max<int64_t>(static_cast<int64_t>(window * 4 * kRunBudgetScreens), 1 << 20);
}

int SdlText::FaceFor(std::string_view family) {
    if (family.empty()) {
        if (!defaultIsFallback_) return 0;
        family = kFallbackFontName;
    }
    std::string key(family);
    if (auto it = faceByName_.find(key); it != faceByName_.end()) return it->second;
    FontFile file = FindFontFamily(family);
    int face = 0;
    // A family that resolves to the game's own file shares face 0 rather than opening it twice.
    if (!file.path.empty() && !(file.path == faces_[0].path && file.index == faces_[0].index)) {
        faces_.push_back(file);
        face = static_cast<int>(faces_.size()) - 1;
    }
    // Failures are remembered as 0 too, so fontconfig is asked once per name until the game's font
    // changes.
    faceByName_.emplace(key, face);
    return face;
}

int SdlText::PixelSize(float fontSize) const {
    // Size 15 at scale 1.5 is 22.5, which rounds to 23. Very small sizes stop at 1.
    return std::max(1, static_cast<int>(std::lround(fontSize * scale_)));
}

// Keeps one font object per face and weight and resizes it in place, so a pointer from an earlier
// call changes size with it. Any other face that cannot open hands over to face 0, so the
// recursion goes one level deep.
TTF_Font* SdlText::FontAt(int face, float fontSize, bool bold) {
    if (!fontOk_ || face < 0 || face >= static_cast<int>(faces_.size())) return nullptr;
    const int pixels = PixelSize(fontSize);
    auto [it, added] = fonts_.try_emplace({face, bold});
    OpenFont& open = it->second;
    if (!added) {
        // A null font marks a file that failed before; it is not opened again on each call.
        if (!open.font) return face == 0 ? nullptr : FontAt(0, fontSize, bold);
        if (open.pixels != pixels) {
            // Sets the size as opening at it would, and forgets the glyphs of the last one.
            if (TTF_SetFontSize(open.font, pixels) != 0) {
                Log::Error("sdl", "text: no size " + std::to_string(pixels) + " in " +
                                      faces_[face].path + ": " + TTF_GetError());
                return nullptr;
            }
            open.pixels = pixels;
        }
        return open.font;
    }
    const FontFile& file = faces_[face];
    // The game's font has a bold collection of its own; other faces are made bold.
    const bool boldFile = bold && face == 0 && !boldPath_.empty();
    // The regular face index is used in the bold collection too, which relies on both listing
    // their faces in the same order.
    open.font =
        TTF_OpenFontIndex(boldFile ? boldPath_.c_str() : file.path.c_str(), pixels, file.index);
    open.pixels = pixels;
    if (!open.font) {
        if (!warned_) {
            Log::Error("sdl", "text: cannot open " + file.path + ": " + TTF_GetError());
            warned_ = true;
        }
        // Without the game's font there is no text at all; another family falls back to it.
        if (face == 0) {
            // From here on FontAt returns null at once and Advance uses the approximate metrics.
            fontOk_ = false;
            return nullptr;
        }
        return FontAt(0, fontSize, bold);
    }
    if (bold && !boldFile) TTF_SetFontStyle(open.font, TTF_STYLE_BOLD);
    TTF_SetFontHinting(open.font, TTF_HINTING_LIGHT);
    return open.font;
}

SdlText::LineMetrics SdlText::MetricsAt(int face, float fontSize, bool bold) {
    // Bit 0 is the weight, bits 1 to 32 the pixel size, and the face starts at bit 33, so the
    // parts cannot overlap. Face 0 at 20 pixels in bold gives 41.
    const uint64_t key =
        uint64_t(face) << 33 | uint64_t(PixelSize(fontSize)) << 1 | uint64_t(bold ? 1 : 0);
    if (auto it = metrics_.find(key); it != metrics_.end()) return it->second;
    LineMetrics m;
    if (TTF_Font* font = FontAt(face, fontSize, bold)) {
        m = {TTF_FontLineSkip(font), TTF_FontHeight(font)};
    }
    // Not remembered without a font: it may open at the next size.
    if (m.height > 0) metrics_.emplace(key, m);
    return m;
}

// Picks one font for the whole text: a single missing glyph moves all of it to face 0. Face 0
// itself is not scanned, as there is nothing further to fall back to.
TTF_Font* SdlText::FontFor(std::string_view text, float fontSize, bool bold,
                           std::string_view family) {
    int face = FaceFor(family);
    TTF_Font* font = FontAt(face, fontSize, bold);
    if (font && face != 0) {
        // A label in another family may still hold Chinese (a name, a price in
        // yuan); a glyph it lacks would show as a box, so the game's font takes over.
        for (size_t i = 0; i < text.size();) {
            auto lead = static_cast<unsigned char>(text[i]);
            size_t len = lead < 0x80           ? 1
                         : (lead >> 5) == 0x6  ? 2
                         : (lead >> 4) == 0xE  ? 3
                         : (lead >> 3) == 0x1E ? 4
                                               : 1;
            // A sequence cut off at the end of the text must not be read past it.
            len = std::min(len, text.size() - i);
            uint32_t c = lead;
            if (len > 1) {
                // Keeps the payload bits of the lead byte. For E4 B8 AD the mask is 0x0F, leaving
                // 4; adding six bits from each following byte gives 0x138 and then 0x4E2D.
                c = lead & (0xFFu >> (len + 1));
                for (size_t k = 1; k < len; ++k) {
                    c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
                }
            }
            i += len;
            // Spaces and control characters are skipped, so a line break without a glyph does not
            // change the font.
            if (c > ' ' && !TTF_GlyphIsProvided32(font, c)) {
                font = FontAt(0, fontSize, bold);
                break;
            }
        }
    }
    return font;
}

float SdlText::Advance(std::string_view text, float fontSize, bool bold, std::string_view family) {
    if (!fontOk_) return fallback_.Advance(text, fontSize, bold, family);
    const int pixels = PixelSize(fontSize);
    std::string key;
    key.reserve(family.size() + text.size() + 8);
    // The separators keep the parts apart: without one, family "A" at size 12 and family "A1" at
    // size 2 would share a key.
    key.append(family)
        .append(1, '\x1f')
        .append(std::to_string(pixels))
        .append(bold ? "b\n" : "r\n");
    key.append(text);
    if (auto it = widths_.find(key); it != widths_.end()) {
        return static_cast<float>(it->second) / scale_;
    }
    TTF_Font* font = FontFor(text, fontSize, bold, family);
    if (!font) return fallback_.Advance(text, fontSize, bold, family);
    // SDL_ttf needs a terminating zero, which a string_view does not promise.
    std::string s(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) {
        return fallback_.Advance(text, fontSize, bold, family);
    }
    if (widths_.size() >= kMaxCachedWidths) widths_.clear();
    widths_.emplace(std::move(key), w);
    // The memo holds window pixels, so a width of 45 at scale 1.5 comes back as 30.
    return static_cast<float>(w) / scale_;
}

float SdlText::LineHeight(float fontSize, std::string_view family) {
    LineMetrics m = MetricsAt(FaceFor(family), fontSize, false);
    if (m.height <= 0) return fallback_.LineHeight(fontSize, family);
    // Noto CJK's own line gap is very loose (1.45 em); UI labels sit tighter.
    return std::min(static_cast<float>(m.lineSkip) / scale_, fontSize * 1.3f);
}

int SdlText::FontHeightPixels(float fontSize, bool bold) {
    // Measures face 0 even when the language sends unnamed labels to the fallback font, and gives
    // 0 when no font opens.
    return MetricsAt(0, fontSize, bold).height;
}

// Looks the run up by key, renders it on a miss, then trims the cache. `width` and `height` are
// written only when a texture is returned.
SDL_Texture* SdlText::RunTexture(std::string_view text, float fontSize, bool bold,
                                 std::string_view family, int* width, int* height,
                                 SDL_Color color) {
    if (text.empty() || !fontOk_) return nullptr;
    // Keyed by the face asked for: which face draws the text follows from it
    // and the text, and a run drawn again touches no font.
    const int asked = FaceFor(family);
    // Alpha stays out of the key, so a label that fades reuses one texture.
    const uint32_t rgb = uint32_t(color.r) << 16 | uint32_t(color.g) << 8 | color.b;
    std::string key = std::to_string(asked) + ":" + std::to_string(PixelSize(fontSize)) +
                      (bold ? "b" : "r") + ":" + std::to_string(rgb) + '\n' + std::string(text);
    if (auto it = runs_.find(key); it != runs_.end()) {
        // Splicing moves the node to the front without invalidating the iterator that runs_ holds.
        lru_.splice(lru_.begin(), lru_, it->second);
        *width = it->second->second.width;
        *height = it->second->second.height;
        return it->second->second.texture;
    }
    TTF_Font* font = FontFor(text, fontSize, bold, family);
    if (!font) return nullptr;
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(font, std::string(text).c_str(), {color.r, color.g, color.b, 255});
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    // The size is copied here because the surface is freed on the next line.
    Entry entry{texture, surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    lru_.emplace_front(key, entry);
    runs_[key] = lru_.begin();
    runBytes_ += int64_t(entry.width) * entry.height * 4;
    const int64_t budget = RunBudgetBytes();
    // Drops the least recently used runs until both limits hold. The newest run is at the front
    // and is kept even if it alone exceeds the budget, so the texture returned below is still
    // alive.
    while (lru_.size() > kMaxCachedRuns || (runBytes_ > budget && lru_.size() > 1)) {
        const Entry& last = lru_.back().second;
        runBytes_ -= int64_t(last.width) * last.height * 4;
        SDL_DestroyTexture(last.texture);
        // The key lives in the list node, so the map entry has to go before the node is popped.
        runs_.erase(lru_.back().first);
        lru_.pop_back();
    }
    *width = entry.width;
    *height = entry.height;
    return texture;
}

}  // namespace engine
