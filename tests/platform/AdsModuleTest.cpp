// The advert rules over the real host and a scripted device: what a rewarded video
// pays, when interstitials come over a day of play, and what a player without
// adverts still gets.

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "AdsHost.h"
#include "FakeTransport.h"
#include "client/SUtility.h"
#include "client/Utility.h"
#include "engine/core/Log.h"
#include "engine/render/Viewport.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "platform/TolmoAds.h"

namespace platform_test {
namespace {

using game::Utility;

// [SECTION] rewarded videos

struct VideoCase {
    const char* name;
    bool ready;
    const char* finish;  // the device's finish answer
    bool paid;
    std::vector<std::string> tips;
};

class RewardedVideo : public AdsHost, public ::testing::WithParamInterface<VideoCase> {};

TEST_P(RewardedVideo, PaysOnlyForAVideoWatchedToTheEnd) {
    const VideoCase& c = GetParam();
    Start();
    SetResult("isVideoAdsReady", c.ready);
    int paid = 0, started = 0;
    Utility::Ads_ShowVideo([&] { ++paid; }, "shop", [&] { ++started; });
    if (c.ready) {
        ASSERT_EQ(Calls("showVideoAds"), 1u);
        EXPECT_EQ(std::get<std::string>(peer_->CallsOf("showVideoAds")[0].args[0]), "shop");
        Answer("showVideoAds", 1, "{}");
        EXPECT_EQ(started, 1);
        Answer("showVideoAds", 2, c.finish);
        // A second finish answer for the same id changes nothing.
        Answer("showVideoAds", 2, R"({"Status":true})");
    } else {
        EXPECT_EQ(Calls("showVideoAds"), 0u);
    }
    EXPECT_EQ(paid, c.paid ? 1 : 0);
    EXPECT_EQ(tips_, c.tips);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, RewardedVideo,
    ::testing::Values(
        VideoCase{"WatchedToTheEnd", true, R"({"Status":true})", true, {}},
        VideoCase{"ClosedEarly", true, R"({"Status":false})", false, {"UTILITY_CHECKUPDATETIMER"}},
        VideoCase{"NoStatus", true, R"({"Error":"closed"})", false, {"UTILITY_CHECKUPDATETIMER"}},
        VideoCase{"NotAnObject", true, "[true]", false, {"UTILITY_CHECKUPDATETIMER"}},
        VideoCase{"NoneReady", false, "", false, {"UTILITY_CHECKUPDATETIMER_1"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsHost, AFinishedVideoRestartsTheInterstitialIntervalOnlyWhenSwitchedOn) {
    for (int rewardSwitch : {0, 1}) {
        SCOPED_TRACE(rewardSwitch);
        Start(R"({"Reward_IS_Switch":)" + std::to_string(rewardSwitch) + "}");
        SetResult("isVideoAdsReady", true);
        const std::int64_t before = game_->LastShowInterAdsTime();
        level_->PlayNum = 2;
        driver_->AdvanceClock(50);
        Utility::Ads_ShowVideo([] {});
        Answer("showVideoAds", 2, R"({"Status":true})");
        EXPECT_EQ(level_->PlayNum, rewardSwitch ? 0 : 2);
        EXPECT_EQ(game_->LastShowInterAdsTime(), rewardSwitch ? before + 50 : before);
        driver_.reset();
    }
}

TEST_F(AdsHost, AnAnswerAfterItsScreenIsGoneDoesNothing) {
    Start();
    SetResult("isVideoAdsReady", true);
    engine::Ref<engine::GameObject> screen = driver_->GetEngine().GetScene().Create("Screen");
    int paid = 0;
    Utility::Ads_ShowVideo(Utility::Tied(screen.Get(), [&] { ++paid; }));
    driver_->GetEngine().GetScene().Destroy(screen);
    driver_->Step();
    Answer("showVideoAds", 2, R"({"Status":true})");
    EXPECT_EQ(paid, 0);
    EXPECT_TRUE(tips_.empty());
}

TEST_F(AdsHost, WithoutTheHostTheAdvertOperationsDoNothing) {
    Start();
    host_->Destroy();
    driver_->Step();
    ASSERT_FALSE(game::Client::Ins());
    EXPECT_EQ(Utility::Ads(), nullptr);
    // The device went with the host: these must not reach for either.
    int paid = 0;
    Utility::Ads_ShowVideo([&] { ++paid; });
    Utility::ShowInter();
    Utility::Ads_ShowBanner();
    Utility::Ads_HideBanner();
    driver_->Step(3);
    EXPECT_EQ(paid, 0);
}

// [SECTION] interstitials over a day of play

enum class Act { Win, Leave, Return };

struct PlayEvent {
    double at;  // seconds after the start of the run
    Act act;
    bool shows;  // an interstitial is asked for
};

TEST_F(AdsHost, InterstitialsFollowTheFrequencyRulesOverADayOfPlay) {
    // Three levels or two minutes between interstitials, forty seconds away for one
    // on return; new players are spared for ten levels or three minutes.
    Start(
        R"({"is_level":3,"is_time":120,"is_sleep_time":40,"is_safe_level":10,"is_safe_time":180})");
    const std::vector<PlayEvent> day = {
        {30, Act::Win, false},      // new player
        {60, Act::Win, false},      // new player
        {90, Act::Win, false},      // three levels, but still a new player
        {100, Act::Leave, false},   //
        {150, Act::Return, false},  // fifty seconds away, still a new player
        {200, Act::Win, true},      // past the safe time: four levels since the start
        {230, Act::Win, false},     // one level, thirty seconds
        {260, Act::Win, false},     // two levels
        {290, Act::Win, true},      // three levels, only ninety seconds
        {300, Act::Leave, false},   //
        {339, Act::Return, false},  // thirty-nine seconds away
        {350, Act::Win, false},     // one level, sixty seconds
        {420, Act::Win, true},      // two levels, but 130 seconds
        {500, Act::Leave, false},   //
        {540, Act::Return, true},   // forty seconds away
        {560, Act::Win, false},     // one level, twenty seconds after the last one
        {600, Act::Win, false},     // two levels, sixty seconds
        {12 * 3600, Act::Leave, false},
        {12 * 3600 + 5, Act::Return, false},  // five seconds away
        {12 * 3600 + 60, Act::Win, true},     // hours since the last one
    };
    const double start = driver_->GetClock().NowUnixSeconds();
    std::size_t shown = 0, stats = 0;
    for (const PlayEvent& e : day) {
        SCOPED_TRACE(e.at);
        driver_->GetClock().SetUnixSeconds(start + e.at);
        switch (e.act) {
            case Act::Win:
                ++level_->PlayNum;  // the level was started, then won
                ads_->ShowInterOnLevelPass(level_->PlayNum, "");
                break;
            case Act::Leave:
                driver_->Pause();
                break;
            case Act::Return:
                driver_->Resume();
                break;
        }
        driver_->Step();
        if (e.shows) {
            ++shown, stats += 2;
            EXPECT_EQ(level_->PlayNum, 0);
            EXPECT_EQ(game_->LastShowInterAdsTime(), static_cast<std::int64_t>(start + e.at));
        }
        EXPECT_EQ(Calls("showInterAds"), shown);
        EXPECT_EQ(stats_.size(), stats);
        if (e.act == Act::Return) {
            EXPECT_EQ(Utility::Ins()->ExitTime, 0);
        }
    }
    EXPECT_EQ(stats_[0], "Ad_Is_Level_Play Ad_Is_Level_Play=1");
    EXPECT_EQ(stats_[1], "Ad_Is_Play =1");
    EXPECT_EQ(stats_[6], "Ad_Is_Resume_Play AdIsResumePlay=1");
    EXPECT_EQ(stats_[7], "Ad_Is_Play OnApplicationPause=1");
}

// [SECTION] players without adverts

struct NoAdvertCase {
    const char* name;
    bool noAds, vip;
};

class WithoutAdverts : public AdsHost, public ::testing::WithParamInterface<NoAdvertCase> {};

TEST_P(WithoutAdverts, NoInterstitialOrBannerButTheStatsAndVideosStay) {
    Start();
    Veteran();
    game_->IsNoADS = GetParam().noAds;
    player_->SetIsVip(GetParam().vip);
    level_->PlayNum = 5;
    ads_->ShowInterOnLevelPass(level_->PlayNum, "");
    std::int64_t away = game::SUtility::Stamp_NowDateTime() - 60;
    ads_->ShowInterOnPause(away);
    Utility::ShowInter();
    Utility::Ads_ShowBanner();
    EXPECT_EQ(Calls("showInterAds"), 0u);
    EXPECT_EQ(Calls("showBannerAds"), 0u);
    EXPECT_EQ(stats_.size(), 4u);
    EXPECT_EQ(level_->PlayNum, 5);  // the interval was never restarted
    EXPECT_EQ(away, 0);
    // Hiding and rewarded videos still go to the device.
    Utility::Ads_HideBanner();
    EXPECT_EQ(Calls("hideBannerAds"), 1u);
    SetResult("isVideoAdsReady", true);
    int paid = 0;
    Utility::Ads_ShowVideo([&] { ++paid; });
    Answer("showVideoAds", 2, R"({"Status":true})");
    EXPECT_EQ(paid, 1);
}

INSTANTIATE_TEST_SUITE_P(Players, WithoutAdverts,
                         ::testing::Values(NoAdvertCase{"RemovedAdverts", true, false},
                                           NoAdvertCase{"Vip", false, true},
                                           NoAdvertCase{"Both", true, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsHost, RemovingAndRecoveringAdvertsMovesTheBanner) {
    Start();
    EXPECT_EQ(Calls("initAds"), 1u);
    game_->RemoveAds();
    EXPECT_EQ(Calls("hideBannerAds"), 1u);
    bool playing = true;
    game_->PlayScreenShown = [&] { return playing; };
    game_->RecoverAds();
    EXPECT_EQ(Calls("showBannerAds"), 0u);  // not over the play screen
    playing = false;
    game_->RecoverAds();
    ASSERT_EQ(Calls("showBannerAds"), 1u);
    EXPECT_EQ(std::get<std::string>(peer_->CallsOf("showBannerAds")[0].args[0]), "");
}

TEST_F(AdsHost, ARefusedCallIsLoggedAndTheGameGoesOn) {
    Start();
    peer_->emptyIds.insert(game::NativeFuncIds().at("isVideoAdsReady"));
    peer_->nullIds.insert(game::NativeFuncIds().at("showInterAds"));
    Veteran();
    Utility::Ads_ShowVideo([] {});
    EXPECT_EQ(tips_, std::vector<std::string>{"UTILITY_CHECKUPDATETIMER_1"});
    Utility::ShowInter();
    EXPECT_EQ(Calls("showInterAds"), 0u);
}

// [SECTION] rectangles for the device

// The four numbers of a rectangle text.
std::vector<float> Numbers(const std::string& text) {
    std::vector<float> numbers;
    std::size_t start = 0;
    for (;;) {
        const std::size_t bar = text.find('|', start);
        numbers.push_back(std::stof(text.substr(start, bar - start)));
        if (bar == std::string::npos) return numbers;
        start = bar + 1;
    }
}

TEST_F(AdsHost, CornerInfoGivesLeftTopWidthHeightFromTheScreensTopLeft) {
    Start();
    engine::Scene& scene = driver_->GetEngine().GetScene();
    engine::Ref<engine::GameObject> canvas = scene.Create("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::Ref<engine::GameObject> box = scene.Create("Box", canvas);
    engine::Ref<engine::RectTransform> rect = box->AddComponent<engine::RectTransform>();
    // 360x128 canvas pixels, bottom-left corner at (72, 1024): the top tenth.
    rect->SetAnchors({0, 0}, {0, 0});
    rect->pivot = {0, 0};
    rect->sizeDelta = {360, 128};
    rect->SetAnchoredPosition({72, 1024});

    struct Case {
        const char* what;
        std::optional<engine::Viewport> camera;
        std::vector<float> expected;
    };
    const std::vector<Case> cases = {
        {"canvas", std::nullopt, {0.1f, 0.1f, 0.5f, 0.1f}},
        // The canvas centred in a window twice as wide: bars of 360 pixels.
        {"wide window", engine::Viewport::Fit(1440, 1280), {0.3f, 0.1f, 0.25f, 0.1f}},
    };
    for (const Case& c : cases) {
        const std::string text =
            game::AdsModule::GetCornerInfo(*rect, c.camera ? &*c.camera : nullptr);
        EXPECT_EQ(text.find(','), std::string::npos) << text;
        const std::vector<float> numbers = Numbers(text);
        ASSERT_EQ(numbers.size(), 4u) << c.what << ": " << text;
        for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(numbers[i], c.expected[i], 1e-5) << c.what;
    }

    // The device gets it with the placement; without a rectangle it gets nothing.
    engine::LogCapture log;
    ads_->ShowNative(rect.Get(), nullptr, "home");
    ads_->ShowBox(nullptr, nullptr, "home");
    ASSERT_EQ(Calls("showNativeAds"), 1u);
    EXPECT_EQ(peer_->CallsOf("showNativeAds")[0].args[1],
              game::NativeValue(game::AdsModule::GetCornerInfo(*rect, nullptr)));
    EXPECT_EQ(Calls("showBoxAds"), 0u);
    EXPECT_TRUE(log.Contains("[AdModule]:ShowBox Rect is NULL"));
}

// [SECTION] in-house adverts

class TvBuild : public AdsHost {
protected:
    static constexpr const char* kGetAd = "https://ads.test/api/Adv/get_adv";

    void StartTv(const std::string& config = "{}") {
        configure_ = [this](game::Client& host) {
            host.Config->TVMode = true;
            host.Config->TolmoURL = "https://ads.test";
            host.Config->TolmoAppID = "tv-app";
            host.GetModule<game::AdsModule>()->Transport = transport_;
        };
        transport_->Answer(kGetAd, R"({"code":1,"data":{"id":3,"type":1}})");
        Start(config);
        ads_->OpenTolmoDialog = [this](std::function<void(bool)> onReward) {
            ++opened_;
            onReward_ = std::move(onReward);
        };
    }
    std::size_t Fetches() const { return transport_->Requests().size(); }

    std::shared_ptr<FakeTransport> transport_ = std::make_shared<FakeTransport>();
    int opened_ = 0;
    std::function<void(bool)> onReward_;
};

TEST_F(TvBuild, AnAdvertIsFetchedWhenReadyAndItsDialogOpensWhileItsRewardIsUnpaid) {
    StartTv();
    ASSERT_TRUE(WaitFor(*driver_, [this] { return ads_->GetTolmoAdInfo() != nullptr; }));
    EXPECT_EQ(Fetches(), 1u);
    EXPECT_EQ(transport_->Requests()[0].form[0],
              (std::pair<std::string, std::string>{"app_id", "tv-app"}));

    bool rewarded = false;
    ads_->ShowTolmoAd([&](bool reward) { rewarded = reward; });
    EXPECT_EQ(opened_, 1);
    EXPECT_EQ(Fetches(), 1u);  // the advert held is shown

    // Once its reward is paid, the next call fetches another first.
    ads_->GetTolmoAdInfo()->IsRewarded = true;
    ads_->ShowTolmoAd([&](bool reward) { rewarded = reward; });
    ASSERT_TRUE(WaitFor(*driver_, [this] { return opened_ == 2; }));
    EXPECT_EQ(Fetches(), 2u);
    ASSERT_TRUE(onReward_);
    onReward_(true);
    EXPECT_TRUE(rewarded);

    // Closing the dialog fetches the next one.
    ads_->CloseTolmoAd();
    ASSERT_TRUE(WaitFor(*driver_, [this] { return Fetches() == 3u; }));
}

TEST_F(TvBuild, AFailedFetchBecomesATipAndNoReward) {
    StartTv();
    ASSERT_TRUE(WaitFor(*driver_, [this] { return ads_->GetTolmoAdInfo() != nullptr; }));
    ads_->GetTolmoAdInfo()->IsRewarded = true;
    transport_->Answer(kGetAd, R"({"code":0,"msg":"no advert now"})");
    std::optional<bool> rewarded;
    ads_->ShowTolmoAd([&](bool reward) { rewarded = reward; });
    ASSERT_TRUE(WaitFor(*driver_, [&] { return rewarded.has_value(); }));
    EXPECT_FALSE(*rewarded);
    EXPECT_EQ(opened_, 0);
    EXPECT_EQ(tips_, std::vector<std::string>{"no advert now"});
}

TEST_F(TvBuild, TheHideWindowComesFromTheConfiguration) {
    // The clock reads Monday 08:00.
    StartTv(R"({"AdHideTime":[[1,1],[0,24]]})");
    EXPECT_FALSE(ads_->IsTolmoAdReady());
    driver_->AdvanceClock(24 * 3600);
    EXPECT_TRUE(ads_->IsTolmoAdReady());
}

TEST_F(AdsHost, OutsideTvModeThereAreNoInHouseAdverts) {
    Start();
    EXPECT_FALSE(ads_->TolmoAds);
    EXPECT_FALSE(ads_->IsTolmoAdReady());
    bool called = false;
    ads_->OpenTolmoDialog = [&](std::function<void(bool)>) { called = true; };
    ads_->ShowTolmoAd([&](bool) { called = true; });
    ads_->CloseTolmoAd();
    driver_->Step(3);
    EXPECT_FALSE(called);
}

}  // namespace
}  // namespace platform_test
