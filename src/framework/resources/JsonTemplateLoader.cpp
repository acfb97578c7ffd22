#include "framework/resources/JsonTemplateLoader.h"

#include <exception>

#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/ui/UiComponents.h"
#include "framework/json/Json.h"
#include "framework/widgets/WidgetComponents.h"

namespace yondo {

namespace {

using engine::PropertyValue;
using engine::TemplateNode;

// A node that breaks the format: the message for the caller to report.
struct TemplateError {
    std::string nodePath;
    std::string message;
};

PropertyValue ToProperty(const JToken& token) {
    if (token.IsBool()) return PropertyValue(token.AsBool());
    if (token.IsNumber()) return PropertyValue(token.AsDouble());
    if (token.IsString()) return PropertyValue(token.AsString());
    if (token.IsArray()) {
        PropertyValue list = PropertyValue::MakeList();
        JPtr<JArray> array = token.AsArray();
        for (int i = 0; i < array->Count(); ++i) list.Append(ToProperty(*array->At(i)));
        return list;
    }
    if (token.IsObject()) {
        PropertyValue map = PropertyValue::MakeMap();
        for (const JObject::Member& m : token.AsObject()->Members()) {
            map.Set(std::string(m.key), ToProperty(*m.value));
        }
        return map;
    }
    return {};
}

engine::Vec3 ReadVec3(const JToken& token, engine::Vec3 fallback, const std::string& nodePath,
                      const char* key) {
    if (!token.IsArray() || token.Count() < 2 || token.Count() > 3) {
        throw TemplateError{nodePath, std::string("\"") + key + "\" must be [x, y] or [x, y, z]"};
    }
    JPtr<JArray> a = token.AsArray();
    for (int i = 0; i < a->Count(); ++i) {
        if (!a->At(i)->IsNumber()) {
            throw TemplateError{nodePath, std::string("\"") + key + "\" must hold numbers"};
        }
    }
    return {a->At(0)->AsFloat(), a->At(1)->AsFloat(),
            a->Count() > 2 ? a->At(2)->AsFloat() : fallback.z};
}

void ReadNode(const JToken& token, TemplateNode& node, const std::string& nodePath,
              std::string_view path) {
    if (!token.IsObject()) throw TemplateError{nodePath, "a node must be an object"};
    const JObject& object = *token.AsObject();
    for (const JObject::Member& m : object.Members()) {
        const JToken& v = *m.value;
        if (m.key == "name") {
            if (!v.IsString()) throw TemplateError{nodePath, "\"name\" must be a string"};
            node.name = v.AsString();
        } else if (m.key == "active") {
            if (!v.IsBool()) throw TemplateError{nodePath, "\"active\" must be true or false"};
            node.active = v.AsBool();
        } else if (m.key == "position") {
            node.position = ReadVec3(v, node.position, nodePath, "position");
        } else if (m.key == "rotation") {
            node.rotation = ReadVec3(v, node.rotation, nodePath, "rotation");
        } else if (m.key == "scale") {
            node.scale = ReadVec3(v, node.scale, nodePath, "scale");
        } else if (m.key == "components") {
            if (!v.IsArray()) throw TemplateError{nodePath, "\"components\" must be a list"};
            JPtr<JArray> list = v.AsArray();
            for (int i = 0; i < list->Count(); ++i) {
                const JToken& c = *list->At(i);
                JPtr<JToken> type =
                    c.IsObject() ? c.AsObject()->operator[]("type") : JPtr<JToken>();
                if (!type || !type->IsString()) {
                    throw TemplateError{
                        nodePath, "component " + std::to_string(i) + " needs a \"type\" string"};
                }
                const std::string& name = type->AsString();
                if (!engine::ComponentRegistry::IsRegistered(name)) {
                    // The rest of the template is still worth having.
                    engine::Log::Warning("ui", std::string(path) + " " + nodePath +
                                                   ": unknown component \"" + name + "\"");
                    continue;
                }
                PropertyValue properties = PropertyValue::MakeMap();
                for (const JObject::Member& p : c.AsObject()->Members()) {
                    if (p.key != "type") properties.Set(std::string(p.key), ToProperty(*p.value));
                }
                node.AddComponent(name, std::move(properties));
            }
        } else if (m.key == "children") {
            if (!v.IsArray()) throw TemplateError{nodePath, "\"children\" must be a list"};
            JPtr<JArray> list = v.AsArray();
            for (int i = 0; i < list->Count(); ++i) {
                const JToken& c = *list->At(i);
                // Name the child in messages by its name, or its place when it has none.
                std::string label = std::to_string(i);
                if (c.IsObject()) {
                    JPtr<JToken> n = c.AsObject()->operator[]("name");
                    if (n && n->IsString() && !n->AsString().empty()) label = n->AsString();
                }
                std::string childPath = nodePath == "/" ? "/" + label : nodePath + "/" + label;
                TemplateNode child;
                ReadNode(c, child, childPath, path);
                node.children.push_back(std::move(child));
            }
        } else {
            throw TemplateError{nodePath, "unknown member \"" + std::string(m.key) + "\""};
        }
    }
}

}  // namespace

std::optional<TemplateNode> JsonTemplateLoader::Read(std::string_view text, std::string_view path,
                                                     std::string& error) {
    // Templates name UI components; make sure the names are known before checking them.
    engine::RegisterUiComponents();
    yondo::ui::RegisterWidgetComponents();
    JPtr<JToken> root;
    try {
        root = JToken::Parse(text);
    } catch (const std::exception& e) {
        error = std::string("not JSON: ") + e.what();
        engine::Log::Error("ui", std::string(path) + ": " + error);
        return std::nullopt;
    }
    if (!root) {
        // Empty text, blanks or only comments: there is no tree to build.
        error = "empty template";
        engine::Log::Error("ui", std::string(path) + ": " + error);
        return std::nullopt;
    }
    TemplateNode node;
    // A template without a name takes the last part of its path.
    size_t slash = path.rfind('/');
    node.name = std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
    try {
        ReadNode(*root, node, "/", path);
    } catch (const TemplateError& e) {
        error = e.nodePath + ": " + e.message;
        engine::Log::Error("ui", std::string(path) + " " + error);
        return std::nullopt;
    }
    return node;
}

void JsonTemplateLoader::Register() {
    engine::Resources::RegisterTemplateLoader(".json", &JsonTemplateLoader::Read);
}

}  // namespace yondo
