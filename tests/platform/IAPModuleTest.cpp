// The purchase module against a device the test answers by hand: which answers
// count as bought, restored or subscribed, what each kind of goods grants, the
// catalogue, prices, and the back end's payment results.

#include "platform/IAPModule.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "engine/core/Log.h"
#include "platform/IAPHost.h"

namespace platform_test {
namespace {

using game::IAPModule;

// Checks that purchases, restores and subscription checks change the player's wallet and flags
// only on answers that confirm them. A test starts an action on the module, plays the store by
// calling the scripted peer's listener, steps the driver so the answer takes effect, then reads
// the balance, flags, tip or logged events. The fixture starts the host during set-up with the
// packaged catalogue. The tests at the end use a second fixture, because they must script the back
// end or remove the catalogue before the host starts. A new player holds 300 coins, the base of
// the sums below.
class IAPModuleTest : public IAPHost {
protected:
    void SetUp() override {
        IAPHost::SetUp();
        Start(Device::Scripted);
    }
    // Starts buying product `id`; the answer is the test's to give.
    void StartBuying(int id) {
        // Cleared so that a callback that never ran (empty) can be told from a refusal (false),
        // even after an earlier purchase in the same test.
        result_.reset();
        Iap().Buy(Product(id), [this](bool granted) { result_ = granted; });
    }
    // Answers the last call of `func` with `text` and lets it arrive.
    void AnswerLast(const std::string& func, const std::string& text) {
        // The 1 is the position of the callback id among the call's arguments: "order" and
        // "restore" carry it second, after their data, while "init" carries it first.
        peer_->listener->onCallback(peer_->IdOf(func, 1), text);
        driver_->Step(3);
    }
    // Builds a paid answer that names the product's own store id. The order id is pasted in
    // unescaped, so it must not contain quotes or backslashes.
    std::string OrderAnswer(const std::string& orderId, int product = 1) {
        return R"({"Status":true,"orderId":")" + orderId + R"(","storeID":")" +
               Product(product).StoreID + "\"}";
    }
    int VipRefreshes() const { return refreshes_; }

