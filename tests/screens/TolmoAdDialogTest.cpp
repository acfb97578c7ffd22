// The in-house advert dialog of TV builds in the shipped game, against a fake
// advert platform: what it shows, when the back button comes, and what the reward
// button does.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

#include "../platform/FakeTransport.h"
#include "GameStarted.h"
#include "client/Client.h"
#include "engine/render/Graphics.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "platform/AdsModule.h"
#include "platform/TolmoAds.h"
#include "screens/TolmoAdDialog.h"

namespace screens_test {
namespace {

using game::TolmoAdDialog;
using platform_test::FakeTransport;

// Prefix of the platform's addresses, given to the module as baseUrl and used again when answers
// are registered, so the two must agree.
constexpr const char* kBase = "https://ads.test";

// Each test registers an answer on the fake transport, lets Offer fetch the advert, opens the
// dialog with Open and then works its buttons while the driver steps frames.
class InHouseAdvert : public GameStarted {
protected:
    InHouseAdvert() : GameStarted("tubesort-tolmo-dialog") {}

    void SetUp() override {
        GameStarted::SetUp();
        // A fatal failure in the base SetUp returns from that function alone, so without this
        // check the lines below would run on a game that did not start.
        ASSERT_FALSE(HasFatalFailure());
        game::Client::Ins()->Config->TVMode = true;
        game::TolmoAds::Setup setup;
        setup.baseUrl = kBase;
        setup.appId = [] { return std::string("tv"); };
        setup.deviceId = [] { return std::string("box"); };
        // The fixture keeps its own share of the transport, so tests can still add answers and
        // count requests after setup has been moved away.
        setup.transport = transport_;
        setup.mainLoop = &driver_->GetEngine().GetMainThreadQueue();
        setup.sprites = &driver_->GetEngine().GetGraphics().GetSprites();
        setup.showTip = [](const std::string&) {};
        Ads().TolmoAds = std::make_shared<game::TolmoAds>(std::move(setup));
    }

