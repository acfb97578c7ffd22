/*
 * Turns payments into goods for the player. A catalogue, from the offline resource or the back
 * end, becomes products; a product sends its order to the device and hands back a list of [item,
 * count] pairs, or null when nothing was bought. UpdateResults grants the pairs through GrantPair
 * and flushes them to disk, noting an offline order's id so that it is not granted twice.
 * Callbacks hold a weak pointer to alive_ and leave the module alone once Destroy has replaced it.
 * Price events rebuild the catalogue and start the subscription checks that settle the VIP state.
 */
#include "platform/IAPModule.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "base/NumberText.h"
#include "client/Client.h"
#include "economy/GameModule.h"
#include "economy/PlayerModule.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/resources/Resources.h"
#include "engine/routine/Routine.h"
#include "framework/json/Json.h"
#include "framework/localization/Localization.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/security/PlayerPrefsAES.h"
#include "framework/widgets/CommonTip.h"
#include "framework/widgets/ModMenu.h"
#include "framework/widgets/WaitingDialog.h"
#include "platform/NativeModule.h"

namespace game {

namespace {

constexpr const char* kTag = "iap";

using yondo::JArray;
using yondo::JToken;

// Counts are read as 64-bit numbers, while the economy takes int. A value out of range stops at
// the limit instead of wrapping: 3,000,000,000 becomes 2,147,483,647.
int ClampToInt(std::int64_t value) {
    return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                     std::numeric_limits<int>::max()));
}

// The item of a goods pair [item, count], if it is one.
std::optional<std::int32_t> ItemOf(const JPtr<JToken>& pair) {
    if (!pair->IsArray() || pair->Count() < 1) return std::nullopt;
    JPtr<JToken> item = (*pair)[0];
    std::optional<std::int32_t> whole = item->IsNumber() ? item->GetInt() : std::nullopt;
    // The comparison as a double refuses fractions, so an item written as 3.5 is not taken for
    // item 3.
    if (!whole || item->GetDouble() != static_cast<double>(*whole)) return std::nullopt;
    return whole;
}
// Its count: 0 when absent.
std::int64_t CountOf(const JPtr<JToken>& pair) {
    return pair->IsArray() && pair->Count() >= 2 ? (*pair)[1]->OptLong(0) : 0;
}

// Shows a tip in the current language.
void Tip(const char* key) {
    yondo::ui::CommonTip::Show(yondo::LocalizedUtil::T(key));
}

// Closes the waiting dialog if it is the top of the stack.
void CloseWaiting() {
    engine::Ref<yondo::ui::WaitingDialog> waiting = yondo::ui::WaitingDialog::Ins();
    engine::Ref<yondo::ui::ModMenu> menu = yondo::ui::ModMenu::Ins();
    if (!waiting || !menu) return;
    yondo::ui::UIGroupPtr top = menu->TopGroup();
    // The check that the top group holds the dialog matters because Back acts on the top: if
    // another screen has opened over the dialog, that screen must not be closed in its place.
    if (top && top->Contains(waiting->GetGameObject())) menu->Back(true);
}

// The parameters are taken by value so that they live in the coroutine while it waits. The wait is
// in real time, so stopping the game's time does not hold it up, and nothing runs if the module's
// token has gone by then.
engine::Routine AfterRealSeconds(float seconds, std::weak_ptr<bool> alive,
                                 std::function<void()> then) {
    co_await engine::WaitForSecondsRealtime(seconds);
    if (!alive.expired()) then();
}

}  // namespace

// ---------------------------------------------------------------- catalogue entries

std::shared_ptr<PellarPayOrder> PellarPayOrder::FromJson(const JPtr<JToken>& entry, bool offline) {
    if (!entry || !entry->IsObject()) return nullptr;
    std::optional<std::int32_t> id = (*entry)["id"]->GetInt();
    // The id is the one field an entry must have, being the key of Products. The other fields fall
    // back to empty or zero.
    if (!id) return nullptr;
    auto order = std::make_shared<PellarPayOrder>();
    order->ID = *id;
    order->Name = (*entry)["name"]->OptString();
    order->Payload = (*entry)["payload"]->OptArray(JArray::New());
    // Payload and Info fall back to an empty array and object, not to null. The product's
    // constructor and PType index Info without a check and depend on this.
    order->Info = (*entry)["info"]->OptObject(JObject::New());
    order->UsPrice = (*entry)["usPrice"]->OptFloat(0);
    order->CnPrice = (*entry)["cnPrice"]->OptFloat(0);
    order->OrderIndex = (*entry)["order"]->OptInt(0);
    order->StoreID = (*entry)["googlePlayID"]->OptString();
    order->isOffine = offline;
    return order;
}