    // Empty until the purchase callback runs, then whether the goods were granted.
    std::optional<bool> result_;
    int refreshes_ = 0;
    // Captures this, so a test that registers it must also remove it before the fixture is
    // destroyed.
    game::EventListener counter_ = game::EventListener::Keyed(
        &refreshes_, 0, [this](const game::ClientEvent&, const game::EventArgs&) { ++refreshes_; });
};

// Status must be a JSON true and the order id a non-empty text. A store id may be left out, but
// one that is present must match the product.
TEST_F(IAPModuleTest, OnlyAConfirmedPaymentForThisProductIsGranted) {
    const std::string storeID = Product(1).StoreID;
    struct Case {
        const char* what;
        std::string answer;
        bool granted;
    };
    // The order ids differ from case to case because an id that was already granted is refused,
    // which would hide the reason a case is meant to test.
    const Case cases[] = {
        {"paid", R"({"Status":true,"orderId":"GPA.1","storeID":")" + storeID + "\"}", true},
        {"paid, no store id named", R"({"Status":true,"orderId":"GPA.2"})", true},
        {"no order id", R"({"Status":true})", false},
        {"an empty order id", R"({"Status":true,"orderId":""})", false},
        {"status as text", R"({"Status":"true","orderId":"GPA.3"})", false},
        {"no status", R"({"orderId":"GPA.4"})", false},
        {"cancelled", R"({"Status":false,"Cancelled":true,"orderId":"GPA.5"})", false},
        {"another product", R"({"Status":true,"orderId":"GPA.6","storeID":"other"})", false},
        {"not JSON", R"({"Status":tru)", false},
        {"an array", R"([{"Status":true,"orderId":"GPA.7"}])", false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Read on every pass because granted cases add up: 300 becomes 800 after the first and
        // 1300 after the second.
        const int before = Game().PlayerGold();
        StartBuying(1);
        AnswerLast("order", c.answer);
        // Comparing the whole optional also fails when the callback was never called.
        ASSERT_EQ(result_, std::optional<bool>(c.granted));
        EXPECT_EQ(Game().PlayerGold(), before + (c.granted ? 500 : 0));
        EXPECT_EQ(TipText(), T(c.granted ? IAPModule::kBoughtTip : IAPModule::kFailedTip));
    }
}

TEST_F(IAPModuleTest, TheOrderObjectCarriesWhatTheStoreNeeds) {
    StartBuying(20);
    // The device receives the order as JSON text in its first argument.
    JPtr<JObject> order = JObject::Parse(std::get<std::string>(peer_->CallsOf("order")[0].args[0]));
    EXPECT_EQ((*order)["id"]->OptInt(0), 20);
    EXPECT_EQ((*order)["storeID"]->OptString(), Product(20).StoreID);
    EXPECT_EQ((*order)["count"]->OptInt(0), 1);
    // The fallback of -1 differs from the expected 2, so a missing field fails too. 2 is also the
    // type number the device is told for product 21, a subscription.
    EXPECT_EQ((*order)["type"]->OptInt(-1), 2);
    EXPECT_FLOAT_EQ((*order)["usPrice"]->OptFloat(0), 2.99f);
    // The offline catalogue needs no order from the back end.
    EXPECT_EQ(backend_->orderCalls, 0);
    EXPECT_EQ(backend_->listCalls, 0);
}

TEST_F(IAPModuleTest, AnOrderIsGrantedOnceWhateverTheStoreRepeats) {
    StartBuying(1);
    // Kept so that both answers go to the same call.
    const std::int32_t id = peer_->IdOf("order", 1);
    peer_->listener->onCallback(id, OrderAnswer("GPA.77"));
    peer_->listener->onCallback(id, OrderAnswer("GPA.77"));  // the same answer twice
    driver_->Step(3);
    ASSERT_EQ(result_, std::optional<bool>(true));
    // 300 + 500: the repeated answer added nothing.
    EXPECT_EQ(Game().PlayerGold(), 800);

    // A later purchase answered with the same order, in this run and the next.
    StartBuying(1);
    AnswerLast("order", OrderAnswer("GPA.77"));
    EXPECT_EQ(result_, std::optional<bool>(false));
    // Only the host and driver go. The temporary data directory stays, so the next start has to
    // find the granted order ids there.
    Stop();
    Start(Device::Scripted);
    StartBuying(1);
    AnswerLast("order", OrderAnswer("GPA.77"));
    EXPECT_EQ(result_, std::optional<bool>(false));
    EXPECT_EQ(Game().PlayerGold(), 800);
    StartBuying(1);
    AnswerLast("order", OrderAnswer("GPA.78"));
    // 800 + 500. A new order id is still accepted after the restart, so it is the id that is
    // refused and not the product.
    EXPECT_EQ(Game().PlayerGold(), 1300);
}

// Ownership is shown by IsAvailable being a JSON true or by an id in the Purchases array. A Status
// of true, enough for a payment along with an order id, proves nothing here.
TEST_F(IAPModuleTest, RestoreGrantsOnlyWhatTheStoreConfirmsOwned) {
    struct Case {
        const char* answer;
        bool restored;
    };
    const Case cases[] = {
        {R"({"IsAvailable":true})", true},
        {R"({"Purchases":["com.tubesort.game.removeads"]})", true},
        {R"({"IsAvailable":false,"Purchases":[]})", false},
        {R"({"Status":true})", false},
        {R"({"Purchases":"removeads"})", false},
        {R"({"IsAvailable":"true"})", false},
        {"garbage", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.answer);
        // A restored case leaves the flag set, which would make the following refusals look like
        // grants.
        Game().IsNoADS = false;
        std::optional<bool> restored;
        Iap().RestorePurchase(Product(30), [&](bool ok) { restored = ok; });
        AnswerLast("restore", c.answer);
        ASSERT_EQ(restored, std::optional<bool>(c.restored));
        EXPECT_EQ(Game().IsNoADS, c.restored);
        EXPECT_EQ(TipText(), T(c.restored ? IAPModule::kRestoredTip : IAPModule::kNotRestoredTip));
    }
    // A consumable cannot be restored: nothing asked, nothing granted.
    engine::LogCapture log;
    // The cases above already asked the store, so the count is compared with this value and not
    // with zero.
    const std::size_t asked = peer_->CallsOf("restore").size();
    std::optional<bool> restored;
    Iap().RestorePurchase(Product(1), [&](bool ok) { restored = ok; });
    // No frame is stepped here: the refusal has to come from within the call itself.
    EXPECT_EQ(restored, std::optional<bool>(false));
    EXPECT_EQ(peer_->CallsOf("restore").size(), asked);
    EXPECT_TRUE(log.Contains("This Product is Consumable, can not restore!"));
}

// A price update checks both VIP subscriptions; the player is VIP when either
// says so, and the adverts are removed or restored once for the update.
TEST_F(IAPModuleTest, VipFollowsAnyActiveSubscriptionOfOneUpdate) {
    struct Case {
        const char* week;  // the answers, null: none
        const char* month;
        bool vipBefore;
        bool vipAfter;
        int removals;  // EventOnRefreshRemoveAds
        int refreshes;
    };
    // A single yes is enough for VIP, and a usable no ends it only when no other check says yes.
    // Ending VIP raises a refresh but no advert removal. Unusable answers on both sides leave even
    // an existing VIP as it was, without events.
    const Case cases[] = {
        {R"({"IsAvailable":true})", R"({"IsAvailable":false})", false, true, 1, 1},
        {R"({"IsAvailable":false})", R"({"IsAvailable":true})", false, true, 1, 1},
        {R"({"IsAvailable":false})", R"({"IsAvailable":false})", true, false, 0, 1},
        {R"({"IsAvailable":true})", "garbage", false, true, 1, 1},
        // Answers that say nothing change nothing.
        {"garbage", R"({"Status":true})", true, true, 0, 0},
        // One check never answers: the other decides once the wait is over.
        {R"({"IsAvailable":false})", nullptr, true, false, 0, 1},
    };
    game::GameEvents::EventOnReFreshVipState.Register(counter_);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.week) + " / " + (c.month ? c.month : "no answer"));
        Player().SetIsVip(c.vipBefore);
        // Zeroed after SetIsVip, so that a refresh raised by that set-up call is not counted for
        // the update.
        refreshes_ = 0;
        int removals = 0;
        // Refers to this pass's local counter, so it has to be removed before the pass ends.
        const game::EventListener removed = game::EventListener::Keyed(
            &removals, 0, [&](const game::ClientEvent&, const game::EventArgs&) { ++removals; });
        game::GameEvents::EventOnRefreshRemoveAds.Register(removed);
        // Recorded calls pile up over the passes, so this is also the index of the first check
        // made by this update.
        const std::size_t before = peer_->CallsOf("checkSubscription").size();
        // An update without prices still triggers the checks.
        peer_->listener->onEvent("IAP.Update", "{}");
        driver_->Step(1);
        const auto checks = peer_->CallsOf("checkSubscription");
        ASSERT_EQ(checks.size(), before + 2);
        // The checks are told apart by the order in which they were made, the week first.
        const std::int32_t weekId = std::get<std::int32_t>(checks[before].args[1]);
        const std::int32_t monthId = std::get<std::int32_t>(checks[before + 1].args[1]);
        peer_->listener->onCallback(weekId, c.week);
        if (c.month) peer_->listener->onCallback(monthId, c.month);
        driver_->Step(3);
        // Steps past the wait limit, so the update is decided with the one answer it has.
        if (!c.month) driver_->StepSeconds(IAPModule::kCheckSeconds + 1);
        EXPECT_EQ(Player().IsVip(), c.vipAfter);
        EXPECT_EQ(removals, c.removals);
        EXPECT_EQ(refreshes_, c.refreshes);
        game::GameEvents::EventOnRefreshRemoveAds.Remove(removed);
    }
    game::GameEvents::EventOnReFreshVipState.Remove(counter_);
}

