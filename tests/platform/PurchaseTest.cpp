// Purchases end to end through the desktop device's simulated store: what each
// of its answers grants, what the player is told, and that a grant survives the
// process being killed the moment the success tip shows.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "engine/core/Log.h"
#include "platform/IAPHost.h"
#include "platform/SimulatedStore.h"

namespace platform_test {
namespace {

using Answer = game::SimulatedStore::Answer;

class PurchaseTest : public IAPHost {
protected:
    // Buys product `id` as a screen does; the result once the flow ended, if it did.
    std::optional<bool> Buy(int id) {
        std::optional<bool> result;
        Iap().Buy(Product(id), [&result](bool granted) { result = granted; });
        StepUntilReal([&] { return result.has_value(); });
        return result;
    }
};

TEST_F(PurchaseTest, EachStoreAnswerGrantsExactlyThePaidGoodsOrNothing) {
    struct Case {
        Answer answer;
        int product;
        int coins, undo, shuffle, magic, bottles;  // what the purchase adds
    };
    const Case cases[] = {
        {Answer::Success, 1, 500, 0, 0, 0, 0},    // 500 coins
        {Answer::Success, 10, 1000, 8, 3, 3, 2},  // the gift pack
        {Answer::Success, 14, 0, 0, 0, 0, 5},     // extra tubes
        {Answer::Cancel, 10, 0, 0, 0, 0, 0},     {Answer::Failure, 1, 0, 0, 0, 0, 0},
        {Answer::Garbage, 1, 0, 0, 0, 0, 0},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(game::SimulatedStore::AnswerName(c.answer)) + " for product " +
                     std::to_string(c.product));
        Store().SetAnswer(c.answer);
        Wallet expected = Held();
        expected.coins += c.coins;
        expected.undo += c.undo;
        expected.shuffle += c.shuffle;
        expected.magic += c.magic;
        expected.bottles += c.bottles;
        const bool paid = c.answer == Answer::Success;

        ASSERT_EQ(Buy(c.product), std::optional<bool>(paid));
        EXPECT_FALSE(yondo::ui::WaitingDialog::Ins());
        EXPECT_EQ(TipText(), T(paid ? game::IAPModule::kBoughtTip : game::IAPModule::kFailedTip));
        Settle();  // nothing more arrives later
        EXPECT_EQ(Held(), expected);
    }
    EXPECT_EQ(Iap().GrantedOrders().size(), 3u);
}

TEST_F(PurchaseTest, AStoreThatNeverAnswersGrantsNothingAndTheWaitEndsWithTheFailureTip) {
    Start();
    Store().SetAnswer(Answer::Never);
    const Wallet before = Held();
    std::optional<bool> result;
    Iap().Buy(Product(2), [&result](bool granted) { result = granted; });
    Settle();
    EXPECT_TRUE(yondo::ui::WaitingDialog::Ins());
    driver_->StepSeconds(61);
    EXPECT_FALSE(yondo::ui::WaitingDialog::Ins());
    EXPECT_EQ(TipText(), T(game::IAPModule::kFailedTip));
    EXPECT_FALSE(result.has_value());
    EXPECT_EQ(Held(), before);
}

TEST_F(PurchaseTest, ASubscriptionBoughtAtTheDesktopIsStillActiveNextRun) {
    Start();
    ASSERT_EQ(Buy(21), std::optional<bool>(true));  // VIP month
    EXPECT_TRUE(Player().IsVip());
    Stop();

    // The next run's price update checks the subscription again.
    Start();
    Settle();
    Player().SetIsVip(false);
    int refreshed = 0;
    const game::EventListener count = game::EventListener::Keyed(
        &refreshed, 0,
        [&refreshed](const game::ClientEvent&, const game::EventArgs&) { ++refreshed; });
    game::GameEvents::EventOnReFreshVipState.Register(count);
    game::NativeModule* native = host_->GetModule<game::NativeModule>();
    JPtr<JObject> types = JObject::New();
    types->Set(Product(21).StoreID, 2);
    native->UpdatePrice(types);
    EXPECT_TRUE(StepUntilReal([&] { return refreshed == 1; }));
    game::GameEvents::EventOnReFreshVipState.Remove(count);
    EXPECT_TRUE(Player().IsVip());
    // The store's own price text replaced the catalogue's.
    EXPECT_EQ(Product(21).LocalPrice(), "US$7.99");
}

// A child process buys 8000 coins and tells the parent once the success tip is
// on screen; the parent kills it there and then, and reads the wallet back.
TEST_F(PurchaseTest, AGrantSurvivesAKillRightAfterTheSuccessTip) {
    int shown[2];
    ASSERT_EQ(::pipe(shown), 0);
    const pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        ::close(shown[0]);
        engine::LogCapture quiet;
        Start();
        std::optional<bool> result;
        Iap().Buy(Product(4), [&result](bool granted) { result = granted; });
        StepUntilReal([&] { return TipText() == T(game::IAPModule::kBoughtTip); });
        const char ok = result.value_or(false) ? 'y' : 'n';
        (void)!::write(shown[1], &ok, 1);
        for (;;) ::pause();
    }
    ::close(shown[1]);
    char ok = 0;
    ASSERT_EQ(::read(shown[0], &ok, 1), 1);
    ::close(shown[0]);
    ::kill(pid, SIGKILL);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ASSERT_EQ(ok, 'y');

    Start();
    EXPECT_EQ(Game().PlayerGold(), 300 + 8000);
    EXPECT_EQ(Iap().GrantedOrders().size(), 1u);
}

}  // namespace
}  // namespace platform_test
