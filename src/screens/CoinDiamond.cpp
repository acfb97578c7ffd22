/*
 * Shows the player's gold on a label, opens the purchase dialogs and sends currency icons flying
 * to the counter. The label is rewritten from GameModule in Start and on refresh events heard
 * while the component is enabled. GetCurrencyEff creates the icons under the ModTip object and
 * gives each its own Fly routine, which moves it along Curve and destroys it on arrival. The
 * handles in icons_ serve only for counting, so a destroyed icon needs no bookkeeping.
 */
#include "screens/CoinDiamond.h"

#include <string>

#include "client/Client.h"
#include "client/Delegate.h"
#include "client/GameEvents.h"
#include "economy/GameModule.h"
#include "engine/core/Engine.h"
#include "engine/random/Random.h"
#include "engine/render/CanvasSpace.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/resources/Resources.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/tween/TweenManager.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/localization/LResources.h"
#include "framework/widgets/ModMenu.h"

namespace game {

using engine::GameObject;
using engine::Ref;
using engine::Vec3;

namespace {

constexpr float kFlightEnd = 0.4f;       // curve parameter at the counter
// Seconds of game time per unit of curve parameter: 0.4 * 2.5 = 1 s.
constexpr float kSecondsPerUnit = 2.5f;  // so the flight takes 1 s

// A curve through three keys at 0, 0.2 and 0.4: flat at both ends, the middle
// slope smoothed from its neighbours (cubic Hermite between the keys).
float Curve(float v0, float v1, float v2, float t) {
    // The average of the two chord slopes, (v1 - v0) / 0.2 and (v2 - v1) / 0.2. With keys 0, 20,
    // 100 it is 250 per unit, and at t = 0.1 the curve gives 0.5 * 20 - 0.125 * 0.2 * 250 = 3.75.
    const float m1 = (v2 - v0) / kFlightEnd;
    auto hermite = [](float a, float ma, float b, float mb, float h, float u) {
        const float u2 = u * u, u3 = u2 * u;
        return (2 * u3 - 3 * u2 + 1) * a + (u3 - 2 * u2 + u) * h * ma + (-2 * u3 + 3 * u2) * b +
               (u3 - u2) * h * mb;
    };
    // Outside the keys the end values hold, so a late last step lands exactly on v2.
    if (t <= 0) return v0;
    if (t >= kFlightEnd) return v2;
    if (t < 0.2f) return hermite(v0, 0, v1, m1, 0.2f, t / 0.2f);
    return hermite(v1, m1, v2, 0, 0.2f, (t - 0.2f) / 0.2f);
}

// The centre of a UI object in canvas pixels.
Vec3 CanvasCentre(const Ref<GameObject>& o) {
    if (!o) return {};
    const engine::Rect r = engine::RectTransform::Compute(*o).CanvasBounds();
    return {r.CenterX(), r.CenterY(), 0};
}

}  // namespace

void CoinDiamond::Register() {
    engine::ComponentRegistry::Register<CoinDiamond>("CoinDiamond")
        .Field("txtCoin", &CoinDiamond::txtCoin)
        .Field("txtDiamond", &CoinDiamond::txtDiamond)
        .Field("trsCoin", &CoinDiamond::trsCoin)
        .Field("trsDiamond", &CoinDiamond::trsDiamond);
}

void CoinDiamond::Awake() {
    // A second counter leaves a living first one in place; once that is gone, the next to awake
    // takes over.
    if (!Ins()) ins_ = GetId();
}

void CoinDiamond::Start() {
    Refresh();
}

void CoinDiamond::OnEnable() {
    GameEvents::EventOnRefreshCoinDiamond.Register(
        EventListener::Of(this, &CoinDiamond::OnRefresh));
}

void CoinDiamond::OnDisable() {
    // Built from the same object and method as in OnEnable, which is how the listener to remove is
    // identified.
    GameEvents::EventOnRefreshCoinDiamond.Remove(EventListener::Of(this, &CoinDiamond::OnRefresh));
}

void CoinDiamond::Refresh() {
    GameModule* game = Client::FindModule<GameModule>();
    if (txtCoin && game) txtCoin->SetText(std::to_string(game->PlayerGold()));
}

void CoinDiamond::BtnAddCoin() {
    if (auto menu = yondo::ui::ModMenu::Ins()) {
        menu->Overlay(std::vector<std::string>{"UI/AlphaBGBlock", "UI/ShopPropDialog"});
    }
}

void CoinDiamond::BtnAddDiamond() {
    engine::Ref<Client> host = Client::Ins();
    // A missing host or config counts as no purchase support and leads to AddDiamondDialog.
    const bool iap = host && host->Config && host->Config->SupportIAP;
    if (iap) return BtnAddCoin();
    if (auto menu = yondo::ui::ModMenu::Ins()) {
        menu->Overlay(std::vector<std::string>{"UI/AlphaBGBlock", "UI/AddDiamondDialog"});
    }
}

void CoinDiamond::GetCurrencyEff(Vec3 posSpawn, CurrencyType type) {
    Ref<GameObject> target;
    if (type == CurrencyType::Diamond) {
        goEff = yondo::LResources::LoadTemplate("Effect/Eff_Diamond");
        target = trsDiamond;
    } else if (type == CurrencyType::Coin) {
        goEff = yondo::LResources::LoadTemplate("Effect/Eff_Coin");
        target = trsCoin;
    }
    auto tip = yondo::ui::ModTip::Ins();
    if (!goEff || !tip) return;
    // Without a target the offset is zero, so the icons only swing out along the bend and return
    // to where they began.
    const Vec3 to = target ? CanvasCentre(target) : posSpawn;
    // The upper bound is exclusive: 3 to 9 icons.
    const int count = GetEngine().GetRandom().Range(3, 10);
    for (int i = 0; i < count; ++i) {
        Ref<GameObject> icon = GetEngine().GetResources().Instantiate(
            *goEff, Ref<GameObject>(tip->GetGameObject()), "Effect/Eff_Coin");
        if (!icon) return;
        icon->SetLocalScale(Vec3::One());
        icon->SetLocalEulerAngles({});
        // Whatever stops the flight, the icon goes when it would have arrived.
        engine::Tweens::DelayedCall(1.05f, [icon] {
            if (icon) icon->GetScene().Destroy(icon);
        }).SetTarget(icon);
        // Canvas pixels count from the corner, the icon's local position from the canvas centre.
        // This must be set before Fly runs, which takes its start from it.
        icon->SetLocalPosition(posSpawn -
                               Vec3{engine::canvas::kWidth / 2, engine::canvas::kHeight / 2, 0});
        std::erase_if(icons_, [](const Ref<GameObject>& o) { return !o; });
        icons_.push_back(icon);
        // A difference of two canvas points, so it needs no shift of origin.
        StartRoutine(Fly(icon, to - posSpawn));
    }
}

engine::Routine CoinDiamond::Fly(Ref<GameObject> icon, Vec3 offset) {
    engine::Random& random = GetEngine().GetRandom();
    const Vec3 start = icon->GetLocalPosition();
    const Vec3 end = start + offset;
    const float bendX = start.x + random.Range(-50.0f, 50.0f);
    const float bendY = start.y + random.Range(-50.0f, 0.0f);
    const double startTime = GetEngine().GetTime().time;
    for (;;) {
        const float t =
            static_cast<float>(GetEngine().GetTime().time - startTime) / kSecondsPerUnit;
        if (icon) {
            icon->SetLocalPosition(
                {Curve(start.x, bendX, end.x, t), Curve(start.y, bendY, end.y, t), 0});
        }
        // Tested after the move, so the icon has been placed at its end before the loop stops.
        if (t >= kFlightEnd || !icon) break;
        co_await engine::WaitForFixedUpdate();
    }
    if (icon) icon->GetScene().Destroy(icon);
}

int CoinDiamond::Flying() const {
    int n = 0;
    // Counts live handles rather than the list's size, because dead ones are swept only when a new
    // icon is launched.
    for (const Ref<GameObject>& o : icons_) n += o ? 1 : 0;
    return n;
}

}  // namespace game