// Product 30 removes adverts and is no subscription, so the answer is false at once and the device
// is not asked.
TEST_F(IAPModuleTest, ChecksOfWhatIsNotASubscriptionAnswerFalse) {
    engine::LogCapture log;
    std::optional<bool> answered;
    Product(30).CheckSubscription([&](bool ok) { answered = ok; });
    EXPECT_EQ(answered, std::optional<bool>(false));
    EXPECT_TRUE(peer_->CallsOf("checkSubscription").empty());
    EXPECT_TRUE(log.Contains("This Product is Subscription, can not check!"));
}

TEST_F(IAPModuleTest, GoodsGrantWhatTheyNameWithoutOverflow) {
    struct Case {
        const char* goods;
        int coinsBefore, potBefore;
        // Turns the wallet held before the grant into the one expected after it, so a case names
        // just what changes.
        Wallet (*expect)(Wallet);
        const char* stat;  // or empty
    };
    // Goods are pairs of item id and count. A piggy bank pays from the pot and empties it whatever
    // the count: 4001 with 120 in the pot gives 3 x 120 = 360 coins, though the count is 7. Coin
    // sums and counts too large for an int stop at INT_MAX. Coins and props with a count that is
    // zero, negative or absent are skipped, yet VIP is granted even with count 0. Unknown or
    // malformed entries are passed over.
    const Case cases[] = {
        {"[[1001,1000]]", 300, 0, [](Wallet w) { return w.coins += 1000, w; }, "Gold1000BuyFinish"},
        {"[[1001,500]]", 300, 0, [](Wallet w) { return w.coins += 500, w; }, ""},
        {"[[4001,7]]", 300, 120, [](Wallet w) { return w.coins += 360, w.pot = 0, w; },
         "PiggyBank3BuyFinish"},
        {"[[4000,1]]", 300, 1500, [](Wallet w) { return w.coins += 1500, w.pot = 0, w; },
         "PiggyBank1BuyFinish"},
        {"[[4002,1]]", INT_MAX - 10, 1500, [](Wallet w) { return w.coins = INT_MAX, w.pot = 0, w; },
         "PiggyBank5BuyFinish"},
        {"[[1001,2147483647]]", 300, 0, [](Wallet w) { return w.coins = INT_MAX, w; }, ""},
        {"[[1001,99999999999]]", 300, 0, [](Wallet w) { return w.coins = INT_MAX, w; }, ""},
        {"[[2000,3],[2001,2],[2002,1],[8000,4]]", 300, 0,
         [](Wallet w) { return w.undo += 3, w.magic += 2, w.shuffle += 1, w.bottles += 4, w; }, ""},
        {"[[1001,0],[2000,-4],[8000],[1001,-1000]]", 300, 0, [](Wallet w) { return w; }, ""},
        {"[[3000,1]]", 300, 0, [](Wallet w) { return w.vip = true, w; }, "VIPWeekBuyFinish"},
        {"[[3001,0]]", 300, 0, [](Wallet w) { return w.vip = true, w; }, "VIPMonthBuyFinish"},
        {"[[5000,1]]", 300, 0, [](Wallet w) { return w.noAds = true, w; }, "RemoveAdBuyFinish"},
        {"[[6000,1]]", 300, 0, [](Wallet w) { return w.newPlayerPack = true, w; },
         "GiftPackBuyFinish"},
        {"[[7000,1]]", 300, 0, [](Wallet w) { return w.limitedOffer = true, w; }, ""},
        {R"([[9999,5],"x",[],[null,3],{"1001":5},[1001.5,2]])", 300, 0, [](Wallet w) { return w; },
         ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.goods);
        Player().SetIsVip(false);
        Game().IsNoADS = false;
        Game().SetIsBuyNewPlayReward(false);
        Game().SetIsTimeLimitRewardShow(false);
        Game().SetPlayerGold(c.coinsBefore);
        Game().SetAddBankMoneyNum(c.potBefore);
        stats_.clear();
        // Taken after the resets but before the grant. Undo, shuffle, magic and bottles are not
        // reset between cases, so what earlier cases gave is part of the starting point.
        const Wallet expected = c.expect(Held());
        Iap().UpdateResults(JArray::Parse(c.goods), false);
        EXPECT_EQ(Held(), expected);
        // An empty stat text means that no event at all may be reported.
        EXPECT_EQ(stats_, *c.stat ? std::vector<std::string>{c.stat} : std::vector<std::string>{});
    }
    engine::LogCapture log;
    Iap().UpdateResults(JArray::Parse("[[2000,0]]"), false);
    EXPECT_TRUE(log.Contains("goods of undo with count 0 skipped"));
}

