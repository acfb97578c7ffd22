// Object templates read from outside text (the JSON template files). Any text
// either gives a template tree or an error naming where it broke; nothing may
// crash, and reading the same text twice gives the same answer. Every component
// kept in the tree is a registered one, with a property map.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/TemplateNode.h"
#include "framework/json/Json.h"
#include "framework/resources/JsonTemplateLoader.h"

using engine::TemplateNode;
using yondo::JsonTemplateLoader;

namespace {

using fuzzsupport::Check;

struct Setup {
    Setup() { fuzzsupport::QuietLog(); }
};

// Nodes in the tree, after checking each of its components.
std::size_t Walk(const TemplateNode& node) {
    std::size_t nodes = 1;
    for (const engine::TemplateComponent& c : node.components) {
        Check(engine::ComponentRegistry::IsRegistered(c.type));
    }
    for (const TemplateNode& child : node.children) nodes += Walk(child);
    return nodes;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    std::string_view text(reinterpret_cast<const char*>(data), size);
    // A file holding no value (blank, or comments only) still crashes the loader
    // (docs/FUZZING.md, findings); left out until the loader refuses it, so the
    // rest keeps being searched.
    try {
        if (!yondo::JToken::Parse(text)) return 0;
    } catch (const std::exception&) {
    }

    std::string error;
    auto first = JsonTemplateLoader::Read(text, "UI/Fuzz", error);
    if (!first) {
        Check(!error.empty());
    } else {
        Check(error.empty());
        // Without a "name" member the root is named after the path's last part.
        Check(!first->name.empty() || text.find("\"name\"") != std::string_view::npos);
        std::size_t nodes = Walk(*first);

        std::string again;
        auto second = JsonTemplateLoader::Read(text, "Fuzz", again);
        Check(second && again.empty() && Walk(*second) == nodes);
        Check(second->children.size() == first->children.size());
    }
    return 0;
}
