#pragma once

// Text for the SDL back end: fonts opened once per face and weight and set to
// the pixel size asked for, measuring for layout, and rendered runs cached as
// textures. Runs are rendered in their
// colour (its opacity is applied when drawn): a tint at draw time would make
// the software renderer blend every pixel the slow way.

#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/render/TextLayout.h"

namespace engine {

// Where the game's font lives: a face covering Latin and both Chinese scripts.
// Its bold collection beside it ("-Bold" for "-Regular") draws bold text when present.
struct FontFile {
    std::string path;
    int index = 0;  // face inside a .ttc collection
};
// Asks fontconfig for Noto Sans CJK SC (TC for the cultures zh-TW and zh-HK), then
// tries the Debian package's path. Empty path when neither is there.
FontFile FindGameFont(std::string_view culture = "zh-CN");
// The installed font fontconfig offers for a family name ("Arial", "Arial.ttf"):
// the family itself or its usual stand-in. The built-in fallback name
// (kFallbackFontName) is GNU FreeSerif when installed. Empty path when there is none.
FontFile FindFontFamily(std::string_view family);

class SdlText : public FontMetrics {
public:
    // Opens nothing yet; `renderer` makes the textures. With no usable font
    // the text draws nothing and measures like ApproxFontMetrics (logged once).
    SdlText(SDL_Renderer* renderer, FontFile font);
    ~SdlText() override;
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    // Window pixels per canvas pixel; fonts are opened at size * scale so
    // text stays sharp in a big window. Changing it drops the caches.
    void SetScale(float scale);
    float GetScale() const { return scale_; }
    bool HasFont() const { return fontOk_; }
    // The fonts for a culture's text: the game's font (FindGameFont), and for
    // cultures other than Chinese and English the built-in fallback font for labels
    // that name no family. A change drops the caches.
    void SetLanguage(std::string_view culture);

    // FontMetrics, in canvas pixels.
    float Advance(std::string_view text, float fontSize, bool bold, std::string_view font) override;
    float LineHeight(float fontSize, std::string_view font) override;

    // A texture of `text` rendered in `color` (alpha ignored) at `fontSize`
    // (canvas pixels), or null for empty text or no font. Owned by the cache:
    // valid until the next call that adds to it. Its size is in window pixels.
    SDL_Texture* RunTexture(std::string_view text, float fontSize, bool bold, std::string_view font,
                            int* width, int* height, SDL_Color color = {255, 255, 255, 255});
    // Height in window pixels of the font's line box at `fontSize`.
    int FontHeightPixels(float fontSize, bool bold);

    // Cache
    static constexpr size_t kMaxCachedRuns = 512;  // about 20 screens of labels
    // and no more pixels than this many windows full: a run is as big as its text
    // (a counter that changes keeps making new ones, and a long label holds
    // hundreds of kilobytes).
    static constexpr int kRunBudgetScreens = 2;
    int64_t GetCachedRunBytes() const { return runBytes_; }
    int64_t RunBudgetBytes() const;
    // Layout measures every label every frame; shaping is the slow part of
    // that, so widths are remembered. Past this many the memo starts over.
    static constexpr size_t kMaxCachedWidths = 4096;
    size_t GetCachedRuns() const { return lru_.size(); }
    // Fonts held open: one per face and weight whatever the sizes asked for
    // (an open CJK face holds megabytes, and a label fitted to its box asks
    // for a size per pixel on its way down).
    size_t GetOpenFonts() const { return fonts_.size(); }

private:
    struct Entry {
        SDL_Texture* texture = nullptr;
        int width = 0;
        int height = 0;
    };
    // Index in faces_ for a family name; 0 (the game's font) for unknown ones, and for
    // empty unless the language asks for the fallback font.
    int FaceFor(std::string_view family);
    // The face that can show every character of `text`: `face` when it can,
    // else the game's font.
    TTF_Font* FontFor(std::string_view text, float fontSize, bool bold, std::string_view family);
    // The open font of a face and weight, set to `fontSize`: valid until the
    // next call for the same face and weight at another size.
    TTF_Font* FontAt(int face, float fontSize, bool bold);
    int PixelSize(float fontSize) const;
    struct LineMetrics {
        int lineSkip = 0, height = 0;  // window pixels; 0 with no font
    };
    LineMetrics MetricsAt(int face, float fontSize, bool bold);
    void DropTextures();
    void CloseFonts();

    SDL_Renderer* renderer_;
    std::vector<FontFile> faces_;  // 0 = the game's font
    std::unordered_map<std::string, int> faceByName_;
    std::string boldPath_;            // bold collection of face 0, or empty
    bool defaultIsFallback_ = false;  // labels with no family use kFallbackFontName
    float scale_ = 1.0f;
    bool ttfInit_ = false;
    bool fontOk_ = false;
    bool warned_ = false;
    ApproxFontMetrics fallback_;
    struct OpenFont {
        TTF_Font* font = nullptr;  // null: the file would not open
        int pixels = 0;            // the size it is set to
    };
    std::map<std::pair<int, bool>, OpenFont> fonts_;  // (face, bold)
    // (face, pixel size, bold) -> metrics: layout asks for them every frame.
    std::unordered_map<uint64_t, LineMetrics> metrics_;
    // Most recently used at the front; the map points into the list.
    std::list<std::pair<std::string, Entry>> lru_;
    std::unordered_map<std::string, std::list<std::pair<std::string, Entry>>::iterator> runs_;
    int64_t runBytes_ = 0;
    // (family, pixel size, bold, text) -> advance in window pixels.
    std::unordered_map<std::string, int> widths_;
};

}  // namespace engine