// Answers at once with null, the same as a back end that failed, so callers take their usual
// failure path: UpdateProducts ends with an empty catalogue, and a purchase reports that nothing
// was bought.
void NoBackend::GetList(std::function<void(JPtr<JArray>)> cb) {
    engine::Log::Warning(kTag, "no game-service back end: no catalogue");
    cb(nullptr);
}
void NoBackend::CreateOrder(std::int32_t, std::int32_t, const std::string&,
                            std::function<void(JPtr<JObject>)> cb) {
    engine::Log::Warning(kTag, "no game-service back end: no order");
    cb(nullptr);
}
void NoBackend::GetPayResult(std::function<void(JPtr<JArray>)> cb) {
    cb(nullptr);
}

// ---------------------------------------------------------------- products

IAPProduct::IAPProduct(IAPModule* owner, std::shared_ptr<const PellarPayOrder> info)
    : owner_(owner) {
    // A product without an entry keeps a null PayOrder. Consumable, Restore and CheckSubscription
    // test for that and answer with a failure.
    if (!info) return;
    PayOrder = info;
    ID = info->ID;
    const JObject& about = *info->Info;
    Name = about["name"]->OptString();
    Desc = about["desc"]->OptString();
    ImgName = about["img"]->OptString();
    Type = about["type"]->OptEnum(IAPProductType::Consumable);
    Goods = info->Payload;
    CNPrice = info->CnPrice;
    USPrice = info->UsPrice;
    OrderIndex = info->OrderIndex;
    StoreID = info->StoreID;
    // Consumable reads these values back when it fills in an order. The pay type comes from the
    // host's configuration, or is "test" when there is no host.
    OtherInfo = JObject::New();
    OtherInfo->Set("productType", static_cast<std::int32_t>(Type));
    OtherInfo->Set("desc", Desc);
    engine::Ref<Client> host = Client::Ins();
    OtherInfo->Set("payType", host ? host->Config->TypeName : std::string("test"));
}

ProductType IAPProduct::PType() const {
    // This is the "ptype" of the entry, what kind of goods the shop sells, and is separate from
    // Type, which says how the store treats the product. FindProduct and CheckVip go by this one,
    // Restore and CheckSubscription by Type.
    if (!PayOrder) return ProductType::Coin;
    return (*PayOrder->Info)["ptype"]->OptEnum(ProductType::Coin);
}

std::string IAPProduct::LocalPrice() const {
    // The catalogue's price is the fallback, in yuan for Chinese and in dollars for any other
    // language. The store's own text replaces it when the configuration has one under this
    // StoreID; OnPriceUpdate puts those there.
    std::string price = yondo::Localization::GetLanguage() == yondo::LanguageEnum::zh
                            ? "￥" + yondo::FormatFloat(CNPrice)
                            : "$" + yondo::FormatFloat(USPrice);
    engine::Ref<Client> host = Client::Ins();
    if (!host || StoreID.empty()) return price;
    JPtr<JToken> prices = (*host->Config)["IAPPrice"];
    if (!prices->IsValid()) return price;
    JPtr<JToken> text = (*prices)[StoreID];
    if (!text->IsValid()) return price;
    // A price that is not text is ignored, since it would lack the currency sign and format of the
    // store.
    return text->IsString() ? text->AsString() : price;
}

JPtr<JObject> IAPProduct::OrderInfo() const {
    // The common part of what the device is told about a product, for buying, restoring and
    // checking alike. A new object is made on each call, so Consumable can add its own fields to
    // it.
    JPtr<JObject> info = JObject::New();
    info->Set("id", ID);
    info->Set("name", Name);
    info->Set("storeID", StoreID);
    info->Set("uid", owner_ ? owner_->Backend().UserId() : std::string());
    info->Set("usPrice", USPrice);
    info->Set("cnPrice", CNPrice);
    return info;
}

