#pragma once
// The shipped game started headless in English on a fresh install, through the main
// menu's play button up to the play screen on level 1: the fixture of the screen tests that play
// through taps.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "../TempDir.h"
#include "app/GameModules.h"
#include "app/Scenes.h"
#include "client/AdService.h"
#include "client/BaseModule.h"
#include "client/Client.h"
#include "client/StartupEntry.h"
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

// Rewarded videos on demand: each one is watched to the end or closed early, as
// the test says.
class Videos : public game::BaseModule, public game::AdService {
public:
    void Init(const yondo::JsonLiteDB&, const yondo::JPtr<yondo::JObject>&,
              std::function<void()> cb) override {
        cb();
    }
    void ShowRewardedVideo(std::function<void()> finishCb, std::string_view placement,
                           std::function<void()> startCb) override {
        placements.emplace_back(placement);
        if (startCb) startCb();
        if (watched && finishCb) finishCb();
    }
    void ShowInterstitial(std::string_view, std::function<void()>, std::function<void()>) override {
    }
    void ShowPlayerBanner() override { ++banners; }
    void HidePlayerBanner() override {}

    bool watched = true;
    int banners = 0;
    std::vector<std::string> placements;  // one per video shown
};

class GameStarted : public ::testing::Test {
protected:
    enum class Until { PlayScreen, MainMenu };
    enum class Adverts { Game, Videos };

    explicit GameStarted(std::string_view dataPrefix, Until until = Until::PlayScreen,
                         Adverts adverts = Adverts::Game)
        : data_(dataPrefix), until_(until), adverts_(adverts) {}

    void SetUp() override {
        yondo::JsonTemplateLoader::Register();
        yondo::LanguageChoice::SetCommandLine(yondo::LanguageEnum::en);
        engine::DriverOptions options;
        options.dataDir = data_.Path();
        options.assetDir = TUBESORT_ASSET_DIR;
        driver_ = std::make_unique<engine::Driver>(std::move(options));
        game::RegisterScenes(driver_->GetEngine());
        if (adverts_ == Adverts::Videos) {
            // The game's modules, with the videos first so the screens find them.
            game::StartupEntry::RegisterMenuScene(driver_->GetEngine(), [this](game::Client& host) {
                videos_ = &host.AddModule<Videos>();
                game::AddGameModules(host);
            });
        }
        driver_->LoadScene("Menu");
        // Start-up ends on the main menu; its play button opens the play screen.
        ASSERT_TRUE(
            driver_->StepUntil([] { return static_cast<bool>(game::MainBoard::Ins()); }, 600));
        if (until_ == Until::MainMenu) {
            driver_->Step(2);
            return;
        }
        game::MainBoard::Ins()->BtnPlay();
        ASSERT_TRUE(driver_->StepUntil(
            [] { return game::GameBoard::Ins() && game::GameManager::Ins(); }, 600));
        driver_->Step(2);
    }
    void TearDown() override { driver_.reset(); }

    tubesort_test::TempDir data_;
    std::unique_ptr<engine::Driver> driver_;
    Videos* videos_ = nullptr;  // with Adverts::Videos

private:
    Until until_;
    Adverts adverts_;
};

}  // namespace screens_test
