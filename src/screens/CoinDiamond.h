#pragma once
// CoinDiamond: the coin and diamond counter of the main screens, and the
// coins and diamonds that fly into it.
//
//   CoinDiamond::Ins()->GetCurrencyEff(buttonCentre, CurrencyType::Coin);
//
// The counter shows the player's coins when it starts and whenever the wallet
// says they changed. A flight sends 3 to 9 icons ("Effect/Eff_Coin" or
// "Effect/Eff_Diamond") from a canvas position to the counter along a curve
// with a random bend; each arrives after 1 s of game time and is destroyed.
// Icons are held by handle, so one destroyed on the way is simply skipped.

#include <any>
#include <vector>

#include "economy/CurrencyType.h"
#include "engine/core/Ref.h"
#include "engine/math/Vec3.h"
#include "engine/resources/TemplateNode.h"
#include "engine/routine/Routine.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
class Text;
}  // namespace engine

namespace game {

class ClientEvent;

class CoinDiamond : public engine::Component {
public:
    // The first counter created, while it lives.
    static engine::Ref<CoinDiamond> Ins() { return engine::Ref<CoinDiamond>::FromId(ins_); }
    static void Register();

    engine::Ref<engine::Text> txtCoin;
    engine::Ref<engine::Text> txtDiamond;
    engine::Ref<engine::GameObject> trsCoin;
    engine::Ref<engine::GameObject> trsDiamond;
    engine::TemplateRef goEff;

    // posSpawn: where the icons start, in canvas pixels.
    void GetCurrencyEff(engine::Vec3 posSpawn, CurrencyType type);
    void BtnAddCoin();
    void BtnAddDiamond();

    // Icons in the air.
    int Flying() const;

protected:
    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void Refresh();
    void OnRefresh(const ClientEvent&, const std::vector<std::any>&) { Refresh(); }
    engine::Routine Fly(engine::Ref<engine::GameObject> icon, engine::Vec3 target);

    static inline engine::ObjectId ins_;
    std::vector<engine::Ref<engine::GameObject>> icons_;
};

}  // namespace game
