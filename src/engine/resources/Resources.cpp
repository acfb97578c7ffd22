/*
 * Finds files under a root folder, reads them as text or parses them into templates, and builds
 * objects in the scene from those. LoadTemplate tries the cache first, then each registered
 * extension in sorted order, and Instantiate by path goes through it. Loaders are shared by the
 * whole process, while the root and the cache belong to one Resources. Paths pass IsSafe before
 * they are joined to the root.
 */
#include "engine/resources/Resources.h"

#include <fstream>
#include <sstream>

#include "engine/core/Log.h"
#include "engine/resources/TemplateInstantiator.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

namespace {

std::map<std::string, Resources::TemplateLoader, std::less<>>& Loaders() {
    static std::map<std::string, Resources::TemplateLoader, std::less<>> loaders;
    return loaders;
}

// Tried in this order after the path as written, so "intro" picks intro.txt over intro.json.
const std::vector<std::string> kTextExtensions = {".txt", ".json", ".bytes"};

// The whole file, or nullopt (logged) when it cannot be read.
std::optional<std::string> ReadWhole(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    // The test is on the input stream, not on the text stream. A file that did not open has its
    // fail bit set here, while an empty file sets it only on the text stream and returns an empty
    // string.
    if (!in.good() && !in.eof()) {
        Log::Error("resources", "cannot read \"" + file.string() + "\"");
        return std::nullopt;
    }
    return text.str();
}

}  // namespace

Resources::Resources(Scene& scene, std::filesystem::path root)
    : scene_(scene), root_(std::move(root)) {}

void Resources::SetRoot(std::filesystem::path root) {
    root_ = std::move(root);
    // Cached templates would otherwise hide files of the same path under the new root. Templates
    // put in by AddTemplate go too and must be added again.
    templates_.clear();
}

bool Resources::IsSafe(std::string_view path) const {
    // Joining an absolute path with the / operator would discard root_, hence the test for a
    // leading slash.
    if (path.empty() || path.front() == '/' || path.find('\\') != path.npos) return false;
    // No ".." segment: resource paths stay inside the resource folder.
    size_t pos = 0;
    // Whole segments are compared: "a/../b" is refused at its second segment, while "a..b" passes.
    while (pos <= path.size()) {
        size_t slash = path.find('/', pos);
        std::string_view part = path.substr(pos, slash == path.npos ? path.npos : slash - pos);
        if (part == "..") return false;
        if (slash == path.npos) break;
        pos = slash + 1;
    }
    return path.find('\0') == path.npos;
}

std::optional<std::filesystem::path> Resources::Resolve(
    std::string_view path, const std::vector<std::string>& extensions) const {
    if (!IsSafe(path)) return std::nullopt;
    // With an error code, is_regular_file returns false on failure instead of throwing.
    std::error_code ec;
    std::filesystem::path base = root_ / std::filesystem::path(std::string(path));
    if (std::filesystem::is_regular_file(base, ec)) return base;
    for (const std::string& ext : extensions) {
        std::filesystem::path candidate = base;
        // Appends to the file name and replaces nothing: "menu.v2" becomes "menu.v2.json".
        candidate += ext;
        if (std::filesystem::is_regular_file(candidate, ec)) return candidate;
    }
    return std::nullopt;
}

bool Resources::Exists(std::string_view path) const {
    // Templates from AddTemplate may have no file, so the cache is asked first.
    if (templates_.count(path)) return true;
    std::vector<std::string> exts = kTextExtensions;
    for (const auto& [ext, loader] : Loaders()) exts.push_back(ext);
    return Resolve(path, exts).has_value();
}

std::optional<std::string> Resources::LoadText(std::string_view path) {
    std::optional<std::filesystem::path> file = Resolve(path, kTextExtensions);
    if (!file) {
        Log::Warning("resources", "no text resource \"" + std::string(path) + "\"");
        return std::nullopt;
    }
    return ReadWhole(*file);
}

void Resources::RegisterTemplateLoader(std::string extension, TemplateLoader loader) {
    Loaders()[std::move(extension)] = std::move(loader);
}

// Replaces a template cached under the same path and takes precedence over a file there, since
// LoadTemplate looks in the cache first.
void Resources::AddTemplate(std::string path, TemplateNode node) {
    templates_[std::move(path)] = std::make_shared<const TemplateNode>(std::move(node));
}

TemplateRef Resources::LoadTemplate(std::string_view path) {
    if (auto it = templates_.find(path); it != templates_.end()) return it->second;
    if (IsSafe(path)) {
        for (const auto& [ext, loader] : Loaders()) {
            // The extension is already part of the name and the list is empty, so a loader gets
            // only files with its own extension.
            std::optional<std::filesystem::path> file = Resolve(std::string(path) + ext, {});
            if (!file) continue;
            std::optional<std::string> text = ReadWhole(*file);
            // A file that cannot be read or parsed ends the search without trying other
            // extensions. Failures are not cached, so the next call reads the file again.
            if (!text) return nullptr;
            std::string error;
            std::optional<TemplateNode> node = loader(*text, path, error);
            if (!node) {
                Log::Error("resources",
                           std::string(path) + ": " + (error.empty() ? "not a template" : error));
                return nullptr;
            }
            auto shared = std::make_shared<const TemplateNode>(std::move(*node));
            templates_[std::string(path)] = shared;
            return shared;
        }
    }
    Log::Warning("resources", "no template \"" + std::string(path) + "\"");
    return nullptr;
}

Ref<GameObject> Resources::Instantiate(std::string_view path, Ref<GameObject> parent) {
    // Holding the reference keeps the template alive while it is being built, even if the cache is
    // cleared meanwhile.
    TemplateRef t = LoadTemplate(path);
    if (!t) return {};
    return TemplateInstantiator::Instantiate(scene_, *t, parent, path);
}

// Builds straight from the given node, with no cache lookup or file access here; sourcePath is
// only passed along.
Ref<GameObject> Resources::Instantiate(const TemplateNode& node, Ref<GameObject> parent,
                                       std::string_view sourcePath) {
    return TemplateInstantiator::Instantiate(scene_, node, parent, sourcePath);
}

}  // namespace engine
