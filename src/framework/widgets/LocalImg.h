#pragma once
// LocalImg: of two pictures, the Chinese one in zh and the other in every
// other language.

#include "engine/scene/Component.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Image.h"
#include "framework/localization/Localization.h"

namespace yondo::ui {

class LocalImg : public engine::Component {
public:
    engine::Ref<engine::Image> imgZH;
    engine::Ref<engine::Image> imgEN;

protected:
    void Awake() override {
        const bool zh = Localization::GetLanguage() == LanguageEnum::zh;
        if (imgZH) imgZH->GetGameObject().SetActive(zh);
        if (imgEN) imgEN->GetGameObject().SetActive(!zh);
    }
};

}  // namespace yondo::ui