void IAPProduct::Consumable(GoodsCallback callback, bool isOnline) {
    NativeModule* native = owner_ ? owner_->Native() : nullptr;
    // Without an entry or a native module the callback is called with null before this returns.
    // Callers must be ready for an answer during the call as well as for a later one.
    if (!PayOrder || !native) {
        callback(nullptr);
        return;
    }
    std::weak_ptr<bool> alive = owner_->alive_;
    IAPModule* owner = owner_;
    const std::shared_ptr<const PellarPayOrder> order = PayOrder;
    const std::string storeID = StoreID;
    const std::string name = Name;
    // Captures copies and the shared catalogue entry, not the product itself, because a price
    // event can rebuild the catalogue and replace the product while the store is still answering.
    auto send = [native, alive, owner, order, storeID, name, isOnline,
                 callback](JPtr<JObject> info) {
        native->Order(
            info, NativeCallback::Keyed(owner, 0, [=](JPtr<JObject> answer) {
                if (alive.expired()) return;
                if (!order->isOffine) {
                    // Online orders are paid through the back end, which hands the goods out.
                    if (isOnline) {
                        callback(JArray::New());
                        return;
                    }
                    // The device's answer is not read for an online order. What was paid is asked
                    // of the back end, and the catalogue is refreshed before the goods are passed
                    // on.
                    owner->QueryResults([alive, owner, callback](JPtr<JArray> goods) {
                        if (alive.expired()) return;
                        if (!goods) {
                            callback(nullptr);
                            return;
                        }
                        owner->UpdateProducts([callback, goods] { callback(goods); });
                    });
                    return;
                }
                // Only a true of JSON's own and an order id in text count.
                JPtr<JToken> status = (*answer)["Status"];
                const bool paid = status->IsBool() && status->AsBool();
                JPtr<JToken> orderToken = (*answer)["orderId"];
                const std::string orderId = orderToken->IsString() ? orderToken->AsString() : "";
                JPtr<JToken> answeredStore = (*answer)["storeID"];
                // An answer may leave out the store id, but one that names a store id must name
                // this product's, or it would pay out the wrong goods.
                const bool sameProduct =
                    !answeredStore->IsValid() || answeredStore->OptString() == storeID;
                if (!paid || orderId.empty() || !sameProduct) {
                    engine::Log::Info(kTag,
                                      "not bought: " + name + " (" + answer->ToString() + ")");
                    callback(nullptr);
                    return;
                }
                // The same order can be answered more than once, so its id is looked up among
                // those already granted before any goods are handed out.
                if (owner->IsGranted(orderId)) {
                    engine::Log::Warning(kTag, "order " + orderId + " was granted before; ignored");
                    callback(nullptr);
                    return;
                }
                engine::Log::Info(kTag, "bought " + name + ", order " + orderId);
                // The id is set aside around the callback, so that the UpdateResults it calls can
                // record the order together with its goods.
                owner->Deliver(orderId, [&] { callback(order->Payload); });
            }));
    };

    JPtr<JObject> info = OrderInfo();
    info->Set("count", 1);
    info->Set("desc", (*OtherInfo)["desc"]->OptString());
    info->Set("type", (*OtherInfo)["productType"]->OptInt(0));
    // An offline order needs nothing from the back end and goes straight to the device. An online
    // one must be created first, because the device is sent the order id the back end gives it.
    if (PayOrder->isOffine) {
        send(info);
        return;
    }
    owner_->Backend().CreateOrder(ID, 1, (*OtherInfo)["payType"]->OptString(),
                                  [alive, info, send, callback](JPtr<JObject> created) {
                                      if (alive.expired()) return;
                                      if (!created) {
                                          callback(nullptr);
                                          return;
                                      }
                                      // The prices of the created order replace the catalogue's
                                      // that OrderInfo filled in; the order id and "ext" are new
                                      // fields. The same object then goes to the device.
                                      info->Set("usPrice", (*created)["usPrice"]->OptFloat(0));
                                      info->Set("cnPrice", (*created)["cnPrice"]->OptFloat(0));
                                      info->Set("orderId", (*created)["orderId"]->OptString());
                                      info->Set("ext",
                                                (*created)["ext"]->OptObject(JObject::New()));
                                      send(info);
                                  });
}

