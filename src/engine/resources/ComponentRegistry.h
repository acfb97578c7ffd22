#pragma once

// ComponentRegistry: component types by the name templates use.
//
//   ComponentRegistry::Register<GameBoard>("GameBoard");
//
// A template lists components by these names; instantiation creates each one
// and hands it its property map through Component::Configure (a
// ComponentConfig) before any Awake runs, so fields are bound by then.
// Registration is process-wide and usually done once at start-up.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "engine/resources/PropertyValue.h"

namespace engine {

class Component;
class GameObject;

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;

    template <class T>
    static void Register(std::string name) {
        Register(std::move(name), [] { return std::unique_ptr<Component>(new T()); });
    }
    // A second registration under a name replaces the first.
    static void Register(std::string name, Factory factory);
    static bool IsRegistered(std::string_view name);
    // A new, unattached component, or null for an unknown name.
    static std::unique_ptr<Component> Create(std::string_view name);
    static std::vector<std::string> GetNames();
};

// What Configure gets: the component's properties and the instance it is in.
//
// Object fields bind by name: GetObject("btnBack") reads the property
// "btnBack" as a path from the instance root ("Panel/btnBack"; "" or "." is
// the root itself) and, when there is no such property, finds the first
// descendant of the root named "btnBack". A path that leads nowhere logs one
// line naming the template and the node.
class ComponentConfig {
public:
    ComponentConfig(const PropertyValue& properties, GameObject& owner, GameObject& root,
                    std::string_view sourcePath, std::string_view nodePath);

    const PropertyValue& GetProperties() const { return properties_; }
    bool Has(std::string_view key) const { return properties_.Find(key) != nullptr; }
    const PropertyValue& Get(std::string_view key) const { return properties_[key]; }
    bool GetBool(std::string_view key, bool fallback = false) const;
    int GetInt(std::string_view key, int fallback = 0) const;
    float GetFloat(std::string_view key, float fallback = 0) const;
    std::string GetString(std::string_view key, std::string_view fallback = {}) const;
    // A list [x, y] or [x, y, z], or a map {x, y, z}.
    Vec3 GetVec3(std::string_view key, Vec3 fallback = {}) const;
    std::vector<std::string> GetStrings(std::string_view key) const;

    Ref<GameObject> GetObject(std::string_view key) const;
    // A list of paths (missing entries become null handles, keeping positions).
    std::vector<Ref<GameObject>> GetObjects(std::string_view key) const;
    template <class T>
    Ref<T> GetComponent(std::string_view key) const;
    template <class T>
    std::vector<Ref<T>> GetComponents(std::string_view key) const;

    GameObject& GetOwner() const { return owner_; }
    GameObject& GetRoot() const { return root_; }
    // One line: "resources: <template> <node>: <message>".
    void Warn(std::string_view message) const;

private:
    Ref<GameObject> Resolve(std::string_view path, std::string_view key) const;

    const PropertyValue& properties_;
    GameObject& owner_;
    GameObject& root_;
    std::string sourcePath_;
    std::string nodePath_;
};

}  // namespace engine

#include "engine/scene/GameObject.h"

namespace engine {

template <class T>
Ref<T> ComponentConfig::GetComponent(std::string_view key) const {
    Ref<GameObject> object = GetObject(key);
    if (!object) return {};
    Ref<T> c = object->GetComponent<T>();
    if (!c) Warn(std::string(key) + ": \"" + object->GetName() + "\" lacks the component");
    return c;
}

template <class T>
std::vector<Ref<T>> ComponentConfig::GetComponents(std::string_view key) const {
    std::vector<Ref<T>> out;
    for (const Ref<GameObject>& o : GetObjects(key))
        out.push_back(o ? o->GetComponent<T>() : Ref<T>());
    return out;
}

}  // namespace engine
