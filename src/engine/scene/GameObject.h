#pragma once

// GameObject: a node of the scene tree with a name, an active flag, a
// transform and components. Owned by its Scene (roots) or its parent; reached
// everywhere else through Ref<GameObject>.
//
// Transform: local position, local Euler rotation in degrees and local scale.
// World conversions compose the parents' transforms in the x-y plane (rotation
// about z only, which is all a 2-D game needs); z positions add up, scaled by
// the parents' z scale.

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "engine/scene/Component.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    // Made by Scene::Create and by template instantiation.
    GameObject(Scene& scene, std::string name);
    ~GameObject() override;

    const std::string& GetName() const { return name_; }
    void SetName(std::string name) { name_ = std::move(name); }
    Scene& GetScene() const { return *scene_; }
    // Names from the root down, joined by '/': "UI/GameBoard/btnBack".
    std::string GetPath() const;

    // Activity
    bool IsActiveSelf() const { return activeSelf_; }
    bool IsActiveInHierarchy() const { return activeInHierarchy_; }
    void SetActive(bool active);

    // Hierarchy
    Ref<GameObject> GetParent() const { return Ref<GameObject>(parent_); }
    // Null parent makes it a root. keepWorld keeps its world position,
    // rotation and scale; otherwise its local values stay as they are.
    void SetParent(Ref<GameObject> parent, bool keepWorld = true);
    size_t GetChildCount() const { return children_.size(); }
    Ref<GameObject> GetChild(size_t index) const;
    std::vector<Ref<GameObject>> GetChildren() const;
    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);  // clamped; works for roots too
    void SetAsFirstSibling() { SetSiblingIndex(0); }
    void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
    bool IsChildOf(const GameObject& ancestor) const;  // true for itself too
    // Direct child by name (the first one, inactive included).
    Ref<GameObject> FindChild(std::string_view name) const;
    // Descendant by relative path "A/B/C" (inactive included).
    Ref<GameObject> Find(std::string_view path) const;
    // First descendant with the name, depth-first, children in order.
    Ref<GameObject> FindDeep(std::string_view name) const;

    // Transform, local
    Vec3 GetLocalPosition() const { return localPosition_; }
    void SetLocalPosition(Vec3 p) { localPosition_ = p; }
    Vec3 GetLocalEulerAngles() const { return localEuler_; }  // degrees
    void SetLocalEulerAngles(Vec3 degrees) { localEuler_ = degrees; }
    Vec3 GetLocalScale() const { return localScale_; }
    void SetLocalScale(Vec3 s) { localScale_ = s; }
    // Transform, world
    Vec3 GetPosition() const;
    void SetPosition(Vec3 world);
    float GetRotationZ() const;  // world z rotation, degrees
    void SetRotationZ(float degrees);
    Vec3 GetLossyScale() const;
    Vec3 TransformPoint(Vec3 local) const;
    Vec3 InverseTransformPoint(Vec3 world) const;
    // TransformPoint for several points in one walk up the parents.
    void TransformPoints(std::span<Vec3> points) const;

    // Components
    // Adds a component and runs Awake, then OnEnable if the object is active.
    template <class T, class... Args>
    Ref<T> AddComponent(Args&&... args);
    Ref<Component> AddComponent(std::unique_ptr<Component> component);
    // First component that is a T (class or interface), destroyed ones skipped.
    template <class T>
    Ref<T> GetComponent() const;
    template <class T>
    std::vector<Ref<T>> GetComponents() const;
    // This object and its descendants, depth-first; inactive ones only when asked.
    template <class T>
    Ref<T> GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<Ref<T>> GetComponentsInChildren(bool includeInactive = false) const;
    // This object and its ancestors.
    template <class T>
    Ref<T> GetComponentInParent() const;
    size_t GetComponentCount() const { return components_.size(); }
    Ref<Component> GetComponentAt(size_t index) const;

    // Scene loading
    bool IsDontDestroyOnLoad() const { return dontDestroyOnLoad_; }

private:
    friend class Scene;
    friend class Component;
    friend class TemplateInstantiator;

    template <class T>
    T* FindComponent() const;
    template <class T>
    void CollectInChildren(std::vector<Ref<T>>& out, bool includeInactive, bool firstOnly) const;
    Component& Attach(std::unique_ptr<Component> component);
    void RecomputeActive(bool parentActive);  // updates activeInHierarchy_ of the subtree
    std::vector<std::unique_ptr<GameObject>>& SiblingList();
    Vec3 InverseTransformPointDeep(Vec3 world) const;  // for chains past 64 levels

    Scene* scene_;
    std::string name_;
    GameObject* parent_ = nullptr;
    std::vector<std::unique_ptr<GameObject>> children_;
    std::vector<std::unique_ptr<Component>> components_;
    Vec3 localPosition_;
    Vec3 localEuler_;
    Vec3 localScale_ = Vec3::One();
    bool activeSelf_ = true;
    bool activeInHierarchy_ = true;
    bool dontDestroyOnLoad_ = false;
};

// Template definitions

template <class T>
T* GameObject::FindComponent() const {
    for (const auto& c : components_) {
        if (c->IsDestroyed()) continue;
        if (T* t = dynamic_cast<T*>(c.get())) return t;
    }
    return nullptr;
}

template <class T, class... Args>
Ref<T> GameObject::AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "AddComponent<T>: T must derive from Component");
    auto owned = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = owned.get();
    AddComponent(std::unique_ptr<Component>(std::move(owned)));
    return Ref<T>(raw);
}

template <class T>
Ref<T> GameObject::GetComponent() const {
    return Ref<T>(FindComponent<T>());
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponents() const {
    std::vector<Ref<T>> out;
    for (const auto& c : components_) {
        if (c->IsDestroyed()) continue;
        if (T* t = dynamic_cast<T*>(c.get())) out.push_back(Ref<T>(t));
    }
    return out;
}

template <class T>
void GameObject::CollectInChildren(std::vector<Ref<T>>& out, bool includeInactive,
                                   bool firstOnly) const {
    if (IsDestroyed() || (!includeInactive && !activeInHierarchy_)) return;
    for (const auto& c : components_) {
        if (c->IsDestroyed()) continue;
        if (T* t = dynamic_cast<T*>(c.get())) {
            out.push_back(Ref<T>(t));
            if (firstOnly) return;
        }
    }
    for (const auto& child : children_) {
        child->CollectInChildren(out, includeInactive, firstOnly);
        if (firstOnly && !out.empty()) return;
    }
}

template <class T>
Ref<T> GameObject::GetComponentInChildren(bool includeInactive) const {
    std::vector<Ref<T>> out;
    CollectInChildren(out, includeInactive, true);
    return out.empty() ? Ref<T>() : out.front();
}

template <class T>
std::vector<Ref<T>> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<Ref<T>> out;
    CollectInChildren(out, includeInactive, false);
    return out;
}

template <class T>
Ref<T> GameObject::GetComponentInParent() const {
    for (const GameObject* o = this; o; o = o->parent_) {
        if (T* t = o->FindComponent<T>()) return Ref<T>(t);
    }
    return {};
}

template <class T>
Ref<T> Component::GetComponent() const {
    return owner_->GetComponent<T>();
}

}  // namespace engine
