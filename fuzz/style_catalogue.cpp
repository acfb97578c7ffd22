// The style shop from outside text: the three style tables of a data document and
// the player's "modShop" member of the save. Start-up never crashes and leaves a
// shop whose first style of each kind is free, whose selections are styles of
// their lists, and whose saved member reads back as itself.
//
// Input: the data document, a NUL, then the save document. A data document that
// the table store refuses is the loader's business (start-up reports it) and is
// skipped; a save that does not parse counts as a new game.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "economy/ShopModule.h"
#include "framework/json/Json.h"
#include "framework/tables/JsonLiteDB.h"

using namespace game;
using fuzzsupport::Check;
using yondo::JObject;
using yondo::JPtr;

namespace {

template <class Info>
void CheckList(const ShopModule& shop, const std::vector<Info>& list, UnlockType kind) {
    if (!list.empty()) Check(!list.front().IsLock);
    for (size_t p = 0; p < list.size(); ++p) {
        Check(list[p].ID == static_cast<int>(p) + 1);
        Check(list[p].Price >= 0);
    }
    const int id = shop.CurrentId(kind);
    Check(list.empty() ? id == 1 : id >= 1 && id <= static_cast<int>(list.size()));
}

void CheckShop(const ShopModule& shop) {
    CheckList(shop, shop.listBallStyleInfos, UnlockType::Ball);
    CheckList(shop, shop.listBuretStyleInfos, UnlockType::Burst);
    CheckList(shop, shop.listWallPaperStyleInfos, UnlockType::WallPaper);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const bool quiet = (fuzzsupport::QuietLog(), true);
    (void)quiet;
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t nul = input.find('\0');
    const std::string_view tables = input.substr(0, nul);
    const std::string_view save =
        nul == std::string_view::npos ? std::string_view() : input.substr(nul + 1);

    yondo::JsonLiteDB db;
    try {
        db.Load(tables);
    } catch (const std::exception&) {
        return 0;
    }
    JPtr<JObject> document;
    try {
        document = JObject::Parse(save);
    } catch (const std::exception&) {
        document = JObject::New();
    }

    auto shop = std::make_unique<ShopModule>();
    int called = 0;
    shop->Init(db, document, [&called] { ++called; });
    Check(called == 1);
    CheckShop(*shop);

    // What it saves, read back, is the same shop.
    JPtr<JObject> saved = JObject::New();
    saved->Set("modShop", shop->ToJsonValue());
    auto again = std::make_unique<ShopModule>();
    again->Init(db, saved, [] {});
    CheckShop(*again);
    Check(again->ToJsonValue()->ToString() == shop->ToJsonValue()->ToString());
    return 0;
}