void IAPProduct::Restore(GoodsCallback callback) {
    NativeModule* native = owner_ ? owner_->Native() : nullptr;
    if (!PayOrder || !native) {
        callback(nullptr);
        return;
    }
    // A consumable is used up when it is granted, so there is nothing to restore, and granting it
    // again would give the goods for free.
    if (Type == IAPProductType::Consumable) {
        engine::Log::Error(kTag, "This Product is Consumable, can not restore!");
        callback(nullptr);
        return;
    }
    std::weak_ptr<bool> alive = owner_->alive_;
    // Taken now, since the answer may come after this product has been replaced. A successful
    // restore hands over these goods, not anything listed in the answer.
    JPtr<JArray> goods = Goods;
    const std::string name = Name;
    native->Restore(
        OrderInfo(),
        NativeCallback::Keyed(owner_, 0, [alive, goods, name, callback](JPtr<JObject> answer) {
            if (alive.expired()) return;
            // A JSON true, or a list with something in it; nothing read leniently.
            JPtr<JToken> available = (*answer)["IsAvailable"];
            JPtr<JToken> purchases = (*answer)["Purchases"];
            const bool owned = (available->IsBool() && available->AsBool()) ||
                               (purchases->IsArray() && purchases->Count() > 0);
            engine::Log::Info(kTag, (owned ? "restored " : "nothing to restore: ") + name);
            callback(owned ? goods : nullptr);
        }));
}

void IAPProduct::CheckSubscription(std::function<void(bool)> callback) {
    NativeModule* native = owner_ ? owner_->Native() : nullptr;
    if (!PayOrder || !native) {
        callback(false);
        return;
    }
    if (Type != IAPProductType::Subscription) {
        engine::Log::Error(kTag, "This Product is Subscription, can not check!");
        callback(false);
        return;
    }
    std::weak_ptr<bool> alive = owner_->alive_;
    native->CheckSubscription(
        OrderInfo(),
        NativeCallback::Keyed(
            owner_, 0,
            [self = weak_from_this(), name = Name, alive, callback](JPtr<JObject> answer) {
                if (alive.expired()) return;
                // An answer that does not say true or false leaves the subscription as it was.
                JPtr<JToken> active = (*answer)["IsAvailable"];
                if (!active->IsBool()) {
                    engine::Log::Warning(kTag, "subscription answer without \"IsAvailable\" for " +
                                                   name + ": " + answer->ToString());
                    callback(false);
                    return;
                }
                // The callback does not keep the product alive. If a rebuilt catalogue has dropped
                // it and nobody else holds it, there is nowhere to store the state, and that
                // counts as no answer.
                std::shared_ptr<IAPProduct> product = self.lock();
                if (!product) {
                    callback(false);
                    return;
                }
                product->IsAvailable = active->AsBool();
                // True means that the device gave a clear answer, not that the subscription is
                // active; the caller reads that from IsAvailable.
                callback(true);
            }));
}

// ---------------------------------------------------------------- module

IAPModule::IAPModule() : IAPModule(std::make_unique<NoBackend>()) {}
// The back end must not be null: UpdateProducts and QueryResults call it without a check.
IAPModule::IAPModule(std::unique_ptr<IAPBackend> backend) : backend_(std::move(backend)) {}
IAPModule::~IAPModule() = default;

void IAPModule::OnAdded(Client& host) {
    host_ = engine::Ref<Client>(&host);
}

NativeModule* IAPModule::Native() const {
    // Looked up on each call and null before OnAdded or when the host has no such module, so
    // callers test it every time.
    return host_ ? host_->GetModule<NativeModule>() : nullptr;
}

void IAPModule::Init(const JsonLiteDB&, const JPtr<JObject>&, std::function<void()> cb) {
    if (NativeModule* native = Native()) {
        // The handlers are registered before cb reports the module as initialised. Destroy removes
        // them by the same event, object and method, so a change to these pairs must be made in
        // both places.
        native->RegisterEvent(kUpdateEvent, NativeCallback::Of(this, &IAPModule::OnPriceUpdate));
        native->RegisterEvent(kResultEvent, NativeCallback::Of(this, &IAPModule::OnResultEvent));
    }
    cb();
}

void IAPModule::Ready() {
    std::weak_ptr<bool> alive = alive_;
    // Asks first for payments the back end still has to hand out, such as those that ended while
    // the game was not running.
    QueryResults([this, alive](JPtr<JArray> goods) {
        if (!alive.expired()) UpdateResults(goods, false);
    });
    UpdateProducts([this, alive] {
        if (alive.expired()) return;
        NativeModule* native = Native();
        if (!native) return;
        // Maps each store id to its product's type, for example one entry for a subscription and
        // one for a consumable. Products without a store id have no price to ask for and are left
        // out.
        JPtr<JObject> types = JObject::New();
        for (const auto& [id, product] : Products)
            if (!product->StoreID.empty())
                types->Set(product->StoreID, static_cast<std::int32_t>(product->Type));
        native->UpdatePrice(types);
    });
}

