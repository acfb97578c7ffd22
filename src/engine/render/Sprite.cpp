#include "engine/render/Sprite.h"

#include <filesystem>

#include "engine/render/RenderLog.h"

namespace engine {

SpriteLibrary::SpriteLibrary(std::string assetRoot) : root_(std::move(assetRoot)) {}

SpriteHandle SpriteLibrary::Find(std::string_view atlas, std::string_view name) {
    std::string key = std::string(atlas) + '\n' + std::string(name);
    if (auto it = byKey_.find(key); it != byKey_.end()) return it->second;
    return Load(key, atlas, name, root_ + "/" + std::string(atlas) + "/" + std::string(name));
}

SpriteHandle SpriteLibrary::FindTexture(std::string_view path) {
    std::string key = "\n" + std::string(path);
    if (auto it = byKey_.find(key); it != byKey_.end()) return it->second;
    return Load(key, "", path, root_ + "/" + std::string(path));
}

SpriteHandle SpriteLibrary::Load(const std::string& key, std::string_view atlas,
                                 std::string_view name, const std::string& base) {
    SpriteHandle handle;
    // Names come from data; one that climbs out of the asset folder is a bad name, not a file.
    bool safe = name.find("..") == std::string_view::npos && !name.starts_with('/') &&
                atlas.find("..") == std::string_view::npos;
    std::string file;
    if (safe) {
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
        LogRender((atlas.empty() ? "texture " : "sprite ") + label + " not found under " + root_);
    } else if (auto info = ReadImageInfo(file)) {
        sprites_.push_back({std::string(atlas), std::string(name), file, *info});
        handle.id = static_cast<uint32_t>(sprites_.size());
    }
    byKey_.emplace(key, handle);
    return handle;
}

bool SpriteLibrary::SetBorder(std::string_view atlas, std::string_view name, SliceBorder border) {
    SpriteHandle handle = Find(atlas, name);
    if (!handle) return false;
    sprites_[handle.id - 1].info.border = border;
    return true;
}

const Sprite* SpriteLibrary::Get(SpriteHandle sprite) const {
    if (!sprite || sprite.id > sprites_.size()) return nullptr;
    return &sprites_[sprite.id - 1];
}

Vec2 SpriteLibrary::NativeSize(SpriteHandle sprite) const {
    const Sprite* s = Get(sprite);
    return s ? Vec2{s->info.width, s->info.height} : Vec2{};
}

}  // namespace engine
