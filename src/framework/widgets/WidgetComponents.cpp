/*
 * Ties the widget classes and their fields to the names that templates use, then builds the roots
 * of the menu scene. CreateMenuRoots runs the registration itself before it instantiates
 * templates, so the component names are known by then. The strings are the link between templates
 * and code: a class or member may be renamed in C++ as long as its string stays the same.
 */
#include "framework/widgets/WidgetComponents.h"

#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "framework/localization/UResources.h"
#include "framework/widgets/AudioManager.h"
#include "framework/widgets/AutoAudioBtn.h"
#include "framework/widgets/Black.h"
#include "framework/widgets/ButtonFeedback.h"
#include "framework/widgets/CommonTip.h"
#include "framework/widgets/LocalImg.h"
#include "framework/widgets/MenuBackBtn.h"
#include "framework/widgets/ModMenu.h"
#include "framework/widgets/PlaySfxOnEnable.h"
#include "framework/widgets/ShineItem.h"
#include "framework/widgets/TweenOnUIShow.h"
#include "framework/widgets/UIFadeIn.h"
#include "framework/widgets/WaitTip.h"
#include "framework/widgets/WaitingDialog.h"

namespace yondo::ui {

using engine::ComponentRegistry;

namespace {

// Registers the four fields that the feedback kinds inherit. For T = UIButtonScale, &T::hover has
// the type Vec3 UIButtonFeedback::*, because the member belongs to the base; the cast makes it
// Vec3 UIButtonScale::*, a member pointer of the class being registered.
template <class T>
void RegisterFeedback(const char* name) {
    ComponentRegistry::Register<T>(name)
        .Field("tweenTarget", static_cast<decltype(T::tweenTarget) T::*>(&T::tweenTarget))
        .Field("hover", static_cast<decltype(T::hover) T::*>(&T::hover))
        .Field("pressed", static_cast<decltype(T::pressed) T::*>(&T::pressed))
        .Field("duration", static_cast<decltype(T::duration) T::*>(&T::duration));
}

}  // namespace

// A new widget needs an entry here before a template can name it, with one Field for each member
// the template may set.
void RegisterWidgetComponents() {
    static bool done = false;
    if (done) return;
    done = true;
    ComponentRegistry::Register<ModMenu>("ModMenu");
    ComponentRegistry::Register<ModTip>("ModTip");
    ComponentRegistry::Register<MenuBackBtn>("MenuBackBtn")
        .Field("destroy", &MenuBackBtn::destroy)
        .Field("dontRespondToEscapeKey", &MenuBackBtn::dontRespondToEscapeKey);
    ComponentRegistry::Register<CommonTip>("CommonTip")
        .Field("CanvasGroup", &CommonTip::CanvasGroup)
        .Field("Content", &CommonTip::Content);
    ComponentRegistry::Register<WaitTip>("WaitTip").Field("CanvasGroup", &WaitTip::CanvasGroup);
    ComponentRegistry::Register<WaitingDialog>("WaitingDialog");
    ComponentRegistry::Register<Black>("Black").Field("CanvasGroup", &Black::CanvasGroup);
    // These three differ only in how they read and write the target, so one helper serves them;
    // mStarted is not offered to templates.
    RegisterFeedback<UIButtonScale>("UIButtonScale");
    RegisterFeedback<UIButtonOffset>("UIButtonOffset");
    RegisterFeedback<UIButtonRotation>("UIButtonRotation");
    ComponentRegistry::Register<UIButtonActivate>("UIButtonActivate")
        .Field("target", &UIButtonActivate::target)
        .Field("state", &UIButtonActivate::state);
    ComponentRegistry::Register<AudioPlayer>("AudioPlayer")
        .Field("saveKey", &AudioPlayer::saveKey)
        .Field("defalutVol", &AudioPlayer::defalutVol);
    ComponentRegistry::Register<AudioManager>("AudioManager")
        .Field("MusicPlayer", &AudioManager::MusicPlayer)
        .Field("SfxPlayer", &AudioManager::SfxPlayer)
        .Field("VoicePlayer", &AudioManager::VoicePlayer)
        .Field("MusicList", &AudioManager::MusicList)
        .Field("Bgm", &AudioManager::Bgm)
        .Field("BallFly", &AudioManager::BallFly)
        .Field("BallUp", &AudioManager::BallUp)
        .Field("GameWin", &AudioManager::GameWin)
        .Field("Star", &AudioManager::Star)
        .Field("WinDialog", &AudioManager::WinDialog)
        .Field("GetCoin", &AudioManager::GetCoin)
        .Field("OpenBox", &AudioManager::OpenBox);
    ComponentRegistry::Register<AutoAudioBtn>("AutoAudioBtn")
        .Field("AudioClipPath", &AutoAudioBtn::AudioClipPath);
    ComponentRegistry::Register<PlaySfxOnEnable>("PlaySfxOnEnable")
        .Field("clip", &PlaySfxOnEnable::clip);
    ComponentRegistry::Register<TweenOnUIShow>("TweenOnUIShow");
    ComponentRegistry::Register<UIFadeIn>("UIFadeIn")
        .Field("onlyOnResume", &UIFadeIn::onlyOnResume);
    ComponentRegistry::Register<ShineItem>("ShineItem").Field("image", &ShineItem::image);
    ComponentRegistry::Register<LocalImg>("LocalImg")
        .Field("imgZH", &LocalImg::imgZH)
        .Field("imgEN", &LocalImg::imgEN);
    // TweenOnUIShow restarts components of this engine type on its own object, so templates need a
    // name for it too.
    ComponentRegistry::Register<engine::TweenAnimation>("TweenAnimation");
}

void CreateMenuRoots(engine::Scene& scene) {
    RegisterWidgetComponents();
    engine::Ref<engine::GameObject> menu = scene.Create("ModMenu");
    // The rectangle and the canvas go on before ModMenu, so both are already there when it is
    // added.
    menu->AddComponent<engine::RectTransform>();
    menu->AddComponent<engine::Canvas>();
    menu->AddComponent<ModMenu>();
    // The results are not kept: other code reaches these objects through ModTip::Ins() and
    // AudioManager::Ins().
    UResources::Instantiate("Widgets/ModTip");
    UResources::Instantiate("Widgets/AudioManager");
}

}  // namespace yondo::ui
