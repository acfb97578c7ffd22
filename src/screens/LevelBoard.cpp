/*
 * Fills a scrolling grid of level cells and starts the level that is tapped. Each opening fetches
 * the level infos anew, gives the list their count and scrolls to the current level; the list's
 * binder hands an info to a cell by index. A cell derives its lock and markers from the level
 * module, and a tap stores the chosen level before the play screen builds it.
 */
#include "screens/LevelBoard.h"

#include <string>

#include "client/Client.h"
#include "client/Utility.h"
#include "engine/core/Log.h"
#include "engine/render/Color.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/ScrollList.h"
#include "engine/ui/Text.h"
#include "framework/widgets/ModMenu.h"
#include "puzzle/LevelInfoData.h"
#include "puzzle/LevelModule.h"
#include "screens/GameBoard.h"

namespace game {

using engine::GameObject;
using engine::Ref;

namespace {

LevelModule* Levels() {
    return Client::FindModule<LevelModule>();
}

template <class C>
void Show(const Ref<C>& c, bool on) {
    if (c) c->GetGameObject().SetActive(on);
}

// The current level's number stands out from the white of the others.
constexpr engine::Color kCurrentNumber{0.86f, 0.16f, 0.2f, 1};

}  // namespace

// [SECTION] Cell

void LevelItem::Awake() {
    if (auto button = GetComponent<engine::Button>()) {
        button->onClick.AddListener(*this, &LevelItem::OnClick);
    }
}

void LevelItem::UpdateCell(const LevelInfoData& info) {
    // The cell may have shown another level before, so each star is set on or off and no old one
    // stays lit. With a StarsCount of 2, stars 0 and 1 go on and star 2 goes off.
    Info = &info;
    level = info.LevelIndex;
    for (size_t i = 0; i < goStars.size(); ++i) {
        if (goStars[i]) goStars[i]->SetActive(static_cast<int>(i) < info.StarsCount);
    }
    Refresh();
}

void LevelItem::Refresh() {
    const LevelModule* levels = Levels();
    // Without a level module, level 1 counts as both reached and current. With level 5 as the
    // highest reached, cell 5 shows its stars and cell 6 its lock.
    const int unlocked = levels ? levels->UnlockedLevel() : 1;
    const int now = levels ? levels->NowLevel() : 1;
    if (txtLevel) txtLevel->SetText(std::to_string(level));
    Show(lockImg, unlocked < level);
    if (starsParent) starsParent->SetActive(unlocked >= level);
    const bool current = level == now;
    Show(circleImg, current);
    Show(nowImg, current);
    Show(currentTImg, current);
    if (txtLevel) txtLevel->SetColor(current ? kCurrentNumber : engine::Color::White());
}

void LevelItem::OnClick() {
    LevelModule* levels = Levels();
    // Level 0 is the value of a cell not yet bound, so it is turned away along with the locked
    // levels.
    if (!levels || levels->UnlockedLevel() < level || level < 1) return;
    Ref<yondo::ui::ModMenu> menu = yondo::ui::ModMenu::Ins();
    if (!menu) return;
    // The list closes, and the play screen under it builds the chosen level.
    const int chosen = level;
    // The level is already in a local, so nothing after this call reads the cell of the closing
    // list.
    menu->Back(false);
    // PlayLevel takes no level, so the choice has to be stored before it runs.
    levels->SetNowLevel(chosen);
    if (auto board = GameBoard::Ins()) {
        board->PlayLevel();
    } else {
        GameBoard::Show();
    }
}

// [SECTION] List

void LevelBoard::Register() {
    engine::ComponentRegistry::Register<LevelItem>("LevelItem")
        .Field("txtLevel", &LevelItem::txtLevel)
        .Field("lockImg", &LevelItem::lockImg)
        .Field("starsParent", &LevelItem::starsParent)
        .Field("goStars", &LevelItem::goStars)
        .Field("circleImg", &LevelItem::circleImg)
        .Field("nowImg", &LevelItem::nowImg)
        .Field("currentTImg", &LevelItem::currentTImg);
    engine::ComponentRegistry::Register<LevelBoard>("LevelBoard")
        .Field("btnBack", &LevelBoard::btnBack)
        .Field("scrollerLevel", &LevelBoard::scrollerLevel);
}

void LevelBoard::Show() {
    yondo::ui::ModMenu::CoverBoard(kTemplate);
}

void LevelBoard::Awake() {
    // btnBack closes the list through its MenuBackBtn, the back key too.
    if (scrollerLevel) {
        // Cells are bound by item index; the infos stay put while the catalogue lives.
        scrollerLevel->SetBinder([this](Ref<GameObject> cell, int index) {
            if (!cell || index < 0 || index >= static_cast<int>(infos_.size())) return;
            if (auto item = cell->GetComponent<LevelItem>()) {
                item->UpdateCell(*infos_[static_cast<size_t>(index)]);
            }
        });
    }
}

void LevelBoard::OnUIShow(const yondo::ui::UIArgs& args) {
    SingleUiBehaviour::OnUIShow(args);
    Utility::Ads_ShowBanner();
    const LevelModule* levels = Levels();
    if (!levels || !scrollerLevel) return;
    // Filled before the count is set, because the binder looks each cell's level up in it.
    infos_ = levels->GetLevelInfos();
    scrollerLevel->SetItemCount(static_cast<int>(infos_.size()));
    scrollerLevel->Refresh();
    // Levels count from 1 and items from 0, so level 12 is item 11.
    scrollerLevel->ScrollTo(levels->NowLevel() - 1);
}

}  // namespace game
