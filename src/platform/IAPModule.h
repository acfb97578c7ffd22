#pragma once
// In-app purchases: the store products, buying, restoring, subscription checks,
// the store's price texts, waiting payment results and the grant of what was
// bought to the wallet and the flags of the economy. Payment happens on the
// device side (NativeModule's "order", "restore", "checkSubscription"); orders
// and payment results of online products live on the game-service back end
// (IAPBackend), which also gives the catalogue unless the packaged "OfflineIAP"
// does.
//
//   IAPModule* iap = Client::FindModule<IAPModule>();
//   iap->Buy(*product, [](bool granted) { ... });  // waiting dialog, grant, tip
//
// What counts as bought: the device's answer to "order" must be an object with
// "Status" true and a non-empty "orderId" (and, when it names one, the product's
// "storeID"). Anything else (a cancel, a failure, a text that is not JSON)
// grants nothing. Each order id is granted once, across runs: a store that
// delivers the same order again is ignored. A grant is on disk before Buy's
// success tip shows.
//
// Restoring grants a product's goods only when the device confirms ownership
// ("IsAvailable" true or a non-empty "Purchases" list). A subscription answer
// without a true or false "IsAvailable" says nothing about the subscription.
//
// Not saved in the save document; the granted order ids live in the encrypted
// preferences ("IAPOrders").

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "client/BaseModule.h"
#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "framework/json/JCollection.h"

namespace game {

class GameModule;
class NativeModule;
class PlayerModule;

enum class IAPProductType : std::int32_t { Consumable = 0, NonConsumable = 1, Subscription = 2 };

// The "ptype" of a product: which screen offers it.
enum class ProductType : std::int32_t {
    Coin = 0,
    Vip = 3,
    GiftPackage = 4,
    FirstPackage = 5,
    RemoveAds = 6,
    Bank = 7,
    FirstTimeLimitPackage = 8,
    RevokeItem = 9,
    MagicItem = 10,
    ShufflingItem = 11,
    Bottle = 12,
};

// The first element of a goods pair [item, count].
enum class ItemTypeIAP : std::int32_t {
    Coin = 1001,
    RevokeItem = 2000,
    MagicItem = 2001,
    ShufflingItem = 2002,
    VIP_Week = 3000,
    VIP_Month = 3001,
    Bank_GetCoin_1 = 4000,
    Bank_GetCoin_3 = 4001,
    Bank_GetCoin_5 = 4002,
    RemoveADS = 5000,
    FirstPackage = 6000,
    FirstLimitTimePackage = 7000,
    Bottle = 8000,
};

// One entry of the catalogue, as the back end or "OfflineIAP" gives it.
struct PellarPayOrder {
    std::int32_t ID = 0;
    std::string Name;
    yondo::JPtr<yondo::JArray> Payload;  // goods: [[item, count], ...]
    yondo::JPtr<yondo::JObject> Info;    // "name", "desc", "img", "type", "ptype"
    float UsPrice = 0;
    float CnPrice = 0;
    std::int32_t OrderIndex = 0;
    std::string StoreID;
    bool isOffine = false;  // from the offline catalogue

    // Null for an entry that is not an object with a whole "id".
    static std::shared_ptr<PellarPayOrder> FromJson(const yondo::JPtr<yondo::JToken>& entry,
                                                    bool offline);
};

// The game-service back end's order calls. Each answers once, on the main loop,
// with null when there is no answer.
class IAPBackend {
public:
    virtual ~IAPBackend() = default;
    // "Order.GetList": the catalogue entries.
    virtual void GetList(std::function<void(yondo::JPtr<yondo::JArray>)> cb) = 0;
    // "Order.CreateOrder" for `count` of product `id`: "usPrice", "cnPrice",
    // "orderId" and "ext" of the new order.
    virtual void CreateOrder(std::int32_t id, std::int32_t count, const std::string& payType,
                             std::function<void(yondo::JPtr<yondo::JObject>)> cb) = 0;
    // "Order.GetPayResult": the paid results waiting, each {"payload", "count"};
    // each is handed out once.
    virtual void GetPayResult(std::function<void(yondo::JPtr<yondo::JArray>)> cb) = 0;
    // The user id orders are made for.
    virtual std::string UserId() const { return {}; }
};

// No back end: every call answers null at once.
class NoBackend : public IAPBackend {
public:
    void GetList(std::function<void(yondo::JPtr<yondo::JArray>)> cb) override;
    void CreateOrder(std::int32_t id, std::int32_t count, const std::string& payType,
                     std::function<void(yondo::JPtr<yondo::JObject>)> cb) override;
    void GetPayResult(std::function<void(yondo::JPtr<yondo::JArray>)> cb) override;
};

class IAPModule;

// One store product. Products live in IAPModule::Products; an answer that
// arrives after its product was replaced by a reload sets nothing on it.
class IAPProduct : public std::enable_shared_from_this<IAPProduct> {
public:
    using GoodsCallback = std::function<void(yondo::JPtr<yondo::JArray>)>;

    // Every field empty and no order behind it.
    IAPProduct() = default;
    IAPProduct(IAPModule* owner, std::shared_ptr<const PellarPayOrder> info);

    std::int32_t ID = 0;
    std::string Name;
    std::string Desc;
    std::string ImgName;  // a sprite of the "UI" atlas
    IAPProductType Type = IAPProductType::Consumable;
    ProductType PType() const;  // the "ptype" of "info"
    yondo::JPtr<yondo::JArray> Goods;
    float CNPrice = 0;
    float USPrice = 0;
    std::int32_t OrderIndex = 0;
    std::string StoreID;
    bool IsAvailable = false;  // the subscription is active, as last checked
    std::shared_ptr<const PellarPayOrder> PayOrder;

