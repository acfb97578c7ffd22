#include "puzzle/LevelModule.h"

#include <algorithm>
#include <charconv>
#include <limits>
#include <unordered_map>

#include "client/Client.h"
#include "engine/core/Log.h"
#include "framework/json/Json.h"
#include "framework/security/PlayerPrefsAES.h"
#include "framework/tables/JsonLiteDB.h"

namespace game {

namespace {

constexpr const char* kNowLevelKey = "GameModule.NowLevel";
constexpr const char* kUnlockedLevelKey = "GameModule.UnlockedLevel";

// The row's cell, or an absent value named after the column when the table has no
// such column or the row stops short of it: optional cells then take their
// default, and a required one fails the load naming the column, as a cell of the
// wrong kind does.
JPtr<yondo::JToken> Cell(const yondo::JsonLiteDB::TableReader& row, std::string_view colume) {
    JPtr<yondo::JToken> cell = row[colume];
    if (cell) return cell;
    return yondo::JNone::New(colume);
}

LevelData ReadRow(const yondo::JsonLiteDB::TableReader& row) {
    LevelData data;
    data.ID = Cell(row, "ID")->AsInt();
    data.Level = Cell(row, "Level")->OptInt(data.ID);
    data.BottleCount = Cell(row, "BottleCount")->AsInt();
    data.Row = Cell(row, "Row")->OptInt(0);
    data.Column = Cell(row, "Column")->OptInt(0);
    data.InfoList = ParseInfoList(Cell(row, "LevelInfo")->AsString());
    data.EmptyBottleCount = data.BottleCount - static_cast<int>(data.InfoList.size());
    return data;
}

int ReadLevelNumber(const std::string& name) {
    int value = 0;
    auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), value);
    if (ec != std::errc() || end != name.data() + name.size()) return 0;
    return value;
}

}  // namespace

void LevelModule::Init(const JsonLiteDB& db, const JPtr<JObject>& json, std::function<void()> cb) {
    LoadTable(db);
    Restore(json);
    cb();
}

void LevelModule::LoadTable(const JsonLiteDB& db) {
    dicLevelDatas.clear();
    dicLevelInfo.clear();
    MaxLevel = 0;
    auto table = db["Level"];
    if (!table) {
        engine::Log::Error("level", "the data has no \"Level\" table; no levels to play");
        return;
    }
    std::unordered_map<int, int> rowOfId;
    int layouts = 0;
    auto reader = table->GetReader();
    while (reader.Read()) {
        LevelData data = ReadRow(reader);
        auto [it, fresh] = rowOfId.emplace(data.ID, reader.Index());
        if (!fresh) {
            // Like a broken layout: logged and left out, the first row of the ID kept.
            engine::Log::Error("level", "Level table: ID " + std::to_string(data.ID) +
                                            " appears twice (rows " +
                                            std::to_string(it->second + 1) + " and " +
                                            std::to_string(reader.Index() + 1) + "); row " +
                                            std::to_string(reader.Index() + 1) + " is left out");
            continue;
        }
        ++layouts;
        if (std::string problem = data.Problem(); !problem.empty()) {
            engine::Log::Error("level", "Check Level: " + std::to_string(data.Level) + " " +
                                            problem + " Error!!!!!!!!!!!!!!!!!!!!!");
            continue;
        }
        MaxLevel = std::max(MaxLevel, data.ID);
        int id = data.ID;
        dicLevelDatas.emplace(id, std::move(data));
    }
    for (int level = 1; level <= layouts; ++level) {
        dicLevelInfo.emplace(level, LevelInfoData(level, GetLevelData(level)));
    }
}

