#pragma once

// ComponentRegistry: component types by the name templates use.
//
//   ComponentRegistry::Register<MenuBackBtn>("MenuBackBtn")
//       .Field("destroy", &MenuBackBtn::destroy)
//       .Field("dontRespondToEscapeKey", &MenuBackBtn::dontRespondToEscapeKey);
//   ComponentRegistry::Register<GameBoard>("GameBoard").Field("btnBack", &GameBoard::btnBack);
//
// A template lists components by these names; instantiation creates each one,
// sets its registered fields from the properties, then hands it the whole
// property map through Component::Configure (a ComponentConfig), all before
// any Awake runs. Fields: bool, int, float, double, std::string, Vec3 and
// lists of strings take the property when present and keep their default
// otherwise; Ref<GameObject> and Ref<SomeComponent> (and lists of them) bind
// as ComponentConfig::GetObject says, so an absent property means "the child
// of that name". Registration is process-wide, usually once at start-up.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "engine/resources/PropertyValue.h"

namespace engine {

class Component;
class GameObject;

class ComponentConfig;
template <class T>
class ComponentBinder;

class ComponentRegistry {
public:
    using Factory = std::function<std::unique_ptr<Component>()>;
    using FieldSetter = std::function<void(Component&, const ComponentConfig&)>;

    template <class T>
    static ComponentBinder<T> Register(std::string name);
    // A second registration under a name replaces the first (fields included).
    static void Register(std::string name, Factory factory);
    static void AddField(std::string_view name, FieldSetter setter);
    static bool IsRegistered(std::string_view name);
    // A new, unattached component, or null for an unknown name.
    static std::unique_ptr<Component> Create(std::string_view name);
    // Sets the registered fields of a component made by Create(name).
    static void SetFields(std::string_view name, Component& component,
                          const ComponentConfig& config);
    static std::vector<std::string> GetNames();
};

// Returned by Register<T>: declares the fields templates may set.
template <class T>
class ComponentBinder {
public:
    explicit ComponentBinder(std::string name) : name_(std::move(name)) {}
    template <class F>
    ComponentBinder& Field(std::string key, F T::*member);

private:
    std::string name_;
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

template <class T>
ComponentBinder<T> ComponentRegistry::Register(std::string name) {
    static_assert(std::is_base_of_v<Component, T>, "Register<T>: T must derive from Component");
    Register(name, [] { return std::unique_ptr<Component>(new T()); });
    return ComponentBinder<T>(std::move(name));
}

namespace detail {
template <class X>
struct IsRef : std::false_type {};
template <class U>
struct IsRef<Ref<U>> : std::true_type {
    using Target = U;
};
template <class X>
struct IsVector : std::false_type {};
template <class U>
struct IsVector<std::vector<U>> : std::true_type {
    using Item = U;
};
}  // namespace detail

template <class T>
template <class F>
ComponentBinder<T>& ComponentBinder<T>::Field(std::string key, F T::*member) {
    ComponentRegistry::AddField(name_, [key, member](Component& c, const ComponentConfig& config) {
        T& self = static_cast<T&>(c);
        if constexpr (std::is_same_v<F, bool>) {
            if (config.Has(key)) self.*member = config.GetBool(key, self.*member);
        } else if constexpr (std::is_integral_v<F> || std::is_floating_point_v<F>) {
            if (config.Has(key)) {
                self.*member = static_cast<F>(config.Get(key).AsNumber(double(self.*member)));
            }
        } else if constexpr (std::is_same_v<F, std::string>) {
            if (config.Has(key)) self.*member = config.GetString(key, self.*member);
        } else if constexpr (std::is_same_v<F, Vec3>) {
            if (config.Has(key)) self.*member = config.GetVec3(key, self.*member);
        } else if constexpr (std::is_same_v<F, Ref<GameObject>>) {
            self.*member = config.GetObject(key);
        } else if constexpr (detail::IsRef<F>::value) {
            self.*member = config.GetComponent<typename detail::IsRef<F>::Target>(key);
        } else if constexpr (std::is_same_v<F, std::vector<std::string>>) {
            if (config.Has(key)) self.*member = config.GetStrings(key);
        } else if constexpr (std::is_same_v<F, std::vector<Ref<GameObject>>>) {
            if (config.Has(key)) self.*member = config.GetObjects(key);
        } else if constexpr (detail::IsVector<F>::value) {
            using Item = typename detail::IsVector<F>::Item;
            static_assert(detail::IsRef<Item>::value, "Field: unsupported list type");
            if (config.Has(key)) {
                self.*member = config.GetComponents<typename detail::IsRef<Item>::Target>(key);
            }
        } else {
            static_assert(sizeof(F) == 0, "Field: unsupported field type");
        }
    });
    return *this;
}

}  // namespace engine
