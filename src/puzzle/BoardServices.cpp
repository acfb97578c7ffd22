#include "puzzle/BoardServices.h"

#include <string>

#include "engine/audio/Audio.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/scene/GameObject.h"
#include "framework/localization/LocalizedUtil.h"

namespace game {

namespace {

// Row pitch in the board's own units: a tube (4.4) with its lift point and
// guide arrow above it (up to 4.3 over its centre) and a small gap.
constexpr float ROW_PITCH = 6.4f;
// Middle of a row's extent (-2.2 … 4.3) above the bottles' centres.
constexpr float ROW_MIDDLE = 1.05f;
constexpr float ROW_SCALE[3] = {1.0f, 0.8f, 0.58f};

}  // namespace

void BoardServices::PlaySound(std::string_view clip) {
    engine::Engine* engine = engine::Engine::Current();
    if (!engine) return;
    engine::Audio& audio = engine->GetAudio();
    audio.GetDevice().Play(audio.LoadClip("Audio/" + std::string(clip)), 1.0f, false);
}

void BoardServices::ShowTip(std::string_view key, std::string_view arg) {
    std::string text(key);
    if (!arg.empty()) text += " {0}=" + std::string(arg);
    tips.push_back(text);
    // The board alone has no tip widget: the log shows what the player would read.
    engine::Log::Info("board", "tip: " + (arg.empty() ? yondo::LocalizedUtil::T(key)
                                                      : yondo::LocalizedUtil::T(key, arg)));
}

void BoardServices::ChangeScale(engine::GameObject& board, int rows, int bottles) {
    if (rows < 1) return;
    const int r = rows > 3 ? 3 : rows;
    const float scale = ROW_SCALE[r - 1];
    board.SetLocalScale(engine::Vec3{scale, scale, 1});
    for (int i = 0; i < r && static_cast<size_t>(i) < board.GetChildCount(); ++i) {
        const float y =
            (static_cast<float>(r - 1) / 2.0f - static_cast<float>(i)) * ROW_PITCH - ROW_MIDDLE;
        board.GetChild(static_cast<size_t>(i))->SetLocalPosition(engine::Vec3{0, y, 0});
    }
}

void BoardServices::SendStat(std::string_view name, const StatParams& params) {
    std::string line(name);
    for (const auto& [key, value] : params) line += " " + key + "=" + value;
    engine::Log::Info("stat", line);
}

}  // namespace game
