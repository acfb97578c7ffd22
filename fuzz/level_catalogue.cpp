// The level catalogue from outside text: the "Level" table of a data document
// and the player's "ModLevel" progress. A load either fails with an exception
// (the start-up reports unreadable game data) or leaves a catalogue in which
// every kept layout is safe to build a board from, the progress is inside the
// catalogue, and the saved progress reads back as itself.
//
// Input, byte 0 = mode:
//   odd  — the rest is the whole data document;
//   even — the rest is lines: the first is the save document, each further line
//          one row: its first byte gives BottleCount (byte % 20), the remainder is
//          the "LevelInfo" text. Mode & 2 gives the last row the ID of the first.
// Every input also reads its whole text as one bottle, as the game and as the
// solver read it.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <string_view>

#include "FuzzSupport.h"
#include "engine/core/Log.h"
#include "engine/prefs/PlayerPrefs.h"
#include "engine/prefs/PreferenceStore.h"
#include "framework/json/Json.h"
#include "framework/security/AESKey.h"
#include "framework/tables/JsonLiteDB.h"
#include "puzzle/LevelModule.h"
#include "solver/Layout.h"

using namespace game;
using yondo::JArray;
using yondo::JObject;
using yondo::JsonLiteDB;
using yondo::JToken;

namespace {

using fuzzsupport::Check;

struct Setup {
    Setup() { fuzzsupport::QuietLog(); }
    fuzzsupport::TestPreferences preferences;
};

// A data document holding one "Level" table built from the row lines.
JPtr<JObject> TableFromLines(std::string_view lines, bool repeatFirstId) {
    auto values = JArray::New();
    int id = 0;
    while (!lines.empty()) {
        std::size_t end = lines.find('\n');
        std::string_view line = lines.substr(0, end);
        lines = end == std::string_view::npos ? std::string_view() : lines.substr(end + 1);
        if (line.empty()) continue;
        auto row = JArray::New();
        ++id;
        row->Add(id);
        row->Add(id);
        row->Add(static_cast<unsigned char>(line[0]) % 20);
        row->Add(1);
        row->Add(6);
        row->Add(std::string(line.substr(1)));
        values->Add(row);
    }
    if (repeatFirstId && values->Count() > 1)
        (*values)[values->Count() - 1]->Set(0, JToken::Create(1));
    auto columes = JArray::New();
    for (const char* name : {"ID", "Level", "BottleCount", "Row", "Column", "LevelInfo"})
        columes->Add(name);
    auto table = JObject::New();
    table->Set("Columes", columes);
    table->Set("Values", values);
    auto doc = JObject::New();
    doc->Set("Level", table);
    return doc;
}

void CheckLayout(const LevelData& data) {
    Check(data.Problem().empty());
    Check(data.BottleCount <= MAX_BOTTLES);
    Check(static_cast<int>(data.InfoList.size()) <= data.BottleCount);
    Check(data.EmptyBottleCount == data.BottleCount - static_cast<int>(data.InfoList.size()));
    for (const LevelInfo& bottle : data.InfoList) {
        Check(bottle.BallCount() <= BOTTLE_CAPACITY);
        for (int c : bottle.InfoList) Check(c >= 0);
    }
}

// Init as the client host runs it; false when the load failed with an exception.
bool Start(LevelModule& module, const JsonLiteDB& db, const JPtr<JObject>& save) {
    int calls = 0;
    try {
        module.Init(db, save, [&] { ++calls; });
    } catch (const std::exception&) {
        return false;
    }
    Check(calls == 1);
    module.Ready();
    return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static Setup setup;
    if (size == 0) return 0;
    const uint8_t mode = data[0];
    std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    LevelInfo single = LevelInfo::Parse(text);
    Check(!single.InfoList.empty() && single.Amount == static_cast<int>(single.InfoList.size()));
    Check(single.BallCount() <= single.Amount);
    // The level tools check layouts with the solver's reading; it must be the game's.
    Check(single.InfoList == solver::ParseBottleText(text));

    JsonLiteDB db;
    JPtr<JObject> save;
    if (mode & 1) {
        try {
            db.Load(text);
        } catch (const std::exception&) {
            return 0;
        }
        save = JObject::OptParse(R"({"ModLevel":{"LevelInfo":{"1":{"Stars":3},"2":{"Stars":1}},)"
                                 R"("UnlockMaxLevel":3}})");
    } else {
        std::size_t end = text.find('\n');
        save = JObject::OptParse(text.substr(0, end));
        db.Load(
            TableFromLines(end == std::string_view::npos ? "" : text.substr(end + 1), mode & 2));
    }

    LevelModule module;
    const bool started = Start(module, db, save);
    // A repeated ID is left out like a broken layout, so only a cell of the wrong
    // kind (or a missing required column) fails the load.
    if (!started) return 0;

    for (const auto& [id, layout] : module.dicLevelDatas) {
        Check(layout.ID == id);
        Check(module.GetLevelData(id) == &layout);
        Check(id <= module.MaxLevel);
        CheckLayout(layout);
    }
    int level = 0;
    for (const LevelInfoData* info : module.GetLevelInfos()) {
        Check(info->LevelIndex == ++level);
        Check(info->Data == module.GetLevelData(level));
    }
    Check(module.UnlockedLevel() >= 1);
    Check(module.UnlockedLevel() <= static_cast<long long>(module.MaxLevel) + 1);
    // Play starts on the unlocked level, or the next one that can be played.
    const int clamped = module.ClampLevel(module.UnlockedLevel());
    const int playable = module.PlayableLevel(clamped);
    Check(module.NowLevel() == (playable > 0 ? playable : clamped));
    Check(playable == 0 || module.GetLevelData(playable) != nullptr);
    Check(module.NowLevel() >= 1 && module.NowLevel() <= std::max(1, module.MaxLevel));

    // What the module saves is what it restores to.
    JPtr<JObject> saved = module.ToJsonValue();
    auto document = JObject::New();
    document->Set("ModLevel", saved);
    auto reread = JObject::Parse(document->ToString());
    Check(reread && reread->ToString() == document->ToString());
    LevelModule restored;
    Check(Start(restored, db, reread));
    Check(restored.ToJsonValue()->ToString() == saved->ToString());
    for (const auto& [id, info] : module.dicLevelInfo)
        if (info.StarsCount >= 0) Check(restored.dicLevelInfo.at(id).StarsCount == info.StarsCount);
    return 0;
}