void IAPModule::Destroy() {
    if (NativeModule* native = Native()) {
        native->RemoveEvent(kUpdateEvent, NativeCallback::Of(this, &IAPModule::OnPriceUpdate));
        native->RemoveEvent(kResultEvent, NativeCallback::Of(this, &IAPModule::OnResultEvent));
    }
    alive_ = std::make_shared<bool>(true);  // what was waiting is dropped
}

void IAPModule::BuildProducts(const std::vector<std::shared_ptr<PellarPayOrder>>& orders) {
    // Replaces the whole catalogue, also with an empty one. Products still held elsewhere live on
    // but are no longer the ones listed here. When two entries share an id, the later one wins.
    Products.clear();
    for (const auto& order : orders)
        Products[order->ID] = std::make_shared<IAPProduct>(this, order);
}

void IAPModule::UpdateProducts(std::function<void()> cb) {
    std::string text;
    if (engine::Engine* engine = engine::Engine::Current()) {
        engine::Resources& resources = engine->GetResources();
        if (resources.Exists(kOfflineCatalogue))
            text = resources.LoadText(kOfflineCatalogue).value_or("");
    }
    // Shared by both sources. A null list still builds, which empties the catalogue, and cb is
    // called either way so that a caller's next step is not lost.
    auto build = [this, cb](const JPtr<JArray>& entries, bool offline) {
        std::vector<std::shared_ptr<PellarPayOrder>> orders;
        if (entries)
            for (const JPtr<JToken>& entry : *entries) {
                if (auto order = PellarPayOrder::FromJson(entry, offline)) {
                    orders.push_back(std::move(order));
                } else {
                    engine::Log::Warning(kTag,
                                         "catalogue entry without an id: " + entry->ToString());
                }
            }
        BuildProducts(orders);
        if (cb) cb();
    };
    // An offline catalogue with text in it decides the matter: even if it does not parse, the back
    // end is not asked, and the catalogue ends up empty.
    if (!text.empty()) {
        JPtr<JArray> entries = JArray::OptParse(text);
        if (!entries) engine::Log::Error(kTag, "\"OfflineIAP\" is not a JSON array");
        build(entries, true);
        return;
    }
    std::weak_ptr<bool> alive = alive_;
    // The back end may answer much later, after Destroy, so the token is tested before build
    // touches the module.
    backend_->GetList([alive, build](JPtr<JArray> entries) {
        if (!alive.expired()) build(entries, false);
    });
}

std::vector<IAPProductPtr> IAPModule::GetProductList() const {
    std::vector<IAPProductPtr> list;
    for (const auto& [id, product] : Products) list.push_back(product);
    // The stable sort keeps products of equal OrderIndex in the order in which Products lists
    // them, so the shop does not reshuffle them between calls.
    std::stable_sort(list.begin(), list.end(), [](const IAPProductPtr& a, const IAPProductPtr& b) {
        return a->OrderIndex < b->OrderIndex;
    });
    return list;
}

IAPProductPtr IAPModule::FindProduct(ProductType ptype, ItemTypeIAP item) const {
    // Goes through the sorted list, so when several products offer the item, the one with the
    // lowest OrderIndex is returned.
    for (const IAPProductPtr& product : GetProductList()) {
        if (product->PType() != ptype || !product->Goods) continue;
        for (const JPtr<JToken>& pair : *product->Goods)
            if (ItemOf(pair) == static_cast<std::int32_t>(item)) return product;
    }
    return nullptr;
}

void IAPModule::QueryResults(std::function<void(JPtr<JArray>)> callback) {
    std::weak_ptr<bool> alive = alive_;
    backend_->GetPayResult([alive, callback](JPtr<JArray> results) {
        if (alive.expired()) return;
        // Null is passed on as a failure and is not the same as an empty list, which means that
        // the back end answered and nothing is waiting.
        if (!results) {
            callback(nullptr);
            return;
        }
        JPtr<JArray> goods = JArray::New();
        for (const JPtr<JToken>& result : *results) {
            JPtr<JArray> payload = (*result)["payload"]->OptArray(nullptr);
            const std::int64_t count = (*result)["count"]->OptLong(0);
            // A result without goods or with no positive count is skipped on its own, and the rest
            // of the list is still used.
            if (!payload || count <= 0) {
                engine::Log::Warning(kTag, "payment result skipped: " + result->ToString());
                continue;
            }
            if (count > kMaxResultCount)
                engine::Log::Warning(kTag, "payment result of " + std::to_string(count) +
                                               " repeats cut to " +
                                               std::to_string(kMaxResultCount));
            // The payload is repeated once per item bought: a count of 3 on a payload of two pairs
            // adds six pairs. The cap bounds the list whatever count was sent. Each pair is
            // copied, so the repeats share no tokens.
            for (std::int64_t n = 0; n < std::min<std::int64_t>(count, kMaxResultCount); ++n)
                for (const JPtr<JToken>& pair : *payload) goods->Add(pair->Copy());
        }
        callback(goods);
    });
}

