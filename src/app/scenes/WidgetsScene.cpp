/*
 * Registers a scene whose one component brings up the client host and then plays a fixed show as a
 * routine. Start readies the language and the host, and Show waits until the client is initialised
 * before it touches the menu stack. From there the timing comes only from the waits in Show: the
 * indicator is requested at 0.3 s, the tip at 1.3 s and the coins at 1.8 s after the dialog opens.
 */
#include "app/scenes/WidgetsScene.h"

#include <string>

#include "app/GameModules.h"
#include "client/Client.h"
#include "client/SUtility.h"
#include "engine/core/Engine.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/localization/LString.h"
#include "framework/localization/LanguageChoice.h"
#include "framework/localization/LocalizedUtil.h"
#include "framework/localization/UResources.h"
#include "framework/widgets/CommonTip.h"
#include "framework/widgets/ModMenu.h"
#include "framework/widgets/WaitTip.h"
#include "framework/widgets/WidgetComponents.h"
#include "screens/CoinDiamond.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using yondo::ui::ModMenu;

namespace {

class WidgetsScene : public engine::Component {
protected:
    void Start() override {
        yondo::LanguageChoice::Start();
        // A host that is already alive is reused, and Init runs only when it has not been done, so
        // entering the scene again does not set the modules up twice.
        Ref<Client> host = Client::Ins();
        if (!host) host = Client::Create(GetScene(), AddGameModules);
        // The callback drops its exception_ptr; Show learns that set-up is complete by polling
        // Client::IsInited.
        if (!host->Inited()) host->Init([](std::exception_ptr) {});
        StartRoutine(Show());
    }

private:
    engine::Routine Show() {
        co_await engine::WaitUntil([] { return Client::IsInited(); });
        Ref<ModMenu> menu = ModMenu::Ins();
        if (!menu) co_return;
        yondo::ui::UIGroupPtr board =
            menu->Cover({yondo::UResources::LoadTemplate("Dev/WidgetsBoard")});
        if (!board) co_return;
        Ref<GameObject> boardObject = board->Items[0].Instance;
        if (Ref<GameObject> title = boardObject->Find("Title/Text")) {
            title->GetComponent<engine::Text>()->SetText(
                yondo::LocalizedUtil::T("GameBoard_Level") + " 12");
        }
        yondo::ui::UIGroupPtr dialog =
            menu->Overlay({ModMenu::GetTemplate("UI/AlphaBGBlock"),
                           yondo::UResources::LoadTemplate("Dev/WidgetsDialog")});
        // Index 1 is the dialog because its template is the second one passed to Overlay, after
        // the background block.
        if (dialog && dialog->Items[1].Instance) {
            SUtility::UI_DialogAnimation_1(dialog->Items[1].Instance->Find("Content"));
        }
        co_await engine::WaitForSeconds(0.3f);
        yondo::ui::WaitTip::Show();  // seen from 1.3 s on
        co_await engine::WaitForSeconds(1.0f);
        yondo::ui::CommonTip::Show(yondo::LocalizedUtil::T("AddDiamondDialog_OnUiShow", 100));
        co_await engine::WaitForSeconds(0.5f);
        // From the dialog's reward picture to the counter.
        if (Ref<CoinDiamond> counter = CoinDiamond::Ins()) {
            Ref<GameObject> reward =
                dialog ? dialog->Items[1].Instance->Find("Content/Reward") : nullptr;
            // Start point used when the dialog or its reward picture is not found; otherwise the
            // centre of the picture's canvas bounds replaces it.
            engine::Vec3 from{360, 700, 0};
            if (reward) {
                const engine::Rect r = engine::RectTransform::Compute(*reward).CanvasBounds();
                from = {r.CenterX(), r.CenterY(), 0};
            }
            counter->GetCurrencyEff(from, CurrencyType::Coin);
        }
    }
};

}  // namespace

void RegisterWidgetsScene(engine::Engine& engine) {
    engine.RegisterScene("widgets", [](engine::Scene& scene) {
        scene.Create("WidgetsScene")->AddComponent<WidgetsScene>();
        yondo::ui::CreateMenuRoots(scene);
    });
}

}  // namespace game
