#pragma once
// LevelBoard: the level list ("UI/LevelBoard", opened with Cover on ModMenu
// from the play screen). Every level of the catalogue is a cell of a
// virtualising grid (LevelItem, template "UI/LevelItem") with its number, its
// stars, a lock while not reached and a marker on the current level. When the
// list opens it scrolls to the current level; tapping a reached level closes
// the list and plays that level; a locked one ignores the tap.

#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"
#include "framework/ui_stack/UIBehaviour.h"

namespace engine {
class Button;
class GameObject;
class Image;
class ScrollList;
class Text;
}  // namespace engine

namespace game {

struct LevelInfoData;

// One cell of the level grid.
class LevelItem : public engine::Component {
public:
    const LevelInfoData* Info = nullptr;
    int level = 0;
    engine::Ref<engine::Text> txtLevel;
    engine::Ref<engine::Image> lockImg;
    engine::Ref<engine::GameObject> starsParent;
    std::vector<engine::Ref<engine::GameObject>> goStars;
    engine::Ref<engine::Image> circleImg, nowImg, currentTImg;

    // Shows one level (the scroll list's binder calls it).
    void UpdateCell(const LevelInfoData& info);
    void Refresh();
    // A tap: plays the level when it is reached.
    void OnClick();

protected:
    void Awake() override;
};

class LevelBoard : public yondo::ui::SingleUiBehaviour<LevelBoard> {
public:
    static constexpr const char* kTemplate = "UI/LevelBoard";

    static void Register();
    static void Show();

    engine::Ref<engine::Button> btnBack;
    engine::Ref<engine::ScrollList> scrollerLevel;

    void OnUIShow(const yondo::ui::UIArgs& args) override;

protected:
    void Awake() override;

private:
    std::vector<const LevelInfoData*> infos_;
};

}  // namespace game
