#pragma once
// Shows or hides objects by language, once, when created: with `show` the targets are
// visible only in the listed languages, without it they are hidden in them. With no
// targets the component's own object is the target.
//
// Template component "ShowByLang": "langs" (language names, ["zh", "zht"]), "show",
// "Targets" (paths or names of objects; may be empty).

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "framework/localization/LanguageEnum.h"

namespace engine {
class GameObject;
}

namespace yondo {

class ShowByLang : public engine::Component {
public:
    std::vector<LanguageEnum> langs;
    bool show = false;
    std::vector<engine::Ref<engine::GameObject>> Targets;

    // Makes "ShowByLang" known to templates (once is enough; again is harmless).
    static void Register();

protected:
    void Configure(const engine::ComponentConfig& config) override;
    void Awake() override;
};

}  // namespace yondo
