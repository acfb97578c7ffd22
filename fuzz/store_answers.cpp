// What the store sends the purchase module: answers to "order", "restore" and
// "checkSubscription", the prices of "IAP.Update", payment results' goods and
// catalogue entries, any text in any order. Nothing may crash or leak; a
// purchase of 500 coins adds 500 coins or nothing, and only for an answer that
// says it was paid; the advert removal is restored only for an answer that
// confirms ownership; the wallet never goes below what it held.
//
// Input: a list of messages, each one byte of kind (0 order answer, 1 restore
// answer, 2 subscription answer, 3 price event, 4 goods, 5 catalogue entries)
// and the rest of the message up to a 0 byte as the text.

#include <algorithm>
#include <climits>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <unistd.h>

#include "FuzzSupport.h"
#include "client/Client.h"
#include "economy/GameModule.h"
#include "economy/PlayerModule.h"
#include "engine/driver/Driver.h"
#include "engine/scene/Scene.h"
#include "framework/json/Json.h"
#include "platform/IAPModule.h"
#include "platform/NativeModule.h"
#include "platform/NativePeer.h"

using namespace game;
using fuzzsupport::Check;
namespace fs = std::filesystem;

namespace {

// A device that names every function "m<id>" and keeps the listener; the
// target answers through it.
class Peer : public NativePeer {
public:
    NativeValue CallStatic(std::string_view, std::string_view method,
                           const NativeArgs& args) override {
        if (method == "getV") return std::string("fuzz.Bridge");
        if (method == "getFunc") return "m" + std::to_string(std::get<std::int32_t>(args.at(0)));
        return NativeObject{7};
    }
    NativeValue Call(NativeObject, std::string_view method, const NativeArgs& args) override {
        for (const NativeValue& arg : args)
            if (const auto* id = std::get_if<std::int32_t>(&arg)) lastId[std::string(method)] = *id;
        return {};
    }
    NativeObject NewProxy(std::string_view, std::shared_ptr<NativeInbound> inbound) override {
        listener = std::move(inbound);
        return NativeObject{9};
    }
    std::shared_ptr<NativeInbound> listener;
    std::map<std::string, std::int32_t> lastId;
};

// A small resource folder (no level table) and the data folder, in memory where
// the system has it: every grant waits for the disk.
struct Folders {
    Folders() {
        const fs::path base =
            fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
        root = base / ("tubesort-fuzz-store-" + std::to_string(::getpid()));
        fs::create_directories(root / "res");
        fs::create_directories(root / "data");
        std::ofstream(root / "res/Data.json") << "{}";
        for (const char* file : {"ClientConfig.txt", "AESKey.txt", "OfflineIAP.json"})
            fs::copy_file(fs::path(TUBESORT_ASSET_DIR) / file, root / "res" / file,
                          fs::copy_options::overwrite_existing);
    }
    ~Folders() {
        std::error_code ignored;
        fs::remove_all(root, ignored);
    }
    engine::DriverOptions Options() const {
        engine::DriverOptions options;
        options.assetDir = root / "res";
        options.dataDir = root / "data";
        return options;
    }
    fs::path root;
};

struct Game {
    Folders folders;
    engine::Driver driver{folders.Options()};
    fuzzsupport::TestPreferences prefs;
    engine::Ref<Client> host;
    Peer* peer = nullptr;
    IAPModule* iap = nullptr;

