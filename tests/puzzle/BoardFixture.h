/*
 * Builds a playable board in memory and reads its state back. SetUp creates the scene objects and
 * gives the controller its services and its level catalogue. A test then registers layouts with
 * AddLevel and starts one with Build. Only after that do Tap, B, Colors, BallCounts and RowSizes
 * have bottles to work on, since they look at whatever the latest build left on the board. The
 * services and the catalogue stay shared with the controller, so a test can inspect or change them
 * between builds.
 */
#pragma once
// A board on its own for scenario tests: the spawners, the undo record and the
// controller on one object, a board transform with three rows, a level
// catalogue filled in code, and services that record what the board asked for.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/driver/Driver.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "puzzle/BallManager.h"
#include "puzzle/BoardRow.h"
#include "puzzle/BoardServices.h"
#include "puzzle/BottleManager.h"
#include "puzzle/CommandManager.h"
#include "puzzle/EffectManager.h"
#include "puzzle/GameManager.h"
#include "puzzle/LevelModule.h"

namespace board_test {

using engine::GameObject;
using engine::Ref;
using game::Ball;
using game::Bottle;
using game::BottleState;
using game::GameManager;

struct RecordingServices : game::BoardServices {
    void PlaySound(std::string_view clip) override { sounds.emplace_back(clip); }
    // Keeps the key alone; arg is dropped, so a test cannot check a tip's argument here.
    void ShowTip(std::string_view key, std::string_view arg) override { tips.emplace_back(key); }
    void AddBankMoney() override { ++bankTopUps; }
    void ShowWinDialog(int stars) override { winDialogs.push_back(stars); }
    void SendStat(std::string_view name, const game::StatParams& params) override {
        stats.emplace_back(name);
    }
    // Grants every request, so a refusal seen by a test comes from the board's own rules, and the
    // counter shows whether a bottle was asked for at all.
    bool SpendExtraBottle() override {
        ++bottlesSpent;
        return true;
    }
    void RequestReview() override { ++reviews; }
    game::StyleIds CurrentStyles() const override { return styles; }
    int Count(std::string_view sound) const {
        int n = 0;
        for (const auto& s : sounds) n += s == sound;
        return n;
    }
    std::vector<std::string> sounds;
    std::vector<std::string> stats;
    std::vector<int> winDialogs;
    int bankTopUps = 0;
    int bottlesSpent = 0;
    int reviews = 0;
    game::StyleIds styles;
};

// Bottles bottom to top, colour numbers; empty bottles after them.
struct Layout {
    // An empty inner list is a bottle that is listed but holds no ball, which is not the same as
    // one counted in `empty`.
    std::vector<std::vector<int>> filled;
    int empty = 0;
};

// For example, filled {{1,2},{}} with empty 2 gives Amounts 2 and 1, EmptyBottleCount 2 and
// BottleCount 4.
inline game::LevelData MakeLevel(int id, const Layout& layout) {
    game::LevelData data;
    data.ID = id;
    data.Level = id;
    for (const auto& bottle : layout.filled) {
        game::LevelInfo info;
        // A listed empty bottle is stored as a single 0, the same form LevelInfo::Parse gives for
        // "[]".
        info.InfoList = bottle.empty() ? std::vector<int>{0} : bottle;
        info.Amount = static_cast<int>(info.InfoList.size());
        data.InfoList.push_back(info);
    }
    data.EmptyBottleCount = layout.empty;
    data.BottleCount = static_cast<int>(layout.filled.size()) + layout.empty;
    return data;
}

class BoardFixture : public ::testing::Test {
protected:
    engine::Driver driver;
    game::LevelModule levels;
    Ref<GameManager> gm;
    Ref<GameObject> board;
    RecordingServices* services = nullptr;  // owned by the controller

    void SetUp() override {
        engine::Scene& scene = driver.GetScene();
        Ref<GameObject> managers = scene.Create("Managers");
        managers->AddComponent<game::BallManager>();
        managers->AddComponent<game::BottleManager>();
        managers->AddComponent<game::EffectManager>();
        managers->AddComponent<game::CommandManager>();
        gm = managers->AddComponent<GameManager>();
        auto owned = std::make_unique<RecordingServices>();
        // Taken before the move, because `owned` is null afterwards.
        services = owned.get();
        gm->SetServices(std::move(owned));
        gm->SetLevels(&levels);
        board = scene.Create("Board");
        for (int i = 0; i < 3; ++i) {
            Ref<GameObject> row = scene.Create("Row" + std::to_string(i + 1), board);
            row->AddComponent<game::BoardRow>();
            // Rows start inactive and RowSize reports 0 for an inactive row, so a row counts only
            // once the board has switched it on.
            row->SetActive(false);
        }
    }

    void AddLevel(int id, const Layout& layout) {
        levels.dicLevelDatas[id] = MakeLevel(id, layout);
        // The progress entry takes the address of the stored layout, so the layout has to be in
        // the catalogue first.
        levels.dicLevelInfo.emplace(id, game::LevelInfoData(id, &levels.dicLevelDatas[id]));
        levels.MaxLevel = std::max(levels.MaxLevel, id);
    }

    // Builds level `id` as the current one.
    void Build(int id, bool isWin = false) {
        levels.SetNowLevel(id);
        // A failed assertion leaves this helper only; the calling test carries on after it.
        ASSERT_TRUE(gm->Init(board, isWin, false));
    }

    // Bottle numbers start at 1. Number 0 wraps to a huge index, which at() rejects.
    Ref<Bottle> B(int number) const { return gm->bottlesList.at(static_cast<size_t>(number - 1)); }
    bool Tap(int number) { return driver.Tap("Bottle_" + std::to_string(number)); }
    // Colour numbers of a bottle, bottom to top.
    std::vector<int> Colors(int number) const {
        std::vector<int> out;
        for (const Ref<Ball>& ball : B(number)->thisBallsStack) out.push_back(ball->ColorNum());
        return out;
    }
    std::vector<int> BallCounts() const {
        std::vector<int> out;
        for (const Ref<Bottle>& b : gm->bottlesList) out.push_back(b->GetBallNum());
        return out;
    }
    // Rows count from 0 here, unlike bottle numbers. Inactive children are skipped.
    int RowSize(int row) const {
        Ref<GameObject> r = board->GetChild(static_cast<size_t>(row));
        if (!r->IsActiveSelf()) return 0;
        int n = 0;
        for (const auto& c : r->GetChildren()) n += c->IsActiveSelf() ? 1 : 0;
        return n;
    }
    std::vector<int> RowSizes() const { return {RowSize(0), RowSize(1), RowSize(2)}; }
};

}  // namespace board_test
