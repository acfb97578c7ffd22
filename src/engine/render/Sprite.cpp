/*
 * Finds pictures on disk or takes them as raw pixels, and hands out handles that index one growing
 * list. The loaders share a cache keyed by string: atlas and name for sprites, an empty atlas for
 * textures, and the prefixes "file" and "@" for outside files and made pictures. Entries are not
 * removed or reordered, which keeps handles valid; Get turns a handle back into its entry.
 */
#include "engine/render/Sprite.h"

#include <filesystem>
#include <optional>

#include "engine/core/Log.h"

namespace engine {

SpriteLibrary::SpriteLibrary(std::string assetRoot) : root_(std::move(assetRoot)) {}

SpriteHandle SpriteLibrary::LoadSprite(std::string_view atlas, std::string_view name) {
    std::string key = std::string(atlas) + '\n' + std::string(name);
    // A cached null counts as a hit, so a missing sprite is not searched for or logged again.
    if (auto it = byKey_.find(key); it != byKey_.end()) return it->second;
    return Load(key, atlas, name, root_ + "/" + std::string(atlas) + "/" + std::string(name));
}

SpriteHandle SpriteLibrary::LoadTexture(std::string_view path) {
    std::string key = "\n" + std::string(path);
    if (auto it = byKey_.find(key); it != byKey_.end()) return it->second;
    return Load(key, "", path, root_ + "/" + std::string(path));
}

SpriteHandle SpriteLibrary::LoadFile(const std::string& file) {
    std::string key = "file\n" + file;
    // Unlike the asset lookups, a cached null is not accepted here, so a file that was missing or
    // unreadable is tried again on the next call.
    if (auto it = byKey_.find(key); it != byKey_.end() && it->second) return it->second;
    SpriteHandle handle;
    std::optional<ImageInfo> info = ReadImageInfo(file);
    if (info && info->format == ImageFormat::Png) {
        Sprite sprite;
        sprite.name = file;
        sprite.file = file;
        sprite.info = *info;
        sprites_.push_back(std::move(sprite));
        // Taken after the push, so the size equals index + 1 and 0 stays free for none: the first
        // sprite gets id 1.
        handle.id = static_cast<uint32_t>(sprites_.size());
    } else if (info) {
        Log::Warning("render", "picture " + file + " is not a PNG");
    }
    // Assigned rather than emplaced, because a null from an earlier try may already sit under this
    // key.
    byKey_[key] = handle;
    return handle;
}

SpriteHandle SpriteLibrary::Load(const std::string& key, std::string_view atlas,
                                 std::string_view name, const std::string& base) {
    SpriteHandle handle;
    // Names come from data; one that climbs out of the asset folder is a bad name, not a file.
    bool safe = name.find("..") == std::string_view::npos && !name.starts_with('/') &&
                atlas.find("..") == std::string_view::npos;
    std::string file;
    if (safe) {
        // SVG is tried first, so it wins when both files exist: "Ball" looks for Ball.svg, then
        // Ball.png.
        for (const char* ext : {".svg", ".png"}) {
            std::error_code ec;
            if (std::filesystem::is_regular_file(base + ext, ec)) {
                file = base + ext;
                break;
            }
        }
    }
    std::string label =
        atlas.empty() ? std::string(name) : std::string(atlas) + "/" + std::string(name);
    if (file.empty()) {
        Log::Warning("render", (atlas.empty() ? "texture " : "sprite ") + label +
                                   " not found under " + root_);
    } else if (auto info = ReadImageInfo(file)) {
        Sprite sprite;
        sprite.atlas = std::string(atlas);
        sprite.name = std::string(name);
        sprite.file = file;
        sprite.info = *info;
        sprites_.push_back(std::move(sprite));
        handle.id = static_cast<uint32_t>(sprites_.size());
    }
    byKey_.emplace(key, handle);
    return handle;
}

SpriteHandle SpriteLibrary::SetPixels(std::string_view name, int width, int height,
                                      std::vector<uint8_t> rgba, bool smooth) {
    // The factors are widened before multiplying, so large sizes do not overflow int; a 2x3
    // picture needs exactly 24 bytes.
    if (width <= 0 || height <= 0 || rgba.size() != size_t(width) * size_t(height) * 4) {
        Log::Warning("render", "picture @" + std::string(name) + ": " +
                                   std::to_string(rgba.size()) + " bytes do not make " +
                                   std::to_string(width) + "x" + std::to_string(height) +
                                   " RGBA pixels");
        return {};
    }
    std::string key = "@\n" + std::string(name);
    SpriteHandle handle;
    if (auto it = byKey_.find(key); it != byKey_.end() && it->second) {
        handle = it->second;
    } else {
        sprites_.push_back({"@", std::string(name), "", {}, {}, 0, smooth});
        handle.id = static_cast<uint32_t>(sprites_.size());
        byKey_[key] = handle;
    }
    Sprite& s = sprites_[handle.id - 1];
    s.info.format = ImageFormat::Pixels;
    s.info.width = static_cast<float>(width);
    s.info.height = static_cast<float>(height);
    s.pixels = std::move(rgba);
    s.smooth = smooth;
    ++s.version;
    ++pixelChanges_;
    return handle;
}

SpriteHandle SpriteLibrary::GetPixels(std::string_view name) const {
    auto it = byKey_.find("@\n" + std::string(name));
    return it == byKey_.end() ? SpriteHandle{} : it->second;
}

bool SpriteLibrary::SetBorder(std::string_view atlas, std::string_view name, SliceBorder border) {
    // Loads the sprite if needed, so a border can be set before its first use; the shared entry
    // changes, for all holders of the handle.
    SpriteHandle handle = LoadSprite(atlas, name);
    if (!handle) return false;
    sprites_[handle.id - 1].info.border = border;
    return true;
}

const Sprite* SpriteLibrary::Get(SpriteHandle sprite) const {
    if (!sprite || sprite.id > sprites_.size()) return nullptr;
    // Points into the vector, so a later load that makes it grow can leave the pointer dangling;
    // keep the handle instead.
    return &sprites_[sprite.id - 1];
}

Vec2 SpriteLibrary::NativeSize(SpriteHandle sprite) const {
    const Sprite* s = Get(sprite);
    return s ? Vec2{s->info.width, s->info.height} : Vec2{};
}

}  // namespace engine
