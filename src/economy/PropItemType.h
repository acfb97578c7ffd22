#pragma once
// The four props the player keeps stocks of; the numbers are the ones the prop
// dialogs and the purchase records use.

namespace game {

enum class PropItemType : int {
    Prop_Revoke = 0,  // undo
    Prop_Trans = 1,   // shuffle
    Prop_Magic = 2,   // auto-finish
    Prop_Bottle = 3,  // extra bottle
};

}  // namespace game