void IAPModule::Deliver(const std::string& orderId, const std::function<void()>& deliver) {
    // The id stands for the length of this one synchronous call. The callback must therefore grant
    // within it; goods granted later would not be tied to the order. Clearing it afterwards keeps
    // the id from sticking to the next grant.
    deliveringOrder_ = orderId;
    deliver();
    deliveringOrder_.clear();
}

void IAPModule::UpdateResults(const JPtr<JArray>& result, bool) {
    // Leaves before anything is recorded, so an order with no goods is not remembered as granted.
    if (!result || result->Count() == 0) return;
    GameModule* game = host_ ? host_->GetModule<GameModule>() : nullptr;
    if (!game) {
        engine::Log::Error(kTag, "no economy to grant to");
        return;
    }
    PlayerModule* player = host_->GetModule<PlayerModule>();
    for (const JPtr<JToken>& pair : *result) {
        std::optional<std::int32_t> item = ItemOf(pair);
        // A bad entry costs only itself; the pairs around it are still granted.
        if (!item) {
            engine::Log::Warning(kTag, "goods entry skipped: " + pair->ToString());
            continue;
        }
        GrantPair(*game, player, *item, CountOf(pair));
    }
    // The order is remembered with its goods, so the two reach the disk together.
    if (!deliveringOrder_.empty()) {
        RememberOrder(deliveringOrder_);
        // Cleared at once, so a second grant within the same delivery cannot record the order
        // again.
        deliveringOrder_.clear();
    }
    // SaveData waits until the host is initialised, while the flush is done in either case. Both
    // come after the grants and the order id, so they carry the finished state.
    if (host_->Inited()) host_->SaveData();
    if (!host_->Flush()) engine::Log::Error(kTag, "the purchase could not be written to disk");
}

void IAPModule::GrantPair(GameModule& game, PlayerModule* player, std::int32_t item,
                          std::int64_t count) {
    // Used by the goods that are amounts. A count of zero or less is logged and not granted, so it
    // cannot take coins or items away. The other goods are switches or use the piggy bank and
    // ignore their count.
    auto counted = [&](const char* what) {
        if (count > 0) return true;
        engine::Log::Warning(kTag, std::string("goods of ") + what + " with count " +
                                       std::to_string(count) + " skipped");
        return false;
    };
    auto bank = [&](int times, const char* stat) {
        // The pot is widened to 64 bits before it is multiplied, and a negative one counts as
        // empty. A pot of 200 with times 3 pays 600, and the pot is then set to zero so that it
        // cannot be paid again.
        const std::int64_t pot = std::max(0, game.AddBankMoneyNum());
        game.AddPlayerGold(ClampToInt(pot * times));
        game.SetAddBankMoneyNum(0);
        Stat(stat);
    };
    auto vip = [&](const char* stat) {
        // Granted even when there is no player module: the adverts still go and the purchase is
        // still counted.
        if (player) player->SetIsVip(true);
        game.RemoveAds();
        Stat(stat);
    };
    switch (static_cast<ItemTypeIAP>(item)) {
        case ItemTypeIAP::Coin:
            if (!counted("coins")) return;
            game.AddPlayerGold(ClampToInt(count));
            if (count == 1000) Stat("Gold1000BuyFinish");
            return;
        case ItemTypeIAP::RevokeItem:
            if (counted("undo")) game.AddPropNum(PropItemType::Prop_Revoke, ClampToInt(count));
            return;
        case ItemTypeIAP::MagicItem:
            if (counted("auto-finish"))
                game.AddPropNum(PropItemType::Prop_Magic, ClampToInt(count));
            return;
        case ItemTypeIAP::ShufflingItem:
            if (counted("shuffle")) game.AddPropNum(PropItemType::Prop_Trans, ClampToInt(count));
            return;
        case ItemTypeIAP::Bottle:
            if (counted("bottles")) game.AddPropNum(PropItemType::Prop_Bottle, ClampToInt(count));
            return;
        case ItemTypeIAP::VIP_Week:
            vip("VIPWeekBuyFinish");
            return;
        case ItemTypeIAP::VIP_Month:
            vip("VIPMonthBuyFinish");
            return;
        case ItemTypeIAP::Bank_GetCoin_1:
            bank(1, "PiggyBank1BuyFinish");
            return;
        case ItemTypeIAP::Bank_GetCoin_3:
            bank(3, "PiggyBank3BuyFinish");
            return;
        case ItemTypeIAP::Bank_GetCoin_5:
            bank(5, "PiggyBank5BuyFinish");
            return;
        case ItemTypeIAP::RemoveADS:
            // Unlike the VIP goods, this also sets IsNoADS and leaves the VIP state as it is.
            game.IsNoADS = true;
            game.RemoveAds();
            Stat("RemoveAdBuyFinish");
            return;
        case ItemTypeIAP::FirstPackage:
            game.SetIsBuyNewPlayReward(true);
            Stat("GiftPackBuyFinish");
            return;
        case ItemTypeIAP::FirstLimitTimePackage:
            game.SetIsTimeLimitRewardShow(true);
            return;
    }
    // Each case above returns, so a number that matches none of them arrives here and is skipped
    // with a warning.
    engine::Log::Warning(kTag, "unknown goods " + std::to_string(item) + " skipped");
}