TEST_F(IAPModuleTest, CatalogueIsSortedAndPricedInThePlayersLanguage) {
    const std::vector<game::IAPProductPtr> list = Iap().GetProductList();
    ASSERT_EQ(list.size(), 17u);
    // Equal order indexes are allowed; only a decrease fails.
    for (std::size_t i = 1; i < list.size(); ++i)
        EXPECT_LE(list[i - 1]->OrderIndex, list[i]->OrderIndex);
    const game::IAPProduct& coins = Product(1);
    EXPECT_EQ(coins.Name, "500 Coins");
    EXPECT_EQ(coins.ImgName, "Shop_Coin_1");
    EXPECT_EQ(coins.Type, game::IAPProductType::Consumable);
    EXPECT_EQ(Product(21).Type, game::IAPProductType::Subscription);
    EXPECT_EQ(Iap().FindProduct(game::ProductType::Vip, game::ItemTypeIAP::VIP_Month)->ID, 21);
    EXPECT_EQ(Iap().FindProduct(game::ProductType::Bank, game::ItemTypeIAP::Bank_GetCoin_5)->ID,
              52);

    EXPECT_EQ(coins.LocalPrice(), "$0.99");
    yondo::Localization::SetLanguage(yondo::LanguageEnum::zh);
    EXPECT_EQ(coins.LocalPrice(), "￥6");
    // The language is shared by the whole process, and the dollar price expected below depends on
    // it.
    yondo::Localization::SetLanguage(yondo::LanguageEnum::en);
    // Prices the store reports, merged over the ones it reported before.
    peer_->listener->onEvent(
        "IAP.Update", R"({")" + coins.StoreID + R"(":"0,99 €",")" + Product(2).StoreID + R"(":7})");
    // Names product 3 alone. Product 1 must keep the price from the first update, which it would
    // lose if an update replaced the earlier ones.
    peer_->listener->onEvent("IAP.Update", R"({")" + Product(3).StoreID + R"(":"4,99 €"})");
    driver_->Step(1);
    EXPECT_EQ(Product(1).LocalPrice(), "0,99 €");
    // The store sent the number 7, so the catalogue's own price is shown.
    EXPECT_EQ(Product(2).LocalPrice(), "$1.99");  // not a text
    EXPECT_EQ(Product(3).LocalPrice(), "4,99 €");
    // The device was told every store id with its product type.
    JPtr<JObject> told =
        JObject::Parse(std::get<std::string>(peer_->CallsOf("updatePrice").at(0).args[0]));
    EXPECT_EQ(told->Count(), 17);
    EXPECT_EQ((*told)[Product(21).StoreID]->OptInt(-1), 2);
}