    // The store's price text when it gave one, else "$0.99" (or "￥6" in
    // Simplified Chinese).
    std::string LocalPrice() const;
    // Buys one. `callback` gets the goods to grant once the purchase is
    // confirmed, an empty array (online, when asked), or null: not bought.
    void Consumable(GoodsCallback callback, bool isOnline);
    // `callback` gets Goods when the device confirms ownership, else null.
    void Restore(GoodsCallback callback);
    // Asks whether the subscription is active; `callback(true)` when the answer
    // said so either way (IsAvailable set), false otherwise.
    void CheckSubscription(std::function<void(bool)> callback);

private:
    // The order object the device gets.
    yondo::JPtr<yondo::JObject> OrderInfo() const;
    IAPModule* owner_ = nullptr;
    yondo::JPtr<yondo::JObject> OtherInfo;
};

using IAPProductPtr = std::shared_ptr<IAPProduct>;

class IAPModule : public BaseModule {
public:
    // Events of the device side.
    static constexpr const char* kUpdateEvent = "IAP.Update";
    static constexpr const char* kResultEvent = "IAP.Result";
    // The packaged catalogue.
    static constexpr const char* kOfflineCatalogue = "OfflineIAP";
    // Encrypted preference: the ids of the orders granted lately.
    static constexpr const char* kOrdersKey = "IAPOrders";
    static constexpr int kOrdersKept = 64;
    // A payment result repeated more often than this is cut there.
    static constexpr int kMaxResultCount = 100;
    // How long a round of subscription checks waits for its answers.
    static constexpr float kCheckSeconds = 60;
    // Tips.
    static constexpr const char* kBoughtTip = "UI_BUYPROPDIALOG_BTNOK";
    static constexpr const char* kFailedTip = "GAMEUI_SHOPITEM_BTNCONSUMABLE";
    static constexpr const char* kRestoredTip = "UI_REMOVEADSDIALOG_BTNRETRIAL_1";
    static constexpr const char* kNotRestoredTip = "UI_REMOVEADSDIALOG_BTNRETRIAL";

    IAPModule();
    explicit IAPModule(std::unique_ptr<IAPBackend> backend);
    ~IAPModule() override;

    // Module
    void OnAdded(Client& host) override;
    // Registers "IAP.Update" and "IAP.Result".
    void Init(const JsonLiteDB& db, const JPtr<JObject>& json, std::function<void()> cb) override;
    // Grants the waiting payment results, reloads the catalogue and tells the
    // device the store ids ("updatePrice").
    void Ready() override;
    void Destroy() override;

    // Catalogue
    // Product id to product; replaced whole by every reload.
    std::map<std::int32_t, IAPProductPtr> Products;
    // Reloads Products ("OfflineIAP", else the back end), then calls `cb`.
    void UpdateProducts(std::function<void()> cb);
    // All products by OrderIndex (ties by id).
    std::vector<IAPProductPtr> GetProductList() const;
    // The product of a "ptype" whose goods hold `item`, or null.
    IAPProductPtr FindProduct(ProductType ptype, ItemTypeIAP item) const;

    // Results and grants
    // The back end's waiting payment results as one goods array, or null.
    void QueryResults(std::function<void(yondo::JPtr<yondo::JArray>)> callback);
    // Grants every [item, count] pair, then saves and waits until it is on disk.
    // Counts of 0 or less are skipped (logged) where the count matters.
    void UpdateResults(const yondo::JPtr<yondo::JArray>& result, bool isRestore);

    // For screens: the waiting dialog, the purchase, the grant and the tip;
    // `done(true)` once granted and on disk, `done(false)` when nothing was bought.
    void Buy(IAPProduct& product, std::function<void(bool)> done = {});
    // The same for a restore.
    void RestorePurchase(IAPProduct& product, std::function<void(bool)> done = {});

    // Statistics events of the grants ("Gold1000BuyFinish", ...); logged when unset.
    std::function<void(const std::string& name)> StatEvent;

    // For products and tests.
    NativeModule* Native() const;
    IAPBackend& Backend() { return *backend_; }
    // Order ids granted lately, oldest first.
    std::vector<std::string> GrantedOrders() const;

private:
    friend class IAPProduct;
    bool IsGranted(const std::string& orderId) const;
    void RememberOrder(const std::string& orderId);
    // Runs `deliver` with `orderId` as the order whose goods the next grant pays.
    void Deliver(const std::string& orderId, const std::function<void()>& deliver);
    void GrantPair(GameModule& game, PlayerModule* player, std::int32_t item, std::int64_t count);
    void Stat(const std::string& name);
    void OnPriceUpdate(JPtr<JObject> prices);
    void OnResultEvent(JPtr<JObject>);
    void CheckVip();
    void FinishVipRound(std::uint64_t round);
    void BuildProducts(const std::vector<std::shared_ptr<PellarPayOrder>>& orders);

    std::unique_ptr<IAPBackend> backend_;
    engine::Ref<Client> host_;
    std::string deliveringOrder_;
    // The round of subscription checks under way.
    struct VipRound {
        std::uint64_t id = 0;
        int waiting = 0;
        int answered = 0;
        bool anyActive = false;
        bool open = false;
    } vipRound_;
    engine::RoutineHandle vipTimer_;  // ends the round when answers are missing
    std::shared_ptr<bool> alive_ = std::make_shared<bool>(true);
};

}  // namespace game
