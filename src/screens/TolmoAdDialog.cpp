/*
 * Opens the advert dialog, fills it and passes the outcome of the reward to whoever opened it.
 * Show packs the caller's callback into the dialog's arguments, OnUIShow resets the controls and
 * takes the advert from AdsModule, and OnUIShowArgs unpacks the callback. The picture and the
 * reward both arrive through callbacks that may outlive the dialog, so each checks that it is
 * still there. OnUIClose lets go of the advert.
 */
#include "screens/TolmoAdDialog.h"

#include <string>
#include <utility>
#include <vector>

#include "client/Client.h"
#include "engine/core/Log.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/RawImage.h"
#include "framework/widgets/CommonTip.h"
#include "framework/widgets/ModMenu.h"
#include "platform/AdsModule.h"
#include "platform/TolmoAdInfo.h"

namespace game {

using engine::GameObject;
using engine::Ref;

namespace {

AdsModule* Ads() {
    return Client::FindModule<AdsModule>();
}

void SetShown(const Ref<GameObject>& o, bool on) {
    if (o) o->SetActive(on);
}

template <class C>
void SetShown(const Ref<C>& c, bool on) {
    if (c) c->GetGameObject().SetActive(on);
}

}  // namespace

void TolmoAdDialog::Register() {
    engine::ComponentRegistry::Register<TolmoAdDialog>("TolmoAdDialog")
        .Field("img", &TolmoAdDialog::img)
        .Field("QRCode", &TolmoAdDialog::QRCode)
        .Field("btnBack", &TolmoAdDialog::btnBack)
        .Field("btnReward", &TolmoAdDialog::btnReward)
        .Field("goInstall", &TolmoAdDialog::goInstall)
        .Field("goView", &TolmoAdDialog::goView);
}

void TolmoAdDialog::Show(std::function<void(bool)> onReward) {
    AdsModule* ads = Ads();
    // Without an advert the callback is dropped uncalled, so a caller must not wait for an answer.
    if (!ads || !ads->GetTolmoAdInfo()) return;
    // The callback must go in as exactly std::function<void(bool)>, since OnUIShowArgs casts to
    // that type and ignores anything else.
    yondo::ui::ModMenu::OverlayDialog(kTemplate, yondo::ui::UIArgs{std::move(onReward)});
}

void TolmoAdDialog::Awake() {
    if (btnBack) btnBack->onClick.AddListener(*this, &TolmoAdDialog::OnCloseClick);
    if (btnReward) btnReward->onClick.AddListener(*this, &TolmoAdDialog::GetReward);
}

void TolmoAdDialog::OnUIShow(const yondo::ui::UIArgs& args) {
    SingleUiBehaviour::OnUIShow(args);
    AdsModule* ads = Ads();
    info = ads ? ads->GetTolmoAdInfo() : nullptr;
    // Drops the callback of an earlier showing. OnUIShowArgs has to run after this line for its
    // own callback to survive.
    onReward = nullptr;
    const bool view = info && info->ADType == TolmoAdType::View;
    SetShown(goInstall, !view);
    SetShown(goView, view);
    if (img) img->SetTexture(engine::SpriteHandle{});
    // The QR code stays hidden until ShowPicture has a texture for it.
    SetShown(QRCode, false);
    ShowPicture();
    SetShown(btnBack, false);
    StartRoutine(ShowBackLater());
}

void TolmoAdDialog::OnUIShowArgs(const yondo::ui::UIArgs& args) {
    if (args.size() == 1) {
        if (const auto* cb = std::any_cast<std::function<void(bool)>>(&args[0])) onReward = *cb;
    }
}

void TolmoAdDialog::ShowPicture() {
    if (!info) return;
    Ref<TolmoAdDialog> self(this);
    // Held weakly so that a pending load does not keep the advert alive. A late result is ignored
    // once the dialog is gone or holds another advert.
    std::weak_ptr<TolmoAdInfo> shown = info;
    info->LoadADTextureAysnc([self, shown] {
        std::shared_ptr<TolmoAdInfo> advert = shown.lock();
        if (!self || !advert || self->info != advert) return;
        if (self->img && advert->ADTexture) self->img->SetTexture(advert->ADTexture);
        if (self->QRCode && advert->QRCodeTexture) {
            self->QRCode->SetTexture(advert->QRCodeTexture);
            SetShown(self->QRCode, true);
        }
    });
}

engine::Routine TolmoAdDialog::ShowBackLater() {
    co_await engine::WaitForSecondsRealtime(kBackDelay);
    SetShown(btnBack, true);
}

void TolmoAdDialog::GetReward() {
    if (!info) return;
    if (info->IsRewarded) {
        yondo::ui::CommonTip::Show(kAlreadyRewarded);
        return;
    }
    Ref<TolmoAdDialog> self(this);
    info->GetReward([self](bool reward) {
        if (!self) return;
        // Copied first, so the call below does not depend on the dialog's state after closing. An
        // unpaid reward leaves the dialog open but is still reported as false.
        std::function<void(bool)> cb = self->onReward;
        if (reward) self->OnCloseClick();
        if (cb) cb(reward);
    });
}

void TolmoAdDialog::OnCloseClick() {
    if (Ref<yondo::ui::ModMenu> menu = yondo::ui::ModMenu::Ins()) menu->Back(false);
}

void TolmoAdDialog::OnUIClose() {
    if (AdsModule* ads = Ads()) ads->CloseTolmoAd();
    // With no advert held, a picture that loads after closing fails the comparison in ShowPicture.
    info.reset();
    SingleUiBehaviour::OnUIClose();
}

}  // namespace game
