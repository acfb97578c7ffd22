#pragma once
// The shipped game started headless in English on a fresh install, through the main
// menu's play button up to the play screen on level 1: the fixture of the screen tests that play
// through taps.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "../TempDir.h"
#include "app/Scenes.h"
#include "engine/driver/Driver.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Text.h"
#include "framework/localization/LanguageChoice.h"
#include "framework/localization/LanguageEnum.h"
#include "framework/resources/JsonTemplateLoader.h"
#include "puzzle/GameManager.h"
#include "screens/GameBoard.h"
#include "screens/MainBoard.h"

namespace screens_test {

using engine::GameObject;
using engine::Ref;

template <class C>
Ref<GameObject> ObjectOf(const Ref<C>& c) {
    return c ? Ref<GameObject>(&c->GetGameObject()) : Ref<GameObject>();
}
inline Ref<GameObject> ObjectOf(const Ref<GameObject>& o) {
    return o;
}

inline std::string TextOf(const Ref<engine::Text>& t) {
    return t ? t->GetText() : "<none>";
}

// Shown on screen: active up to the root.
template <class C>
bool Shown(const Ref<C>& c) {
    const Ref<GameObject> o = ObjectOf(c);
    return o && o->IsActiveInHierarchy();
}

class GameStarted : public ::testing::Test {
protected:
    explicit GameStarted(std::string_view dataPrefix) : data_(dataPrefix) {}

    void SetUp() override {
        yondo::JsonTemplateLoader::Register();
        yondo::LanguageChoice::SetCommandLine(yondo::LanguageEnum::en);
        engine::DriverOptions options;
        options.dataDir = data_.Path();
        options.assetDir = TUBESORT_ASSET_DIR;
        driver_ = std::make_unique<engine::Driver>(std::move(options));
        game::RegisterScenes(driver_->GetEngine());
        driver_->LoadScene("Menu");
        // Start-up ends on the main menu; its play button opens the play screen.
        ASSERT_TRUE(
            driver_->StepUntil([] { return static_cast<bool>(game::MainBoard::Ins()); }, 600));
        game::MainBoard::Ins()->BtnPlay();
        ASSERT_TRUE(driver_->StepUntil(
            [] { return game::GameBoard::Ins() && game::GameManager::Ins(); }, 600));
        driver_->Step(2);
    }
    void TearDown() override { driver_.reset(); }

    tubesort_test::TempDir data_;
    std::unique_ptr<engine::Driver> driver_;
};

}  // namespace screens_test