    game::AdsModule& Ads() { return *game::Client::FindModule<game::AdsModule>(); }
    bool WaitFor(const std::function<bool()>& done) {
        return platform_test::WaitFor(*driver_, done);
    }
    // The platform offers advert `id` of `type`; it is fetched and held.
    void Offer(int id, int type) {
        // Registered before CloseTolmoAd, because closing is what sets off the next fetch.
        // Offer(11, 1) yields an advert with "id":11 and "type":1.
        transport_->Answer(std::string(kBase) + "/api/Adv/get_adv",
                           R"({"code":1,"data":{"id":)" + std::to_string(id) + R"(,"type":)" +
                               std::to_string(type) +
                               R"(,"url":"https://shop.test","img":"https://img.test/a.png"}})");
        const std::size_t before = transport_->Requests().size();
        Ads().CloseTolmoAd();
        // The request count must grow as well as the id match: an advert already held under the
        // same id would otherwise end the wait at once.
        ASSERT_TRUE(WaitFor([&] {
            return transport_->Requests().size() > before && Ads().GetTolmoAdInfo() &&
                   Ads().GetTolmoAdInfo()->ID == id;
        }));
    }
    // Opens the dialog; `reward` gets its answer.
    Ref<TolmoAdDialog> Open(std::optional<bool>& reward) {
        // The callback writes through a reference, so the caller's optional must outlive it. Empty
        // means no answer yet, which differs from an answer of false.
        Ads().ShowTolmoAd([&reward](bool r) { reward = r; });
        driver_->Step(3);
        return TolmoAdDialog::Ins();
    }
    bool Tap(const Ref<engine::Button>& button) { return driver_->Tap(ObjectOf(button)); }

    std::shared_ptr<FakeTransport> transport_ = std::make_shared<FakeTransport>();
};

TEST_F(InHouseAdvert, ShowsThePictureAndTheCaptionOfItsKindWithTheBackButtonAfterThreeSeconds) {
    // The length is passed because the bytes contain zeros; without it the string would end at the
    // first one.
    transport_->Answer(
        "https://img.test/a.png",
        std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\1\0\0\0\0\xc0\x08\x06\0\0\0", 29));
    for (int type : {1, 2}) {
        SCOPED_TRACE(type);
        // Ids 11 and 12, so the second round cannot mistake the first round's advert for its own.
        Offer(10 + type, type);
        std::optional<bool> reward;
        Ref<TolmoAdDialog> dialog = Open(reward);
        ASSERT_TRUE(dialog);
        EXPECT_EQ(Shown(dialog->goInstall), type == 1);
        EXPECT_EQ(Shown(dialog->goView), type == 2);
        EXPECT_FALSE(Shown(dialog->btnBack));
        ASSERT_TRUE(WaitFor([&] { return dialog->img && dialog->img->GetTexture(); }));
        EXPECT_EQ(dialog->img->GetTexture(), Ads().GetTolmoAdInfo()->ADTexture);
        ASSERT_TRUE(Shown(dialog->QRCode));
        EXPECT_EQ(dialog->QRCode->GetTexture(), Ads().GetTolmoAdInfo()->QRCodeTexture);
        // 2.0 and then 1.2 seconds make 3.2, which brackets the three-second mark. Frames already
        // spent opening the dialog and waiting for the picture count too, hence the wide margin
        // before it.
        driver_->StepSeconds(2.0);
        EXPECT_FALSE(Shown(dialog->btnBack));
        driver_->StepSeconds(1.2);
        ASSERT_TRUE(Shown(dialog->btnBack));

        // Back closes it and the next advert is asked for.
        const std::size_t before = transport_->Requests().size();
        ASSERT_TRUE(Tap(dialog->btnBack));
        driver_->Step(3);
        EXPECT_FALSE(TolmoAdDialog::Ins());
        // Leaving by the back button gives the caller no answer at all, not even false.
        EXPECT_FALSE(reward.has_value());
        ASSERT_TRUE(WaitFor([&] { return transport_->Requests().size() > before; }));
    }
}

TEST_F(InHouseAdvert, ARewardPaidClosesTheDialogAndASecondOneIsRefused) {
    Offer(7, 1);
    const std::string rewardUrl = std::string(kBase) + "/api/Adv/get_adv_reward";

    // The platform says no: the dialog stays, the caller hears false.
    transport_->Answer(rewardUrl, R"({"code":1,"data":{"reward":false}})");
    std::optional<bool> reward;
    Ref<TolmoAdDialog> dialog = Open(reward);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(Tap(dialog->btnReward));
    ASSERT_TRUE(WaitFor([&] { return reward.has_value(); }));
    EXPECT_FALSE(*reward);
    EXPECT_TRUE(TolmoAdDialog::Ins());

    // The advert was rewarded (answered): a second tap asks nothing.
    const std::size_t asked = transport_->Requests().size();
    // Still holds false from the first tap; left so, the check for silence below would fail.
    reward.reset();
    ASSERT_TRUE(Tap(dialog->btnReward));
    driver_->Step(5);
    EXPECT_EQ(transport_->Requests().size(), asked);
    EXPECT_FALSE(reward.has_value());

    // A fresh advert whose reward is paid: the dialog closes, the caller hears true.
    dialog->OnCloseClick();
    driver_->Step(3);
    // The optional is still empty here, so the wait after the next tap can end only on this
    // advert's answer.
    Offer(8, 1);
    transport_->Answer(rewardUrl, R"({"code":1,"data":{"reward":true}})");
    dialog = Open(reward);
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(Tap(dialog->btnReward));
    ASSERT_TRUE(WaitFor([&] { return reward.has_value(); }));
    EXPECT_TRUE(*reward);
    // The wait ends when the caller is answered, so the dialog gets a few more frames to go away.
    driver_->Step(3);
    EXPECT_FALSE(TolmoAdDialog::Ins());
}

}  // namespace
}  // namespace screens_test
