/*
 * Holds the styles a player can unlock and select as three lists in table order, each with its own
 * selected position. Init fills the lists from the data tables with only the first style free,
 * then lays the saved lock flags and selections over them; ToJsonValue writes the same shape back.
 * Callers speak in ids counted from 1, which At and LockOf turn into rows and flags, giving null
 * outside the list. Coin shares the enum with the styles but has no list, so each switch gives it
 * a neutral answer.
 */
#include "economy/ShopModule.h"

#include <algorithm>
#include <string_view>

#include "client/Client.h"
#include "economy/GameModule.h"
#include "engine/core/Log.h"
#include "framework/json/Json.h"
#include "framework/tables/JsonLiteDB.h"

namespace game {

namespace {

constexpr const char* kLog = "shop";

// Fields every style row has.
struct Row {
    int ID = 0;
    std::string Name;
    int Price = 0;
    // Read for every table, but LoadTables passes it on for wallpapers only; the other two kinds
    // have no such field.
    bool IsVip = false;
};

bool ReadBool(const JPtr<yondo::JToken>& cell, bool def) {
    return cell ? cell->OptBool(def) : def;
}

// The rows of one table in order; none (logged) when the data lacks it.
std::vector<Row> ReadTable(const JsonLiteDB& db, std::string_view name) {
    std::vector<Row> rows;
    auto table = db[name];
    if (!table) {
        engine::Log::Error(kLog, "the data has no \"" + std::string(name) + "\" table; no styles");
        return rows;
    }
    auto reader = table->GetReader();
    while (reader.Read()) {
        Row row;
        const int position = reader.Index();
        // A missing ID takes the expected number, so it passes the check below without a warning.
        row.ID = reader["ID"] ? reader["ID"]->OptInt(position + 1) : position + 1;
        if (row.ID != position + 1) {
            // Styles are found by position everywhere, so the position wins.
            engine::Log::Warning(kLog, std::string(name) + " row " + std::to_string(position + 1) +
                                           " has ID " + std::to_string(row.ID) + "; it is style " +
                                           std::to_string(position + 1));
            // Overwritten only after the warning has printed the table's own number: a third row
            // with ID 7 is logged as 7 and then becomes style 3.
            row.ID = position + 1;
        }
        row.Name = reader["Name"] ? reader["Name"]->OptString() : std::string();
        row.Price = reader["Price"] ? reader["Price"]->OptInt(0) : 0;
        if (row.Price < 0) {
            engine::Log::Warning(kLog, std::string(name) + " row " + std::to_string(row.ID) +
                                           " has the price " + std::to_string(row.Price) +
                                           "; it costs 0");
            row.Price = 0;
        }
        row.IsVip = ReadBool(reader["IsVip"], false);
        rows.push_back(std::move(row));
    }
    return rows;
}

template <class Info>
void ReadLocks(std::vector<Info>& list, const JPtr<yondo::JToken>& stored) {
    JPtr<yondo::JArray> flags = stored->OptArray();
    if (!flags) return;
    // The shorter side sets the limit, since either may have grown. With 5 styles and 3 stored
    // flags, positions 0 to 2 take the save's values and 3 and 4 keep what LoadTables gave them.
    const int n = std::min(flags->Count(), static_cast<int>(list.size()));
    for (int p = 0; p < n; ++p) {
        list[static_cast<size_t>(p)].IsLock =
            (*flags)[p]->OptBool(list[static_cast<size_t>(p)].IsLock);
    }
    // The first style is free whatever a save says.
    if (!list.empty()) list.front().IsLock = false;
}

// The flags carry no ids, only their order. Inserting or reordering table rows would therefore
// hand a player's unlocks to different styles; new rows belong at the end.
template <class Info>
JPtr<yondo::JArray> WriteLocks(const std::vector<Info>& list) {
    JPtr<yondo::JArray> flags = yondo::JArray::New();
    for (const Info& info : list) flags->Add(info.IsLock);
    return flags;
}

// Position p of a list of n styles, or 0 when p is outside it.
int Position(int id, size_t n) {
    // Takes an id, not a position: in a list of 5, id 3 gives 2, while ids 0 and 6 both give 0,
    // the free first style.
    const int p = id - 1;
    return p >= 0 && static_cast<size_t>(p) < n ? p : 0;
}

// The row with this id, or null outside the list. The pointer leads into the vector itself, so it
// must not be kept across LoadTables, which clears and refills the lists.
template <class Info>
const Info* At(const std::vector<Info>& list, int id) {
    const int p = id - 1;
    return p >= 0 && static_cast<size_t>(p) < list.size() ? &list[static_cast<size_t>(p)] : nullptr;
}

template <class Info>
std::vector<int> Locked(const std::vector<Info>& list) {
    std::vector<int> ids;
    for (const Info& info : list)
        if (info.IsLock) ids.push_back(info.ID);
    return ids;
}

}  // namespace

// [SECTION] Module

void ShopModule::Init(const JsonLiteDB& db, const JPtr<JObject>& json, std::function<void()> cb) {
    // The tables must come first: Restore sets flags only on rows that exist and checks the
    // selections against the list sizes. On empty lists the whole save would be dropped.
    LoadTables(db);
    Restore(json);
    if (cb) cb();
}

void ShopModule::LoadTables(const JsonLiteDB& db) {
    // Cleared so that a second Init replaces the catalogues; appended rows would break the rule
    // that id n sits at position n - 1.
    listBallStyleInfos.clear();
    listBuretStyleInfos.clear();
    listWallPaperStyleInfos.clear();
    for (const Row& row : ReadTable(db, "BallStyle_ID"))
        listBallStyleInfos.push_back({row.ID, row.Name, row.Price, true});
    for (const Row& row : ReadTable(db, "BuretStyle_ID"))
        listBuretStyleInfos.push_back({row.ID, row.Name, row.Price, true});
    for (const Row& row : ReadTable(db, "WallPaperStyle_ID"))
        listWallPaperStyleInfos.push_back({row.ID, row.Name, row.Price, row.IsVip, true});
    // ReadLocks frees the first style too, but Restore returns before reaching it when there is no
    // save, so a new player depends on these lines.
    if (!listBallStyleInfos.empty()) listBallStyleInfos.front().IsLock = false;
    if (!listBuretStyleInfos.empty()) listBuretStyleInfos.front().IsLock = false;
    if (!listWallPaperStyleInfos.empty()) listWallPaperStyleInfos.front().IsLock = false;
}

void ShopModule::Restore(const JPtr<JObject>& json) {
    // Reset before the early return, so that a second Init with an empty document does not keep
    // the earlier selections.
    ballPos_ = buretPos_ = wallPaperPos_ = 0;
    // A fresh installation (an empty document) keeps the first style of each kind.
    if (!json || json->Count() == 0) return;
    JPtr<JObject> saved = (*json)["modShop"]->OptObject(JObject::New());
    ReadLocks(listBallStyleInfos, (*saved)["BallStyleInfo"]);
    ReadLocks(listBuretStyleInfos, (*saved)["BuretStyleInfo"]);
    // The odd spelling has to match the key in ToJsonValue. Changing it would leave the flags in
    // existing saves unread, and unlocked wallpapers would be locked again.
    ReadLocks(listWallPaperStyleInfos, (*saved)["WallPapaerStyleInfo"]);
    JPtr<yondo::JArray> current = (*saved)["CurrentStyleInfo"]->OptArray();
    // A missing or short array yields id 1, so each kind falls back by itself: with two stored
    // entries, only the wallpaper returns to the first style.
    auto selected = [&current](int k) {
        return current && k < current->Count() ? (*current)[k]->OptInt(1) : 1;
    };
    ballPos_ = Position(selected(0), listBallStyleInfos.size());
    buretPos_ = Position(selected(1), listBuretStyleInfos.size());
    wallPaperPos_ = Position(selected(2), listWallPaperStyleInfos.size());
}

void ShopModule::Ready() {
    // Style trials may be offered before any screen has looked at the shop.
    if (GameModule* game = Client::FindModule<GameModule>()) game->RefreshPaperlockList();
}

JPtr<JObject> ShopModule::ToJsonValue() const {
    JPtr<JObject> obj = JObject::New();
    obj->Set("BallStyleInfo", WriteLocks(listBallStyleInfos));
    obj->Set("BuretStyleInfo", WriteLocks(listBuretStyleInfos));
    obj->Set("WallPapaerStyleInfo", WriteLocks(listWallPaperStyleInfos));
    // Stored as ids, not positions, in the order Restore reads them by index: ball, tube,
    // wallpaper. Position 2 is written as 3, and Position turns it back into 2.
    JPtr<yondo::JArray> current = yondo::JArray::New();
    current->Add(CurrentId(UnlockType::Ball));
    current->Add(CurrentId(UnlockType::Burst));
    current->Add(CurrentId(UnlockType::WallPaper));
    obj->Set("CurrentStyleInfo", current);
    return obj;
}

// [SECTION] Queries

const BallStyleInfo* ShopModule::currentBallStyleInfo() const {
    // At expects an id, hence the + 1.
    return At(listBallStyleInfos, ballPos_ + 1);
}
const BuretStyleInfo* ShopModule::currentBuretStyleInfo() const {
    return At(listBuretStyleInfos, buretPos_ + 1);
}
const WallPaperStyleInfo* ShopModule::currentWallPaperStyleInfo() const {
    return At(listWallPaperStyleInfos, wallPaperPos_ + 1);
}

int ShopModule::CurrentId(UnlockType type) const {
    switch (type) {
        case UnlockType::Ball:
            return currentBallStyleInfo() ? currentBallStyleInfo()->ID : 1;
        case UnlockType::Burst:
            return currentBuretStyleInfo() ? currentBuretStyleInfo()->ID : 1;
        case UnlockType::WallPaper:
            return currentWallPaperStyleInfo() ? currentWallPaperStyleInfo()->ID : 1;
        case UnlockType::Coin:
            break;
    }
    return 0;
}

bool ShopModule::Has(UnlockType type, int id) const {
    return LockOf(type, id) != nullptr;
}

bool ShopModule::IsLocked(UnlockType type, int id) const {
    const bool* lock = LockOf(type, id);
    // An unknown style counts as locked, so Select refuses bad ids and Coin with this one test.
    return !lock || *lock;
}

int ShopModule::Price(UnlockType type, int id) const {
    switch (type) {
        case UnlockType::Ball:
            if (auto info = At(listBallStyleInfos, id)) return info->Price;
            break;
        case UnlockType::Burst:
            if (auto info = At(listBuretStyleInfos, id)) return info->Price;
            break;
        case UnlockType::WallPaper:
            if (auto info = At(listWallPaperStyleInfos, id)) return info->Price;
            break;
        case UnlockType::Coin:
            break;
    }
    return 0;
}

bool ShopModule::IsVipWallPaper(int id) const {
    const WallPaperStyleInfo* info = At(listWallPaperStyleInfos, id);
    return info && info->IsVip;
}

int ShopModule::Count(UnlockType type) const {
    switch (type) {
        case UnlockType::Ball:
            return static_cast<int>(listBallStyleInfos.size());
        case UnlockType::Burst:
            return static_cast<int>(listBuretStyleInfos.size());
        case UnlockType::WallPaper:
            return static_cast<int>(listWallPaperStyleInfos.size());
        case UnlockType::Coin:
            break;
    }
    return 0;
}

std::vector<int> ShopModule::LockedIds(UnlockType type) const {
    switch (type) {
        case UnlockType::Ball:
            return Locked(listBallStyleInfos);
        case UnlockType::Burst:
            return Locked(listBuretStyleInfos);
        case UnlockType::WallPaper:
            return Locked(listWallPaperStyleInfos);
        case UnlockType::Coin:
            break;
    }
    return {};
}

// Gives positions from 0, unlike LockedIds, which gives ids. If the second of four wallpapers is
// VIP and supportIAP is false, the result is 0, 2, 3; add 1 before passing one to Select or Price.
std::vector<int> ShopModule::WallPaperPositions(bool supportIAP) const {
    std::vector<int> positions;
    for (size_t p = 0; p < listWallPaperStyleInfos.size(); ++p) {
        if (supportIAP || !listWallPaperStyleInfos[p].IsVip)
            positions.push_back(static_cast<int>(p));
    }
    return positions;
}

// [SECTION] Changes

bool ShopModule::Select(UnlockType type, int id) {
    // Also keeps the next line from dereferencing null: PosOf returns null only for Coin, and Coin
    // is always locked.
    if (IsLocked(type, id)) return false;
    *PosOf(type) = id - 1;
    return true;
}

// Checks no price and takes no coins; payment is up to the caller. A style that is already
// unlocked is simply selected.
UnLokcItem ShopModule::UnLock(UnlockType type, int id) {
    bool* lock = LockOf(type, id);
    if (!lock) {
        engine::Log::Warning(kLog, "no style " + std::to_string(id) + " of kind " +
                                       std::to_string(static_cast<int>(type)) + " to unlock");
        return {UnlockType::Coin, 0};
    }
    *lock = false;
    *PosOf(type) = id - 1;
    return {type, id};
}

void ShopModule::MarkUnlocked(UnlockType type, int id) {
    if (bool* lock = LockOf(type, id)) *lock = false;
}

bool* ShopModule::LockOf(UnlockType type, int id) {
    // Reuses the const lookup so the switch exists once. Casting const away is allowed because
    // this overload runs only on a non-const object, whose lists are themselves not const.
    return const_cast<bool*>(static_cast<const ShopModule*>(this)->LockOf(type, id));
}

const bool* ShopModule::LockOf(UnlockType type, int id) const {
    switch (type) {
        case UnlockType::Ball:
            if (auto info = At(listBallStyleInfos, id)) return &info->IsLock;
            break;
        case UnlockType::Burst:
            if (auto info = At(listBuretStyleInfos, id)) return &info->IsLock;
            break;
        case UnlockType::WallPaper:
            if (auto info = At(listWallPaperStyleInfos, id)) return &info->IsLock;
            break;
        case UnlockType::Coin:
            break;
    }
    return nullptr;
}

// Has no id to check, so callers must have confirmed the style through LockOf or IsLocked before
// storing a position here.
int* ShopModule::PosOf(UnlockType type) {
    switch (type) {
        case UnlockType::Ball:
            return &ballPos_;
        case UnlockType::Burst:
            return &buretPos_;
        case UnlockType::WallPaper:
            return &wallPaperPos_;
        case UnlockType::Coin:
            break;
    }
    return nullptr;
}

}  // namespace game
