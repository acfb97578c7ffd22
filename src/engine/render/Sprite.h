#pragma once

// Sprites: the pictures the game draws, reached by handle, and the library that
// loads them from the asset folder (and keeps the ones made at run time).

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/Affine2.h"
#include "engine/render/ImageInfo.h"

namespace engine {

// A picture the game can draw: an atlas sprite ("UI" + "Ball_1_3") or a
// texture by path ("Style_WallPaper/Style1_WallPaper"). Sprites never unload,
// so a handle stays valid for the library's life. The null handle draws nothing.
struct SpriteHandle {
    uint32_t id = 0;  // 0 = none; else index + 1 in its SpriteLibrary

    explicit operator bool() const { return id != 0; }
    bool operator==(const SpriteHandle&) const = default;
};

struct Sprite {
    std::string atlas;  // "UI"; empty for a texture; "@" for a picture made at run time
    std::string name;   // sprite name, or the texture's path
    std::string file;   // the picture on disk (none for made pictures)
    ImageInfo info;     // native size and 9-slice border
    // Made pictures only: RGBA bytes, rows top-down, and a version that
    // changes whenever they are replaced, so back ends upload them again.
    std::vector<uint8_t> pixels;
    uint32_t version = 0;
    bool smooth = true;  // false: scaled with hard pixel edges (QR codes)
};

// Loads pictures from the asset folder: atlas sprites are
// <root>/<atlas>/<name>.svg (or .png), textures <root>/<path>.svg (or .png).
// Lookups are cached, misses too (logged once per name).
class SpriteLibrary {
public:
    explicit SpriteLibrary(std::string assetRoot);

    // Loading, cached by path
    SpriteHandle LoadSprite(std::string_view atlas, std::string_view name);
    SpriteHandle LoadTexture(std::string_view path);
    // A picture file outside the asset folder (a downloaded one), cached by path;
    // null (logged) unless it is a PNG with a size.
    SpriteHandle LoadFile(const std::string& file);
    // Null for the null handle or an id this library never gave out.
    const Sprite* Get(SpriteHandle sprite) const;
    // Native size in canvas pixels; (0, 0) for the null handle.
    Vec2 NativeSize(SpriteHandle sprite) const;

    // A picture made while the game runs, by name: width x height RGBA bytes,
    // rows top-down. Making one under a name already made replaces its
    // pixels and keeps the handle. Null (logged) when the sizes do not match.
    // Such pictures draw like textures, at 1 native pixel per canvas pixel.
    SpriteHandle SetPixels(std::string_view name, int width, int height, std::vector<uint8_t> rgba,
                           bool smooth = true);
    // The picture made under that name, or null.
    SpriteHandle GetPixels(std::string_view name) const;
    // Counts SetPixels calls: a change means some made picture looks different.
    uint64_t PixelChanges() const { return pixelChanges_; }

    // Sets the 9-slice border of a sprite whose picture does not carry one
    // (data-border on the SVG root wins over nothing, this wins over both).
    // False when the sprite is not found.
    bool SetBorder(std::string_view atlas, std::string_view name, SliceBorder border);

    const std::string& GetAssetRoot() const { return root_; }
    size_t Count() const { return sprites_.size(); }

private:
    SpriteHandle Load(const std::string& key, std::string_view atlas, std::string_view name,
                      const std::string& base);

    std::string root_;
    std::vector<Sprite> sprites_;
    uint64_t pixelChanges_ = 0;
    std::unordered_map<std::string, SpriteHandle> byKey_;  // "atlas\nname"; misses map to null
};

}  // namespace engine
