#pragma once
// What the desktop device shows on the main loop: the simulated advert over
// everything (the game below gets no taps while it is up), the banner strip at
// the bottom of the screen, and the short shake of the whole picture that stands
// in for vibration. One root object, "DesktopDevice", on a canvas above every
// other (dialogs, tips and the fade cover included).
//
// An advert runs on unscaled frame time, so a dialog that stops the game's time
// does not stop it, and headless frames advance it as they do everything else.
//
//   rewarded video   "Reward in 5" counts down; the close button is there from
//                    the start. Closed before the end: not watched. At the end
//                    it reads "Reward earned!" and closes itself a moment later.
//   interstitial     "Skip in 3" counts down; then the close button shows and
//                    closing it is the end.
//
// Main thread only. The screen does not know the device: what it reports goes
// to the callbacks handed in with the advert.

#include <functional>

#include "engine/core/Ref.h"
#include "engine/render/Vec2.h"
#include "engine/scene/Component.h"

namespace engine {
class Engine;
class GameObject;
class Image;
class Text;
}  // namespace engine

namespace game {

enum class DesktopAdvertKind { Video = 0, Interstitial = 1 };

struct DesktopAdvert {
    DesktopAdvertKind kind = DesktopAdvertKind::Video;
    // The countdown: a video's length, an interstitial's wait before it may be closed.
    float seconds = 5;
    // Closes itself at the first moment it may (a bot watching to the end).
    bool autoClose = false;
    // Once, when it shows.
    std::function<void()> onShown;
    // Once, when it goes: watched is true when the countdown had run out.
    std::function<void(bool watched)> onClosed;
};

class DesktopDeviceScreen : public engine::Component {
public:
    static constexpr const char* kObjectName = "DesktopDevice";
    // Above every screen canvas and the tips (500).
    static constexpr int kSortOrder = 30000;
    // The banner strip's height along the bottom edge, in canvas pixels.
    static constexpr float kBannerHeight = 80;
    // How long a watched video stays on "Reward earned!" before it closes.
    static constexpr float kEarnedHold = 1.5f;

    // A new root object with the screen on it, in the engine's scene.
    static engine::Ref<DesktopDeviceScreen> Create(engine::Engine& engine);

    // Adverts
    // Shows `advert` and calls its onShown; false, and nothing changes, while
    // another one is up.
    bool ShowAdvert(DesktopAdvert advert);
    bool IsAdvertUp() const { return up_; }
    // Seconds left on the countdown (0 once it ran out; 0 with no advert up).
    float GetSecondsLeft() const;
    // The close button. An interstitial still counting down stays.
    void Close();

    // Banner
    // Shows or hides the strip; saying it twice changes nothing.
    void SetBanner(bool shown);
    bool IsBannerShown() const;

    // Shake
    // Moves the whole picture a few pixels about its place, dying away over `seconds`.
    void Shake(float seconds, float pixels);
    bool IsShaking() const { return shakeLeft_ > 0; }

protected:
    void Awake() override;
    void Update() override;
    void OnDestroy() override;

private:
    void Build();
    void Refresh();
    void Finish(bool watched);
    void UpdateShake(float dt);
    engine::Vec2 ShakeOffset() const;

    engine::Ref<engine::GameObject> advertRoot_, banner_, closeButton_;
    engine::Ref<engine::Text> countdown_, hint_;
    engine::Ref<engine::Image> picture_, progress_;
    engine::Ref<engine::GameObject> balls_[4];

    DesktopAdvert advert_;
    bool up_ = false;
    float left_ = 0;     // countdown; below 0 past its end
    float elapsed_ = 0;  // since the advert showed, for its animation
    float shakeLeft_ = 0, shakeTotal_ = 0, shakePixels_ = 0;
};

}  // namespace game
