/*
 * Keeps every live backdrop on the same wallpaper. Awake and OnDestroy maintain a shared list of
 * object ids, and the static changes walk that list, calling Show or Hide on each backdrop. A new
 * backdrop picks its own picture in Start, so it need not wait for the next change.
 */
#include "screens/WallPaper.h"

#include <algorithm>
#include <vector>

#include "client/Client.h"
#include "economy/GameModule.h"
#include "economy/ShopModule.h"
#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/RawImage.h"
#include "puzzle/GameManager.h"

namespace game {

namespace {

// Every live backdrop, oldest first.
std::vector<engine::ObjectId>& Live() {
    static std::vector<engine::ObjectId> live;
    return live;
}

template <class F>
void ForEachLive(F f) {
    const std::vector<engine::ObjectId> ids = Live();  // f may create or destroy backdrops
    for (engine::ObjectId id : ids) {
        // An id whose backdrop was destroyed earlier in the walk resolves to nothing and is
        // skipped.
        if (auto paper = engine::Ref<WallPaper>::FromId(id)) f(*paper);
    }
}

}  // namespace

void WallPaper::Register() {
    engine::ComponentRegistry::Register<WallPaper>("WallPaper")
        .Field("rawWallPaper", &WallPaper::rawWallPaper);
}

std::string WallPaper::TexturePath(int id) {
    // Wallpaper 3 gives "Style_WallPaper/Style3_WallPaper".
    return "Style_WallPaper/Style" + std::to_string(id) + "_WallPaper";
}

int WallPaper::CurrentId() {
    if (auto gm = GameManager::Ins()) return gm->currentWallpaperID;
    if (const ShopModule* shop = Client::FindModule<ShopModule>())
        return shop->CurrentId(UnlockType::WallPaper);
    return 1;
}

void WallPaper::ChangeBGSistyle() {
    const int id = CurrentId();
    ForEachLive([id](WallPaper& paper) { paper.Show(id); });
    // A non-zero id here also ends the hiding in ChangeWallPaperInGame.
    if (GameModule* game = Client::FindModule<GameModule>()) game->CurrentPaperIndex = id;
}

void WallPaper::ChangeWallPaperInGame(int index) {
    const GameModule* game = Client::FindModule<GameModule>();
    // Without a GameModule the test fails and the wallpaper is shown.
    if (game && game->CurrentPaperIndex == 0) {
        ForEachLive([](WallPaper& paper) { paper.Hide(); });
        return;
    }
    ForEachLive([index](WallPaper& paper) { paper.Show(index); });
}

bool WallPaper::Show(int id) {
    // Undoes an earlier Hide, even if the picture then fails to load; in that case shown_ keeps
    // its former value.
    if (GetGameObject().GetChildCount() > 0) GetGameObject().GetChild(0)->SetActive(true);
    if (!rawWallPaper || !rawWallPaper->SetTexture(TexturePath(id))) {
        engine::Log::Warning("screens",
                             "WallPaper: no picture for wallpaper " + std::to_string(id));
        return false;
    }
    shown_ = id;
    return true;
}

void WallPaper::Hide() {
    if (GetGameObject().GetChildCount() > 0) GetGameObject().GetChild(0)->SetActive(false);
    shown_ = 0;
}

void WallPaper::Awake() {
    Live().push_back(GetId());
}

void WallPaper::Start() {
    Show(CurrentId());
}

void WallPaper::OnDestroy() {
    auto& live = Live();
    live.erase(std::remove(live.begin(), live.end(), GetId()), live.end());
}

}  // namespace game