void IAPModule::Stat(const std::string& name) {
    if (StatEvent) {
        StatEvent(name);
    } else {
        engine::Log::Info(kTag, "stat " + name);
    }
}

// ---------------------------------------------------------------- granted orders

std::vector<std::string> IAPModule::GrantedOrders() const {
    std::vector<std::string> ids;
    // Text that is not a JSON array reads as no orders, and entries that are not strings are
    // passed over.
    JPtr<JArray> kept = JArray::OptParse(yondo::PlayerPrefsAES::GetString(kOrdersKey, "[]"));
    if (!kept) return ids;
    for (const JPtr<JToken>& id : *kept)
        if (id->IsString()) ids.push_back(id->AsString());
    return ids;
}

bool IAPModule::IsGranted(const std::string& orderId) const {
    const std::vector<std::string> ids = GrantedOrders();
    return std::find(ids.begin(), ids.end(), orderId) != ids.end();
}

void IAPModule::RememberOrder(const std::string& orderId) {
    std::vector<std::string> ids = GrantedOrders();
    ids.push_back(orderId);
    // Drops the oldest ids from the front, where they stand because new ones are added at the end.
    // With a limit of 3, a fourth id pushes out the first, and IsGranted then no longer knows it.
    if (ids.size() > static_cast<std::size_t>(kOrdersKept))
        ids.erase(ids.begin(), ids.end() - kOrdersKept);
    JPtr<JArray> kept = JArray::New();
    for (const std::string& id : ids) kept->Add(id);
    yondo::PlayerPrefsAES::SetString(kOrdersKey, kept->ToString());
}

// ---------------------------------------------------------------- screens' flows

void IAPModule::Buy(IAPProduct& product, std::function<void(bool)> done) {
    yondo::ui::WaitingDialog::Show();
    std::weak_ptr<bool> alive = alive_;
    product.Consumable(
        [this, alive, done](JPtr<JArray> goods) {
            CloseWaiting();
            // The token is tested first, as nothing may use the module after it has gone. An empty
            // list counts as a failure here, since no goods came with it.
            const bool granted = !alive.expired() && goods && goods->Count() > 0;
            if (granted) UpdateResults(goods, false);  // on disk when it returns
            Tip(granted ? kBoughtTip : kFailedTip);
            if (done) done(granted);
        },
        false);
}

void IAPModule::RestorePurchase(IAPProduct& product, std::function<void(bool)> done) {
    yondo::ui::WaitingDialog::Show();
    std::weak_ptr<bool> alive = alive_;
    product.Restore([this, alive, done](JPtr<JArray> goods) {
        CloseWaiting();
        // Differs from Buy: a list without entries still counts as restored, because null alone
        // says that the store knows of no purchase.
        const bool restored = !alive.expired() && goods;
        if (restored) UpdateResults(goods, true);
        Tip(restored ? kRestoredTip : kNotRestoredTip);
        if (done) done(restored);
    });
}

