#pragma once
// WallPaper: the backdrop behind the board and the menus. A screen template holds
// it on a backdrop canvas; its first child carries the picture (`rawWallPaper`),
// and the backdrop shows the wallpaper the board draws with (the controller's
// currentWallpaperID) from its first frame on.
//
//   WallPaper::ChangeBGSistyle();          // every backdrop: the controller's wallpaper
//   WallPaper::ChangeWallPaperInGame(3);   // a wallpaper tried for one level
//
// Ins() is the backdrop created last; the statics reach every live one.

#include <string>

#include "engine/core/Ref.h"
#include "framework/pool/Singleton.h"

namespace engine {
class RawImage;
}

namespace game {

class WallPaper : public yondo::Singleton<WallPaper> {
public:
    static void Register();
    // The texture of wallpaper `id`.
    static std::string TexturePath(int id);
    // Every backdrop shows the controller's current wallpaper (1 without a
    // controller), and the economy notes it as the wallpaper shown.
    static void ChangeBGSistyle();
    // Every backdrop shows wallpaper `index`, or hides while no wallpaper has been
    // applied yet (the economy's CurrentPaperIndex is 0).
    static void ChangeWallPaperInGame(int index);
    // The controller's wallpaper, else the shop's selection, else 1.
    static int CurrentId();

    engine::Ref<engine::RawImage> rawWallPaper;

    // Shows wallpaper `id` on this backdrop; false (logged) when it has no picture.
    bool Show(int id);
    void Hide();
    int ShownId() const { return shown_; }

protected:
    void Awake() override;
    void Start() override;
    void OnDestroy() override;

private:
    int shown_ = 0;
};

}  // namespace game