// Does not start the host in set-up: what the back end answers during start-up has to be scripted
// first.
class IAPBackendTest : public IAPHost {};

TEST_F(IAPBackendTest, WaitingPaymentResultsAreGrantedAtStartAndOnTheResultEvent) {
    // The payload is granted count times: 3 undo twice makes 6 on top of the initial 5. Count 0
    // gives nothing, the huge count is cut to kMaxResultCount, and the entry without a payload is
    // skipped.
    backend_->payResult = R"([{"payload":[[2000,3]],"count":2},{"payload":[[1001,50]],"count":0},)"
                          R"({"payload":[[2002,1]],"count":1000000000},{"count":1}])";
    Start(Device::Scripted);
    EXPECT_EQ(Game().PropRevokeNum(), 5 + 6);
    EXPECT_EQ(Game().PlayerGold(), 300);
    EXPECT_EQ(Game().PropTransNum(), 5 + IAPModule::kMaxResultCount);

    backend_->payResult = R"([{"payload":[[1001,1000]],"count":1}])";
    peer_->listener->onEvent("IAP.Result", "{}");
    driver_->Step(1);
    EXPECT_EQ(Game().PlayerGold(), 1300);
    // The script gave its text away on the previous request, so this one gets null and the balance
    // must stay.
    peer_->listener->onEvent("IAP.Result", "{}");  // handed out once
    driver_->Step(1);
    EXPECT_EQ(Game().PlayerGold(), 1300);
}

