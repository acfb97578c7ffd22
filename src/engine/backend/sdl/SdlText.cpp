#include "engine/backend/sdl/SdlText.h"

#include <fontconfig/fontconfig.h>

#include <cmath>
#include <filesystem>

#include "engine/core/Log.h"

namespace engine {

FontFile FindGameFont() {
    FontFile found;
    if (FcInit()) {
        FcPattern* pattern =
            FcNameParse(reinterpret_cast<const FcChar8*>("Noto Sans CJK SC:style=Regular"));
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
                found = {reinterpret_cast<const char*>(file), index};
            }
            FcPatternDestroy(match);
        }
        FcPatternDestroy(pattern);
    }
    if (found.path.empty()) {
        // Debian's fonts-noto-cjk; face 2 of the collection is the SC one.
        const char* fallback = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
        std::error_code ec;
        if (std::filesystem::exists(fallback, ec)) found = {fallback, 2};
    }
    return found;
}

SdlText::SdlText(SDL_Renderer* renderer, FontFile font)
    : renderer_(renderer), file_(std::move(font)) {
    if (TTF_WasInit() || TTF_Init() == 0) {
        ttfInit_ = true;
    } else {
        Log::Error("sdl", std::string("text: TTF_Init failed: ") + TTF_GetError());
    }
    fontOk_ = ttfInit_ && !file_.path.empty();
    if (ttfInit_ && file_.path.empty()) {
        Log::Error("sdl", "text: no CJK font found (install fonts-noto-cjk); text will not show");
    }
}

SdlText::~SdlText() {
    DropTextures();
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
    if (ttfInit_) TTF_Quit();
}

void SdlText::SetScale(float scale) {
    if (scale == scale_) return;
    scale_ = scale;
    DropTextures();
    for (auto& [key, font] : fonts_) TTF_CloseFont(font);
    fonts_.clear();
}

void SdlText::DropTextures() {
    for (auto& [key, entry] : lru_) SDL_DestroyTexture(entry.texture);
    lru_.clear();
    runs_.clear();
}

TTF_Font* SdlText::FontAt(float fontSize, bool bold) {
    if (!fontOk_) return nullptr;
    int pixels = std::max(1, static_cast<int>(std::lround(fontSize * scale_)));
    auto key = std::make_pair(pixels, bold);
    if (auto it = fonts_.find(key); it != fonts_.end()) return it->second;
    TTF_Font* font = TTF_OpenFontIndex(file_.path.c_str(), pixels, file_.index);
    if (!font) {
        if (!warned_) {
            Log::Error("sdl", "text: cannot open " + file_.path + ": " + TTF_GetError());
            warned_ = true;
        }
        fontOk_ = false;
        return nullptr;
    }
    // The CJK collection has no bold face in this file; synthesise it.
    if (bold) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    fonts_.emplace(key, font);
    return font;
}

float SdlText::Advance(std::string_view text, float fontSize, bool bold) {
    TTF_Font* font = FontAt(fontSize, bold);
    if (!font) return fallback_.Advance(text, fontSize, bold);
    std::string s(text);
    int w = 0, h = 0;
    if (TTF_SizeUTF8(font, s.c_str(), &w, &h) != 0) return fallback_.Advance(text, fontSize, bold);
    return static_cast<float>(w) / scale_;
}

float SdlText::LineHeight(float fontSize) {
    TTF_Font* font = FontAt(fontSize, false);
    if (!font) return fallback_.LineHeight(fontSize);
    // Noto CJK's own line gap is very loose (1.45 em); UI labels sit tighter.
    return std::min(static_cast<float>(TTF_FontLineSkip(font)) / scale_, fontSize * 1.3f);
}

int SdlText::FontHeightPixels(float fontSize, bool bold) {
    TTF_Font* font = FontAt(fontSize, bold);
    return font ? TTF_FontHeight(font) : 0;
}

SDL_Texture* SdlText::RunTexture(std::string_view text, float fontSize, bool bold, int* width,
                                 int* height) {
    if (text.empty()) return nullptr;
    TTF_Font* font = FontAt(fontSize, bold);
    if (!font) return nullptr;
    int pixels = std::max(1, static_cast<int>(std::lround(fontSize * scale_)));
    std::string key = std::to_string(pixels) + (bold ? "b" : "r") + '\n' + std::string(text);
    if (auto it = runs_.find(key); it != runs_.end()) {
        lru_.splice(lru_.begin(), lru_, it->second);
        *width = it->second->second.width;
        *height = it->second->second.height;
        return it->second->second.texture;
    }
    SDL_Surface* surface =
        TTF_RenderUTF8_Blended(font, std::string(text).c_str(), SDL_Color{255, 255, 255, 255});
    if (!surface) return nullptr;
    SDL_Texture* texture = SDL_CreateTextureFromSurface(renderer_, surface);
    Entry entry{texture, surface->w, surface->h};
    SDL_FreeSurface(surface);
    if (!texture) return nullptr;
    SDL_SetTextureBlendMode(texture, SDL_BLENDMODE_BLEND);
    lru_.emplace_front(key, entry);
    runs_[key] = lru_.begin();
    while (lru_.size() > kMaxCachedRuns) {
        SDL_DestroyTexture(lru_.back().second.texture);
        runs_.erase(lru_.back().first);
        lru_.pop_back();
    }
    *width = entry.width;
    *height = entry.height;
    return texture;
}

}  // namespace engine