void LevelModule::Restore(const JPtr<JObject>& json) {
    JPtr<JObject> obj = json ? (*json)["ModLevel"]->OptObject() : JObject::New();
    auto stars = (*obj)["LevelInfo"]->GetObject();
    if (stars) {
        for (const auto& member : stars->Members()) {
            auto it = dicLevelInfo.find(ReadLevelNumber(std::string(member.key)));
            if (it == dicLevelInfo.end()) continue;
            auto entry = member.value->GetObject();
            // Only 0 … 3 are ever saved; anything else is read as the nearest
            // state a level can be in, so the next save writes back what was read
            // (and level 1, open from the start, never turns locked).
            int stars = entry ? (*entry)["Stars"]->OptInt(0) : 0;
            it->second.StarsCount = std::clamp(stars, it->first == 1 ? 0 : -1, 3);
        }
    }
    // The save document is authoritative at start. One that says nothing (a first
    // start, or a save and backup both lost) leaves the encrypted preference as it
    // is: it is written at every win and may be all that is left of the progress.
    // A save from another build may name a level past this catalogue: keep it
    // inside 1 … MaxLevel + 1.
    int unlocked = (*obj)["UnlockMaxLevel"]->OptInt(UnlockedLevel());
    const int pastLast = MaxLevel < std::numeric_limits<int>::max() ? MaxLevel + 1 : MaxLevel;
    SetUnlockedLevel(std::clamp(unlocked, 1, pastLast));
}

void LevelModule::Ready() {
    // UnlockedLevel is MaxLevel + 1 once the last level is won; play stays on the last.
    const int level = ClampLevel(UnlockedLevel());
    const int playable = PlayableLevel(level);
    SetNowLevel(playable > 0 ? playable : level);
}

JPtr<JObject> LevelModule::ToJsonValue() const {
    auto obj = JObject::New();
    if (!dicLevelInfo.empty()) {
        auto stars = JObject::New();
        for (const auto& [level, info] : dicLevelInfo) {
            if (info.StarsCount < 0) continue;
            auto entry = JObject::New();
            entry->Set("Stars", info.StarsCount);
            stars->Set(std::to_string(level), entry);
        }
        obj->Set("LevelInfo", stars);
    }
    obj->Set("UnlockMaxLevel", UnlockedLevel());
    return obj;
}

const LevelData* LevelModule::GetLevelData(int Level) const {
    auto it = dicLevelDatas.find(Level);
    return it == dicLevelDatas.end() ? nullptr : &it->second;
}

std::vector<const LevelInfoData*> LevelModule::GetLevelInfos() const {
    std::vector<const LevelInfoData*> infos;
    infos.reserve(dicLevelInfo.size());
    for (const auto& [level, info] : dicLevelInfo) infos.push_back(&info);
    return infos;
}

int LevelModule::GetStars() const {
    if (LeftOverTime > STARS_3_TIME) return 3;
    if (LeftOverTime > STARS_2_TIME) return 2;
    if (LeftOverTime > STARS_1_TIME) return 1;
    return 0;
}

int LevelModule::ClampLevel(int level) const {
    return std::clamp(level, 1, std::max(1, MaxLevel));
}

int LevelModule::PlayableLevel(int level) const {
    if (dicLevelDatas.empty()) return 0;
    auto it = dicLevelDatas.lower_bound(level);
    if (it != dicLevelDatas.end()) return it->first;
    return std::prev(it)->first;
}

void LevelModule::OnAdded(Client& host) {
    host.AddFrameTick([this](float deltaTime) { Update(deltaTime); });
}

void LevelModule::Update(float deltaTime) {
    if (IsLevelStart && LeftOverTime > 0.0f) {
        LeftOverTime = std::clamp(LeftOverTime - deltaTime, 0.0f, LEVEL_TIME);
    }
}

int LevelModule::NowLevel() const {
    return yondo::PlayerPrefsAES::GetInt(kNowLevelKey, 1);
}
void LevelModule::SetNowLevel(int level) {
    yondo::PlayerPrefsAES::SetInt(kNowLevelKey, level);
}
int LevelModule::UnlockedLevel() const {
    return yondo::PlayerPrefsAES::GetInt(kUnlockedLevelKey, 1);
}
void LevelModule::SetUnlockedLevel(int level) {
    yondo::PlayerPrefsAES::SetInt(kUnlockedLevelKey, level);
}

}  // namespace game
