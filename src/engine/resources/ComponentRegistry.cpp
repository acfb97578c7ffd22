/*
 * Keeps a process-wide table from component name to a factory and its field setters, and reads
 * properties on behalf of those setters. A name must be registered before fields are added, since
 * AddField drops a setter whose name is absent. Create makes the object, then SetFields runs the
 * setters in the order they were added. The setters read through ComponentConfig, which looks
 * objects up from the instance root.
 */
#include "engine/resources/ComponentRegistry.h"

#include <map>

#include "engine/core/Log.h"
#include "engine/scene/Component.h"

namespace engine {

namespace {

struct Entry {
    ComponentRegistry::Factory factory;
    std::vector<ComponentRegistry::FieldSetter> fields;
};

// Built on the first call, so registrations made during static initialisation of other files find
// it ready. std::less<> allows lookup by string_view without building a string.
std::map<std::string, Entry, std::less<>>& Entries() {
    static std::map<std::string, Entry, std::less<>> entries;
    return entries;
}

}  // namespace

void ComponentRegistry::Register(std::string name, Factory factory) {
    Entries()[std::move(name)] = Entry{std::move(factory), {}};
}

void ComponentRegistry::AddField(std::string_view name, FieldSetter setter) {
    auto it = Entries().find(name);
    if (it != Entries().end()) it->second.fields.push_back(std::move(setter));
}

bool ComponentRegistry::IsRegistered(std::string_view name) {
    return Entries().find(name) != Entries().end();
}

std::unique_ptr<Component> ComponentRegistry::Create(std::string_view name) {
    auto it = Entries().find(name);
    // Calling an empty std::function would throw, so a name registered without a factory counts as
    // unknown here.
    if (it == Entries().end() || !it->second.factory) return nullptr;
    return it->second.factory();
}

void ComponentRegistry::SetFields(std::string_view name, Component& component,
                                  const ComponentConfig& config) {
    auto it = Entries().find(name);
    if (it == Entries().end()) return;
    for (const FieldSetter& set : it->second.fields) set(component, config);
}

// Names come out in sorted order, the map's own, not in order of registration.
std::vector<std::string> ComponentRegistry::GetNames() {
    std::vector<std::string> names;
    for (const auto& [name, entry] : Entries()) names.push_back(name);
    return names;
}

// Properties, owner and root are held by reference and must outlive this object; the two paths are
// copied.
ComponentConfig::ComponentConfig(const PropertyValue& properties, GameObject& owner,
                                 GameObject& root, std::string_view sourcePath,
                                 std::string_view nodePath)
    : properties_(properties),
      owner_(owner),
      root_(root),
      sourcePath_(sourcePath),
      nodePath_(nodePath) {}

bool ComponentConfig::GetBool(std::string_view key, bool fallback) const {
    return properties_[key].AsBool(fallback);
}
int ComponentConfig::GetInt(std::string_view key, int fallback) const {
    return properties_[key].AsInt(fallback);
}
float ComponentConfig::GetFloat(std::string_view key, float fallback) const {
    return properties_[key].AsFloat(fallback);
}
std::string ComponentConfig::GetString(std::string_view key, std::string_view fallback) const {
    return properties_[key].AsString(fallback);
}

Vec3 ComponentConfig::GetVec3(std::string_view key, Vec3 fallback) const {
    const PropertyValue& v = properties_[key];
    // A missing third item reads as null and takes fallback.z: [3, 4] with fallback (0, 0, 7)
    // gives (3, 4, 7). A one-item list yields the whole fallback.
    if (v.IsList() && v.Size() >= 2) {
        return {v[0].AsFloat(fallback.x), v[1].AsFloat(fallback.y), v[2].AsFloat(fallback.z)};
    }
    if (v.IsMap()) {
        return {v["x"].AsFloat(fallback.x), v["y"].AsFloat(fallback.y), v["z"].AsFloat(fallback.z)};
    }
    return fallback;
}

std::vector<std::string> ComponentConfig::GetStrings(std::string_view key) const {
    std::vector<std::string> out;
    for (const PropertyValue& item : properties_[key].AsList()) out.push_back(item.AsString());
    return out;
}

Ref<GameObject> ComponentConfig::Resolve(std::string_view path, std::string_view key) const {
    if (path.empty() || path == ".") return Ref<GameObject>(&root_);
    Ref<GameObject> found = root_.Find(path);
    if (!found) Warn(std::string(key) + ": no object at \"" + std::string(path) + "\"");
    return found;
}

Ref<GameObject> ComponentConfig::GetObject(std::string_view key) const {
    // A property that is present decides the result: an explicit null leaves the handle unbound,
    // and only an absent key reaches the search by name below.
    if (const PropertyValue* v = properties_.Find(key)) {
        if (v->IsNull()) return {};
        return Resolve(v->AsString(), key);
    }
    if (root_.GetName() == key) return Ref<GameObject>(&root_);
    return root_.FindDeep(key);
}

// Unlike GetObject, an absent key gives an empty list and starts no search by name.
std::vector<Ref<GameObject>> ComponentConfig::GetObjects(std::string_view key) const {
    std::vector<Ref<GameObject>> out;
    for (const PropertyValue& item : properties_[key].AsList()) {
        out.push_back(item.IsNull() ? Ref<GameObject>() : Resolve(item.AsString(), key));
    }
    return out;
}

void ComponentConfig::Warn(std::string_view message) const {
    Log::Warning("resources", sourcePath_ + " " + nodePath_ + ": " + std::string(message));
}

}  // namespace engine
