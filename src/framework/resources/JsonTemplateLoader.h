#pragma once

// JsonTemplateLoader: object templates written as JSON ("UI/ShopDialog" is
// assets/UI/ShopDialog.json), read into the engine's TemplateNode. The format
// is in docs/TEMPLATES.md:
//
//   {"name": "ShopDialog", "position": [0, 0, 0],
//    "components": [{"type": "RectTransform", "anchorMin": [0, 0], ...},
//                   {"type": "Image", "sprite": "UI:Panel_Dialog"}],
//    "children": [ ...nodes... ]}
//
// Errors name the template and the node, from the root down, by name (or
// by position among its siblings when it has none):
//   ui: UI/ShopDialog /Tabs/2: unknown component "Toggel"
// An unknown component is left out and the rest still loads; a node that is
// not shaped as above fails the template.

#include <optional>
#include <string>
#include <string_view>

#include "engine/resources/TemplateNode.h"

namespace yondo {

class JsonTemplateLoader {
public:
    // Makes ".json" files loadable as templates by every engine's Resources.
    static void Register();

    // Reads one template; none, with `error` set, when it cannot. `path` names
    // the template in messages.
    static std::optional<engine::TemplateNode> Read(std::string_view text, std::string_view path,
                                                    std::string& error);
};

}  // namespace yondo
