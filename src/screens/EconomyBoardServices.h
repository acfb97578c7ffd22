#pragma once
// What the board asks of the economy, answered by the live host's GameModule and
// PlayerModule: the pot a completed bottle fills, the gift bar's increment and the
// won-level count of a win, the move flag the prop tutorial waits for, the review
// prompt's state (the prompt itself and the bottle's shake through the native
// bridge), the extra bottle paid from the VIP's daily bottles or the bought ones,
// and the shop's style selections the board draws with. Everything else keeps the stand-in
// behaviour of BoardServices, and so does everything here while no host runs (a board on its own).

#include "puzzle/BoardServices.h"

namespace game {

class EconomyBoardServices : public BoardServices {
public:
    // The shop's selections.
    StyleIds CurrentStyles() const override;
    void AddBankMoney() override;
    void SetAddProgressNum(int amount) override;
    void AddPlayNum() override;
    void SetStartGuide() override;
    // A VIP spends one of the day's VIP bottles while any are left, anyone else one
    // bought bottle; false when that stock is empty (the bottle purchase dialog's turn).
    bool SpendExtraBottle() override;
    // The undo tutorial waits for the player's first move; the others show at once.
    void CheckGuide(int propHint) override;
    bool IsAlreadyPraise() const override;
    void SetAlreadyPraise(bool on) override;
    bool IsFirstPraise() const override;
    void SetFirstPraise(bool on) override;
    // On the menu's widgets when the scene has them: the effects channel (so the
    // player's volume counts) and the floating tip.
    void PlaySound(std::string_view clip) override;
    void ShowTip(std::string_view key, std::string_view arg = {}) override;
    // Through the host's native bridge; a call the device side refuses is logged and
    // the board goes on.
    void Vibrate(int duration, int amplitude) override;
    void RequestReview() override;
};

}  // namespace game
