#pragma once

// Builds live objects from a TemplateNode. Order: the whole tree with its
// components is built first, then every component is configured (tree order),
// then every component wakes (Awake, tree order), then the active ones are
// enabled (OnEnable, parent first). So Awake can rely on every field of the
// instance being bound, and OnEnable on every component being awake.

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/resources/TemplateNode.h"

namespace engine {

class Component;
class GameObject;
class Scene;

class TemplateInstantiator {
public:
    static Ref<GameObject> Instantiate(Scene& scene, const TemplateNode& node,
                                       Ref<GameObject> parent, std::string_view sourcePath);

private:
    struct Pending {
        Component* component;
        const TemplateComponent* entry;
        std::string nodePath;
    };
    static GameObject* Build(Scene& scene, const TemplateNode& node, Ref<GameObject> parent,
                             const std::string& nodePath, std::string_view sourcePath,
                             std::vector<Pending>& pending);
};

}  // namespace engine