TEST_F(IAPBackendTest, WithoutTheOfflineCatalogueTheBackEndsIsUsedAndItsOrdersPaid) {
    // Set-up has copied the catalogue already, so it is deleted between set-up and start.
    fs::remove(root_ / "res/OfflineIAP.json");
    backend_->list =
        R"([{"id":7,"name":"Coins","payload":[[1001,700]],"info":{"ptype":0},"usPrice":1,)"
        R"("cnPrice":6,"googlePlayID":"coins.online","order":1},{"name":"no id"}])";
    Start(Device::Scripted);
    EXPECT_EQ(backend_->listCalls, 1);
    // The entry without an id is left out of the catalogue.
    ASSERT_EQ(Iap().Products.size(), 1u);

    // No order from the back end: nothing reaches the store.
    std::optional<bool> result;
    Iap().Buy(Product(7), [&](bool ok) { result = ok; });
    // The script holds no order yet, so the back end answers null and the purchase is refused
    // within the call.
    EXPECT_EQ(result, std::optional<bool>(false));
    EXPECT_TRUE(peer_->CallsOf("order").empty());

    // An order: the store is asked with it, and the goods come from the payment results.
    backend_->order = R"({"orderId":"B-1","usPrice":1,"cnPrice":6,"ext":{"k":1}})";
    result.reset();
    Iap().Buy(Product(7), [&](bool ok) { result = ok; });
    ASSERT_EQ(peer_->CallsOf("order").size(), 1u);
    JPtr<JObject> sent = JObject::Parse(std::get<std::string>(peer_->CallsOf("order")[0].args[0]));
    EXPECT_EQ((*sent)["orderId"]->OptString(), "B-1");
    // The back end's ext object has to reach the store along with its order id.
    EXPECT_EQ((*(*sent)["ext"])["k"]->OptInt(0), 1);
    // Set before the store answers, since that answer makes the module ask for payment results.
    backend_->payResult = R"([{"payload":[[1001,700]],"count":1}])";
    // An empty object would be refused with the offline catalogue. With a back-end order the
    // payment results decide, giving 300 + 700 = 1000 coins.
    peer_->listener->onCallback(peer_->IdOf("order", 1), "{}");
    driver_->Step(3);
    EXPECT_EQ(result, std::optional<bool>(true));
    EXPECT_EQ(Game().PlayerGold(), 1000);
}

}  // namespace
}  // namespace platform_test