// ---------------------------------------------------------------- device events

void IAPModule::OnPriceUpdate(JPtr<JObject> prices) {
    if (!host_) return;
    JPtr<JObject> merged = JObject::New();
    // The known prices go in first, so an event that names only some products does not lose the
    // others.
    if (JPtr<JObject> current = (*host_->Config)["IAPPrice"]->OptObject(nullptr))
        merged->Merge(current);
    merged->Merge(prices);
    JPtr<JObject> layer = JObject::New();
    layer->Set("IAPPrice", merged);
    host_->Config->UpdateNativeConfig(layer);
    std::weak_ptr<bool> alive = alive_;
    // The VIP check waits for the rebuilt catalogue, so the answers are stored in the products now
    // listed.
    UpdateProducts([this, alive] {
        if (!alive.expired()) CheckVip();
    });
}

void IAPModule::OnResultEvent(JPtr<JObject>) {
    std::weak_ptr<bool> alive = alive_;
    // The event's own content is not used: it is a signal to ask the back end, whose list decides
    // what is granted.
    QueryResults([this, alive](JPtr<JArray> goods) {
        if (!alive.expired()) UpdateResults(goods, false);
    });
}

void IAPModule::CheckVip() {
    std::vector<IAPProductPtr> vips;
    for (const IAPProductPtr& product : GetProductList())
        if (product->PType() == ProductType::Vip) vips.push_back(product);
    // With no VIP product on sale there is nobody to ask, and the VIP state is left alone.
    if (vips.empty()) return;
    // A new round replaces one still waiting; its late answers count for nothing.
    vipRound_ = VipRound{vipRound_.id + 1, static_cast<int>(vips.size()), 0, false, true};
    const std::uint64_t round = vipRound_.id;
    std::weak_ptr<bool> alive = alive_;
    if (host_) {
        // Stops the timer of the round just replaced and starts one for this round, so a device
        // that does not answer cannot keep the round open for ever.
        host_->StopRoutine(vipTimer_);
        vipTimer_ = host_->StartRoutine(AfterRealSeconds(kCheckSeconds, alive, [this, round] {
            // Forgets the timer before finishing, because FinishVipRound stops vipTimer_ and would
            // otherwise stop the very routine it is running in.
            vipTimer_ = {};  // this routine, about to end
            FinishVipRound(round);
        }));
    }
    // The number waited for was set in full beforehand, so a product that answers during its own
    // call cannot close the round before the others are asked.
    for (const IAPProductPtr& product : vips) {
        product->CheckSubscription([this, alive, round, product](bool answered) {
            // Drops an answer that belongs to an earlier round or comes after this one was closed
            // by its timer.
            if (alive.expired() || vipRound_.id != round || !vipRound_.open) return;
            if (answered) {
                ++vipRound_.answered;
                vipRound_.anyActive = vipRound_.anyActive || product->IsAvailable;
            }
            // A failed check counts down as well, or the round would always have to wait for the
            // timer. With two products, the second reply of either kind closes it.
            if (--vipRound_.waiting == 0) FinishVipRound(round);
        });
    }
}

void IAPModule::FinishVipRound(std::uint64_t round) {
    // Reached by the last answer or by the timer, whichever is first; closing the round here makes
    // the other one do nothing.
    if (vipRound_.id != round || !vipRound_.open) return;
    vipRound_.open = false;
    if (host_) host_->StopRoutine(vipTimer_);
    // Silence is not taken as a lapsed subscription, so being out of reach of the store does not
    // cost the player the VIP state.
    if (vipRound_.answered == 0) {
        engine::Log::Warning(kTag, "no subscription answer; the VIP state stays as it is");
        return;
    }
    GameModule* game = host_ ? host_->GetModule<GameModule>() : nullptr;
    PlayerModule* player = host_ ? host_->GetModule<PlayerModule>() : nullptr;
    // One active subscription among the answers is enough. If none is active, VIP ends and the
    // adverts return, even when some products did not answer in time.
    if (player) player->SetIsVip(vipRound_.anyActive);
    if (game) {
        if (vipRound_.anyActive) {
            game->RemoveAds();
        } else {
            game->RecoverAds();
        }
    }
    // Raised last, so that listeners read the VIP and advert state already settled.
    GameEvents::EventOnReFreshVipState.Trigger();
}

}  // namespace game
