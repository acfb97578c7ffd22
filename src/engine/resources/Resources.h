#pragma once

// Resources: files under the resource folder, addressed by path without
// extension ("Data", "UI/GameBoard", "Prefabs/Bottle"), and object templates.
//
// Text: "<root>/<path>" as given, else with ".txt", ".json" or ".bytes".
// Templates: a loader registered per file extension turns the file's text
// into a TemplateNode (the framework registers ".json"); loaded templates are
// cached by path. Templates can also be added in code (AddTemplate).
// A path that is missing, unreadable or leaves the resource folder ("..",
// absolute paths) yields none and logs one line.

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/resources/TemplateNode.h"

namespace engine {

class GameObject;
class Scene;

class Resources {
public:
    explicit Resources(Scene& scene, std::filesystem::path root = TUBESORT_ASSET_DIR);

    const std::filesystem::path& GetRoot() const { return root_; }
    void SetRoot(std::filesystem::path root);

    // The file for a resource path, trying the given extensions after the bare path.
    std::optional<std::filesystem::path> Resolve(std::string_view path,
                                                 const std::vector<std::string>& extensions) const;
    std::optional<std::string> LoadText(std::string_view path);
    bool Exists(std::string_view path) const;

    // Template loaders, process-wide: extension (".json") -> parser. The parser
    // returns none and fills `error` for a file it cannot read.
    using TemplateLoader = std::function<std::optional<TemplateNode>(
        std::string_view text, std::string_view path, std::string& error)>;
    static void RegisterTemplateLoader(std::string extension, TemplateLoader loader);

    TemplateRef LoadTemplate(std::string_view path);
    void AddTemplate(std::string path, TemplateNode node);
    void ClearCache() { templates_.clear(); }

    // A new instance of a template, under parent (a root when null), with its
    // components configured, awake and enabled. Null when the template is none.
    Ref<GameObject> Instantiate(std::string_view path, Ref<GameObject> parent = {});
    Ref<GameObject> Instantiate(const TemplateNode& node, Ref<GameObject> parent = {},
                                std::string_view sourcePath = "<code>");

private:
    bool IsSafe(std::string_view path) const;

    Scene& scene_;
    std::filesystem::path root_;
    std::map<std::string, TemplateRef, std::less<>> templates_;
};

}  // namespace engine
