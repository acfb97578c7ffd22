/*
 * Turns a TemplateNode tree into live objects. Build walks the nodes depth first, creating each
 * object, attaching its components and appending them to one Pending list; Instantiate then goes
 * over that list once to configure, once to wake and once to enable. Pending entries point into
 * the template's own component data, so the node must stay alive and unchanged during the call.
 * Configure and Awake run component code that may destroy other components, so each pass tests
 * IsDestroyed first.
 */
#include "engine/resources/TemplateInstantiator.h"

#include <exception>
#include <string>
#include <vector>

#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"

namespace engine {

Ref<GameObject> TemplateInstantiator::Instantiate(Scene& scene, const TemplateNode& node,
                                                  Ref<GameObject> parent,
                                                  std::string_view sourcePath) {
    // A null id asks for a root object. An id that is set but no longer resolves means the parent
    // has died, which is an error and not a request for a root.
    if (!parent.GetId().IsNull() && !parent) {
        Log::Error("resources",
                   std::string(sourcePath) + ": Instantiate under an object that is gone");
        return {};
    }
    Scene::DispatchScope scope(scene);
    std::vector<Pending> pending;
    GameObject* root = Build(scene, node, parent, "/", sourcePath, pending);
    if (!root) return {};
    GameObject* p = parent.Get();
    root->RecomputeActive(p ? p->IsActiveInHierarchy() : true);

    for (const Pending& item : pending) {
        if (item.component->IsDestroyed()) continue;
        ComponentConfig config(item.entry->properties, item.component->GetGameObject(), *root,
                               sourcePath, item.nodePath);
        // A throw skips the rest of this component's configuration but is only a warning: the
        // component still wakes, and those after it are still configured.
        try {
            ComponentRegistry::SetFields(item.entry->type, *item.component, config);
            item.component->Configure(config);
        } catch (const std::exception& e) {
            config.Warn(item.entry->type + ": Configure: " + e.what());
        }
    }
    for (const Pending& item : pending) {
        Component& c = *item.component;
        if (c.IsDestroyed() || c.awoken_) continue;
        // Set before the call, so that SetEnabled used inside Awake gets past its own awoken_
        // test.
        c.awoken_ = true;
        scene.Call(c, &Component::Awake, "Awake");
    }
    for (const Pending& item : pending) {
        if (!item.component->IsDestroyed()) scene.RefreshLive(*item.component);
    }
    return Ref<GameObject>(root);
}

GameObject* TemplateInstantiator::Build(Scene& scene, const TemplateNode& node,
                                        Ref<GameObject> parent, const std::string& nodePath,
                                        std::string_view sourcePath,
                                        std::vector<Pending>& pending) {
    Ref<GameObject> created = scene.Create(node.name, parent);
    GameObject* object = created.Get();
    if (!object) return nullptr;
    object->SetLocalPosition(node.position);
    object->SetLocalEulerAngles(node.rotation);
    object->SetLocalScale(node.scale);
    // Nothing is awake yet, so the flag changes without callbacks; the root
    // recomputes the hierarchy once the tree is complete.
    if (!node.active) object->SetActive(false);

    for (const TemplateComponent& entry : node.components) {
        std::unique_ptr<Component> component = ComponentRegistry::Create(entry.type);
        if (!component) {
            Log::Warning("resources", std::string(sourcePath) + " " + nodePath +
                                          ": unknown component \"" + entry.type + "\"");
            continue;
        }
        Component* raw = component.get();
        object->Attach(std::move(component));
        pending.push_back({raw, &entry, nodePath});
    }
    for (const TemplateNode& child : node.children) {
        // The root is "/" whatever its name, so a child Cap becomes "/Cap" and its child Rim
        // "/Cap/Rim".
        std::string childPath = nodePath == "/" ? "/" + child.name : nodePath + "/" + child.name;
        Build(scene, child, created, childPath, sourcePath, pending);
    }
    return object;
}

}  // namespace engine
