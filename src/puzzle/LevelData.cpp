#include "puzzle/LevelData.h"

#include <map>

#include "engine/core/Log.h"
#include "solver/Layout.h"

namespace game {

LevelInfo LevelInfo::Parse(std::string_view text) {
    LevelInfo info;
    info.InfoList = solver::ParseBottleText(text);
    info.Amount = static_cast<int>(info.InfoList.size());
    return info;
}

int LevelInfo::BallCount() const {
    int n = 0;
    for (int c : InfoList) n += c != 0;
    return n;
}

bool LevelData::CheckLevel() const {
    std::map<int, int> counts;
    for (const auto& bottle : InfoList) {
        for (int c : bottle.InfoList) ++counts[c];
    }
    bool good = true;
    for (const auto& [color, n] : counts) good = good && n == 4;
    std::string text =
        "Check Level: " + std::to_string(Level) + " ColorCount: " + std::to_string(counts.size());
    if (good) {
        engine::Log::Info("level", text + " Good!");
    } else {
        engine::Log::Error("level", text + " Error!!!!!!!!!!!!!!!!!!!!!");
    }
    return good;
}

std::string LevelData::Problem() const {
    if (BottleCount > MAX_BOTTLES) {
        return "BottleCount " + std::to_string(BottleCount) + " is over " +
               std::to_string(MAX_BOTTLES);
    }
    if (EmptyBottleCount < 0) {
        return "BottleCount " + std::to_string(BottleCount) + " is less than the " +
               std::to_string(InfoList.size()) + " bottles listed";
    }
    std::map<int, int> counts;
    for (size_t i = 0; i < InfoList.size(); ++i) {
        if (InfoList[i].BallCount() > BOTTLE_CAPACITY) {
            return "bottle " + std::to_string(i + 1) + " holds " +
                   std::to_string(InfoList[i].BallCount()) + " balls";
        }
        for (int c : InfoList[i].InfoList) {
            if (c < 0) {
                return "bottle " + std::to_string(i + 1) + " holds colour " + std::to_string(c);
            }
            if (c != 0) ++counts[c];
        }
    }
    for (const auto& [color, n] : counts) {
        if (n != BOTTLE_CAPACITY) {
            return "colour " + std::to_string(color) + " occurs " + std::to_string(n) + " times";
        }
    }
    return {};
}

}  // namespace game
