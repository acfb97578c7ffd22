#include "puzzle/LevelData.h"

#include <charconv>
#include <map>

#include "engine/core/Log.h"

namespace game {

namespace {

// Blanks around a number: space and the ASCII controls tab to carriage return, as
// the tools that write the table put them.
bool IsBlank(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

int ReadPiece(std::string_view piece) {
    while (!piece.empty() && IsBlank(piece.front())) piece.remove_prefix(1);
    while (!piece.empty() && IsBlank(piece.back())) piece.remove_suffix(1);
    // One sign at most: "+-5" is not a number.
    if (!piece.empty() && piece.front() == '+') {
        piece.remove_prefix(1);
        if (!piece.empty() && piece.front() == '-') return 0;
    }
    int value = 0;
    auto [end, ec] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    if (ec != std::errc() || end != piece.data() + piece.size() || piece.empty()) return 0;
    return value;
}

}  // namespace

LevelInfo LevelInfo::Parse(std::string_view text) {
    std::string stripped;
    stripped.reserve(text.size());
    for (char c : text) {
        if (c != '[' && c != ']') stripped.push_back(c);
    }
    LevelInfo info;
    std::string_view rest = stripped;
    while (true) {
        size_t comma = rest.find(',');
        info.InfoList.push_back(ReadPiece(rest.substr(0, comma)));
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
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
