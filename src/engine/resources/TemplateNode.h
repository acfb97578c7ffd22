#pragma once

// TemplateNode: an object template as data, the shape every template file is
// read into (the framework's JSON loader makes these from "UI/..." files).
//
//   name, active, transform (position, Euler rotation in degrees, scale),
//   components: each a registered type name and its property map,
//   children: more nodes, in order.

#include <memory>
#include <string>
#include <vector>

#include "engine/math/Vec3.h"
#include "engine/resources/PropertyValue.h"

namespace engine {

struct TemplateComponent {
    std::string type;          // name given to ComponentRegistry::Register
    PropertyValue properties;  // a map (or null for none)
};

struct TemplateNode {
    TemplateNode() = default;
    TemplateNode(std::string nodeName) : name(std::move(nodeName)) {}

    std::string name;
    bool active = true;
    Vec3 position;
    Vec3 rotation;  // degrees
    Vec3 scale = Vec3::One();
    std::vector<TemplateComponent> components;
    std::vector<TemplateNode> children;

    // Builder helpers, for templates made in code.
    TemplateNode& AddComponent(std::string type, PropertyValue properties = {}) {
        components.push_back({std::move(type), std::move(properties)});
        return *this;
    }
    TemplateNode& AddChild(TemplateNode child) {
        children.push_back(std::move(child));
        return children.back();
    }
};

// Templates are shared, immutable once loaded.
using TemplateRef = std::shared_ptr<const TemplateNode>;

}  // namespace engine