    Game() {
        driver.GetEngine().RegisterScene("Menu", [this](engine::Scene& scene) {
            host = Client::Create(scene, [this](Client& h) {
                auto made = std::make_unique<Peer>();
                peer = made.get();
                h.AddModule<NativeModule>(std::move(made));
                iap = &h.AddModule<IAPModule>();
                h.AddModule<PlayerModule>();
                h.AddModule<GameModule>();
            });
            host->Init([](std::exception_ptr) {});
        });
        driver.LoadScene("Menu");
        driver.Step(3);
        // Preferences in memory: a grant writes several, and the disk is not the point.
        engine::PlayerPrefs::Bind(prefs.store.get());
        peer->listener->onCallback(1, "{}");  // "init"
        driver.Step(3);
        Check(Client::IsInited() && iap->Products.count(1) && iap->Products.count(30));
        iap->StatEvent = [](const std::string&) {};
    }
    GameModule& Wallet() { return *host->GetModule<GameModule>(); }
    void Answer(const char* function, const std::string& text) {
        peer->listener->onCallback(peer->lastId.at("m" + std::to_string(Id(function))), text);
        driver.Step(2);
    }
    static int Id(const char* function) {
        return std::string_view(function) == "order"     ? 13
               : std::string_view(function) == "restore" ? 14
                                                         : 40;
    }
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Game& game = []() -> Game& {
        fuzzsupport::QuietLog();
        static Game made;
        return made;
    }();
    GameModule& wallet = game.Wallet();
    wallet.SetPlayerGold(300);
    wallet.IsNoADS = false;

    size_t at = 0;
    while (at < size) {
        const uint8_t kind = data[at++] % 6;
        size_t end = at;
        while (end < size && data[end] != 0) ++end;
        const std::string text(reinterpret_cast<const char*>(data + at), end - at);
        at = end + 1;
        yondo::JPtr<yondo::JObject> read = yondo::JObject::OptParse(text, yondo::JObject::New());

        switch (kind) {
            case 0: {  // 500 coins
                const int before = wallet.PlayerGold();
                bool called = false, granted = false;
                game.iap->Products.at(1)->Consumable(
                    [&](yondo::JPtr<yondo::JArray> goods) {
                        called = true;
                        granted = goods && goods->Count() > 0;
                        if (granted) game.iap->UpdateResults(goods, false);
                    },
                    false);
                game.Answer("order", text);
                Check(called);
                Check(wallet.PlayerGold() ==
                      std::min<std::int64_t>(INT_MAX, std::int64_t{before} + (granted ? 500 : 0)));
                if (granted)
                    Check((*read)["Status"]->IsBool() && (*read)["Status"]->AsBool() &&
                          !(*read)["orderId"]->OptString().empty());
                break;
            }
            case 1: {  // the advert removal
                wallet.IsNoADS = false;
                game.iap->RestorePurchase(*game.iap->Products.at(30));
                game.Answer("restore", text);
                yondo::JPtr<yondo::JToken> available = (*read)["IsAvailable"];
                yondo::JPtr<yondo::JToken> purchases = (*read)["Purchases"];
                const bool owned = (available->IsBool() && available->AsBool()) ||
                                   (purchases->IsArray() && purchases->Count() > 0);
                Check(wallet.IsNoADS == owned);
                break;
            }
            case 2: {
                bool answered = false;
                game.iap->Products.at(21)->CheckSubscription([&](bool) { answered = true; });
                game.Answer("checkSubscription", text);
                Check(answered);
                break;
            }
            case 3: {
                // The values as sent, on the catalogue's store ids: prices are merged
                // into the configuration for good, so new keys every run would only grow.
                std::vector<std::string> ids;
                for (const auto& [id, product] : game.iap->Products)
                    ids.push_back(product->StoreID);
                yondo::JPtr<yondo::JObject> prices = yondo::JObject::New();
                int n = 0;
                for (const auto& member : read->Members())
                    prices->Set(ids[n++ % ids.size()], member.value->Copy());
                game.peer->listener->onEvent("IAP.Update", prices->ToString());
                game.driver.Step(1);
                for (const auto& [id, product] : game.iap->Products) (void)product->LocalPrice();
                break;
            }
            case 4: {
                const int before = wallet.PlayerGold();
                wallet.SetAddBankMoneyNum(0);
                game.iap->UpdateResults(yondo::JArray::OptParse(text), false);
                Check(wallet.PlayerGold() >= before);
                break;
            }
            case 5:
                if (yondo::JPtr<yondo::JArray> entries = yondo::JArray::OptParse(text))
                    for (const yondo::JPtr<yondo::JToken>& entry : *entries)
                        if (auto order = PellarPayOrder::FromJson(entry, true)) {
                            IAPProduct product(game.iap, order);
                            (void)product.LocalPrice();
                            (void)product.PType();
                        }
                break;
        }
    }
    game.driver.Step(1);
    return 0;
}
