#pragma once
// TolmoAdDialog: the in-house advert of TV builds ("UI/TolmoAdDialog", over
// "UI/AlphaBGBlock"). It shows the advert's picture and the QR code of its link
// for a phone, a caption for the kind of advert (an app to install, a page to
// view), the reward button, and a back button that appears after 3 seconds so the
// advert is seen first. Closing it fetches the next advert.
//
//   TolmoAdDialog::Show([](bool rewarded) { ... });   // with the advert held

#include <functional>
#include <memory>

#include "engine/core/Ref.h"
#include "engine/routine/Routine.h"
#include "framework/ui_stack/UIBehaviour.h"

namespace engine {
class Button;
class GameObject;
class RawImage;
}  // namespace engine

namespace game {

class TolmoAdInfo;

class TolmoAdDialog : public yondo::ui::SingleUiBehaviour<TolmoAdDialog> {
public:
    static constexpr const char* kTemplate = "UI/TolmoAdDialog";
    // Seconds before the back button shows.
    static constexpr float kBackDelay = 3.0f;
    // Tip for a second reward of the same advert.
    static constexpr const char* kAlreadyRewarded = "奖励已经领取过啦";

    static void Register();
    // Opens the dialog with the advertising module's advert; nothing without one.
    static void Show(std::function<void(bool)> onReward);

    // Controls, bound by the template
    engine::Ref<engine::RawImage> img, QRCode;
    engine::Ref<engine::Button> btnBack, btnReward;
    engine::Ref<engine::GameObject> goInstall, goView;

    // The advert shown and what hears of its reward.
    std::shared_ptr<TolmoAdInfo> info;
    std::function<void(bool)> onReward;

    // The reward button: asks for the reward once; closes on a reward paid.
    void GetReward();
    // The back button.
    void OnCloseClick();

    void OnUIShow(const yondo::ui::UIArgs& args) override;
    void OnUIShowArgs(const yondo::ui::UIArgs& args) override;
    void OnUIClose() override;

protected:
    void Awake() override;

private:
    void ShowPicture();
    engine::Routine ShowBackLater();
};

}  // namespace game
