/*
 * Builds one tree of UI objects when the component wakes, a banner strip and an advert cover, and
 * afterwards switches them on and off instead of making new ones. ShowAdvert takes an advert with
 * its callbacks and grabs the back key; Update then runs the countdown, and Refresh turns it into
 * texts, the close button and the progress bar. Closing by button, by back key, by time or by
 * destruction ends in Finish, which releases the key and reports the outcome. The shake has its
 * own timer and shifts the renderer's picture, not the tree.
 */
#include "platform/DesktopDeviceScreen.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "engine/core/Engine.h"
#include "engine/input/Input.h"
#include "engine/render/Graphics.h"
#include "engine/scene/GameObject.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "framework/localization/LString.h"
#include "framework/localization/LocalizedUtil.h"

namespace game {

namespace {

using engine::Color;
using engine::GameObject;
using engine::Ref;
using engine::Vec2;
using yondo::LocalizedUtil;
using yondo::LString;

constexpr float kPi = 3.14159265f;

// The colours the advert's picture drifts through, one every two seconds.
constexpr Color kPictureColours[] = {
    Color::FromBytes(0x5B, 0x8D, 0xEF), Color::FromBytes(0x8E, 0x6C, 0xEF),
    Color::FromBytes(0xE8, 0x6C, 0x9E), Color::FromBytes(0xF2, 0xA6, 0x5A),
    Color::FromBytes(0x4C, 0xBF, 0x9A)};
constexpr float kColourSeconds = 2.0f;
constexpr const char* kBallSprites[] = {"Style1_Ball1", "Style1_Ball3", "Style1_Ball5",
                                        "Style1_Ball7"};

// Linear blend of all four channels: t = 0 gives a and t = 1 gives b. Nothing clamps t, so the
// caller keeps it within 0 to 1, as Update does by passing a fractional part.
Color Mix(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
}

// A child of `parent` placed by anchors, pivot, size and position.
Ref<GameObject> Place(GameObject& parent, const char* name, Vec2 anchorMin, Vec2 anchorMax,
                      Vec2 pivot, Vec2 size, Vec2 position) {
    // Where the anchors span the parent, the size is a difference from the parent's size and not a
    // length: a width of -80 leaves the object 80 narrower than its parent. With both anchors on
    // one point it is the plain size.
    Ref<GameObject> object = parent.GetScene().Create(name, Ref<GameObject>(&parent));
    Ref<engine::RectTransform> rect = object->AddComponent<engine::RectTransform>();
    rect->SetAnchors(anchorMin, anchorMax);
    rect->pivot = pivot;
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return object;
}

Ref<GameObject> Centered(GameObject& parent, const char* name, Vec2 size, Vec2 position) {
    return Place(parent, name, {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, size, position);
}

// The colour goes on with or without a sprite, so callers that want a sprite in its own colours
// pass white. Without a sprite the image is a plain coloured area, which is how the banner strip
// and the advert's cover are made.
Ref<engine::Image> Fill(GameObject& object, Color colour, const char* sprite = nullptr,
                        bool sliced = false) {
    Ref<engine::Image> image = object.AddComponent<engine::Image>();
    image->SetColor(colour);
    if (sprite) image->SetSprite("UI", sprite);
    if (sliced) image->SetType(engine::ImageType::Sliced);
    return image;
}

Ref<engine::Text> Label(GameObject& object, std::string text, float size, Color colour,
                        engine::TextAnchor alignment, bool bold = false) {
    Ref<engine::Text> label = object.AddComponent<engine::Text>();
    label->SetText(std::move(text));
    label->SetFontSize(size);
    label->SetColor(colour);
    label->SetAlignment(alignment);
    label->SetBold(bold);
    // Text may shrink to fit its box, but not below 60% of the size asked for: a label of 30 stops
    // at 18. A longer translation therefore has some room before the box has to grow.
    label->SetBestFit(true, size * 0.6f);
    return label;
}

}  // namespace

Ref<DesktopDeviceScreen> DesktopDeviceScreen::Create(engine::Engine& engine) {
    Ref<GameObject> root = engine.GetScene().Create(kObjectName);
    // Without a root object there is no screen, and the caller gets an empty reference to test
    // for.
    if (!root) return {};
    return root->AddComponent<DesktopDeviceScreen>();
}

void DesktopDeviceScreen::Awake() {
    Build();
}

// [SECTION] The tree

void DesktopDeviceScreen::Build() {
    GameObject& root = GetGameObject();
    root.AddComponent<engine::RectTransform>()->Stretch();
    root.AddComponent<engine::Canvas>()->SetSortOrder(kSortOrder);
    const Color white = Color::White();
    const Color gold = Color::FromBytes(0xF5, 0xC5, 0x42);
    const Color dark = Color::FromBytes(0x1E, 0x2A, 0x3A);

    // The banner: a strip along the bottom edge. Taps on it stop there.
    banner_ = Place(root, "Banner", {0, 0}, {1, 0}, {0.5f, 0}, {0, kBannerHeight}, {0, 0});
    Fill(*banner_, Color::FromBytes(0x1E, 0x2A, 0x3A, 0xF2));
    Ref<GameObject> badge =
        Place(*banner_, "Badge", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {68, 48}, {20, 0});
    Fill(*badge, white, "Btn_Yellow", true);
    Label(*Centered(*badge, "Label", {60, 36}, {0, 0}), LocalizedUtil::T(LString::DesktopAd_Badge),
          22, dark, engine::TextAnchor::MiddleCenter, true);
    // The balls start at 100, 136 and 172 and are 40 wide, so neighbours overlap by 4 and the last
    // one ends at 212. The text begins at 224; moving or adding a ball has to leave that gap.
    for (int i = 0; i < 3; ++i)
        Fill(*Place(*banner_, "Ball", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, 40},
                    {100.0f + 36.0f * static_cast<float>(i), 0}),
             white, kBallSprites[i]);
    // The text box is 400 narrower than the strip and starts 224 from the left, which leaves 176
    // free on the right. The button placed next takes 160 of that, its 140 of width and 20 of
    // margin.
    Label(*Place(*banner_, "Text", {0, 0}, {1, 1}, {0, 0.5f}, {-400, -16}, {224, 0}),
          LocalizedUtil::T(LString::DesktopAd_Banner_Text), 26, white,
          engine::TextAnchor::MiddleLeft);
    Ref<GameObject> play =
        Place(*banner_, "Play", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {140, 56}, {-20, 0});
    Fill(*play, white, "Btn_Green", true);
    Label(*Centered(*play, "Label", {130, 50}, {0, 2}), LocalizedUtil::T(LString::DesktopAd_Button),
          26, white, engine::TextAnchor::MiddleCenter, true);
    banner_->SetActive(false);

    // The advert: a dark cover over everything, which also takes every tap. The
    // game shows through faintly, as it does behind a video on a phone that is
    // still drawing it.
    advertRoot_ = Place(root, "Advert", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0});
    Fill(*advertRoot_, Color::FromBytes(0x0B, 0x10, 0x20, 0xEB));

    Ref<GameObject> header =
        Place(*advertRoot_, "Header", {0, 1}, {1, 1}, {0.5f, 1}, {0, 120}, {0, 0});
    Ref<GameObject> titleBadge =
        Place(*header, "Badge", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {68, 48}, {28, 0});
    Fill(*titleBadge, white, "Btn_Yellow", true);
    Label(*Centered(*titleBadge, "Label", {60, 36}, {0, 0}),
          LocalizedUtil::T(LString::DesktopAd_Badge), 22, dark, engine::TextAnchor::MiddleCenter,
          true);
    Label(*Place(*header, "Title", {0, 0}, {0, 1}, {0, 0.5f}, {300, 0}, {108, 0}),
          LocalizedUtil::T(LString::DesktopAd_Title), 32, white, engine::TextAnchor::MiddleLeft,
          true);
    countdown_ = Label(*Place(*header, "Countdown", {1, 0}, {1, 1}, {1, 0.5f}, {300, 0}, {-120, 0}),
                       "", 30, gold, engine::TextAnchor::MiddleRight, true);
    closeButton_ = Place(*header, "Close", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {76, 76}, {-24, 0});
    Fill(*closeButton_, white, "Icon_Close");
    closeButton_->AddComponent<engine::Button>()->onClick.AddListener(*this,
                                                                      &DesktopDeviceScreen::Close);

    // The picture: a card whose colour drifts, four balls bouncing on it, the
    // name of the game and a call to play.
    Ref<GameObject> card = Centered(*advertRoot_, "Picture", {600, 780}, {0, 10});
    picture_ = Fill(*card, kPictureColours[0], "Panel_Cell", true);
    Ref<GameObject> stage = Centered(*card, "Stage", {540, 300}, {0, 200});
    Fill(*stage, Color{1, 1, 1, 0.16f}, "Panel_Tip", true);
    // The centres lie at -195, -65, 65 and 195, even about the middle of the card. Update computes
    // the same x again on each frame of an advert, so a change here must be made there too.
    for (int i = 0; i < 4; ++i) {
        balls_[i] =
            Centered(*card, "Ball", {104, 104}, {-195.0f + 130.0f * static_cast<float>(i), 170});
        Fill(*balls_[i], white, kBallSprites[i]);
    }
    Label(*Centered(*card, "Name", {560, 90}, {0, -20}), LocalizedUtil::T(LString::DesktopAd_Name),
          64, white, engine::TextAnchor::MiddleCenter, true);
    Label(*Centered(*card, "Tagline", {540, 100}, {0, -120}),
          LocalizedUtil::T(LString::DesktopAd_Tagline), 30, white,
          engine::TextAnchor::MiddleCenter);
    Ref<GameObject> cta = Centered(*card, "Play", {320, 96}, {0, -270});
    Fill(*cta, white, "Btn_Green", true);
    Label(*Centered(*cta, "Label", {300, 80}, {0, 3}), LocalizedUtil::T(LString::DesktopAd_Button),
          36, white, engine::TextAnchor::MiddleCenter, true);

    // Below the picture: what the player gets, and how far the advert has run.
    hint_ = Label(*Place(*advertRoot_, "Hint", {0, 0}, {1, 0}, {0.5f, 0}, {-80, 60}, {0, 150}), "",
                  28, Color{1, 1, 1, 0.85f}, engine::TextAnchor::MiddleCenter);
    Label(*Place(*advertRoot_, "Note", {0, 0}, {1, 0}, {0.5f, 0}, {-80, 40}, {0, 96}),
          LocalizedUtil::T(LString::DesktopAd_Note), 22, Color{1, 1, 1, 0.45f},
          engine::TextAnchor::MiddleCenter);
    Ref<GameObject> bar =
        Place(*advertRoot_, "Progress", {0, 0}, {1, 0}, {0.5f, 0}, {-80, 10}, {0, 60});
    Fill(*bar, Color{1, 1, 1, 0.18f});
    // The fill stretches over its whole track and shows progress by its fill amount, not by its
    // width, so Refresh has one number between 0 and 1 to set.
    progress_ = Fill(*Place(*bar, "Fill", {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0}, {0, 0}), gold);
    progress_->SetType(engine::ImageType::Filled);
    progress_->SetFillMethod(engine::FillMethod::Horizontal);
    progress_->SetFillAmount(0);
    advertRoot_->SetActive(false);
}

// [SECTION] Adverts

bool DesktopDeviceScreen::ShowAdvert(DesktopAdvert advert) {
    // Refused while another advert is up, and also when there is no tree to show it on. In both
    // cases the callbacks handed in are not called, so the caller has to act on the false itself.
    if (up_ || !advertRoot_) return false;
    advert_ = std::move(advert);
    up_ = true;
    // A negative length counts as zero. Such an advert is already at its end when it appears: with
    // autoClose it goes at the next Update, and a video without it still stays for the kEarnedHold
    // time.
    left_ = std::max(0.0f, advert_.seconds);
    elapsed_ = 0;
    // Last among the screen's children, so it covers the banner too.
    advertRoot_->SetAsLastSibling();
    advertRoot_->SetActive(true);
    // The back key is the advert's while it is up: it closes it where the close
    // button would, and the screens below never hear it.
    GetEngine().GetInput().SetKeyGrab(
        [self = Ref<DesktopDeviceScreen>(this)](engine::Key key, bool down) {
            // Reacts to the release of the key, not the press. The reference is tested first
            // because the grab is held by the input, outside this component.
            if (self && key == engine::Key::Back && !down) self->Close();
        });
    Refresh();
    // The callback is taken out of the advert before it runs, so it cannot run twice. It comes
    // last because it may call back into the screen, even to close the advert, and by now the
    // state and the display are complete.
    if (advert_.onShown) std::exchange(advert_.onShown, nullptr)();
    return true;
}

float DesktopDeviceScreen::GetSecondsLeft() const {
    // The countdown itself goes on below zero while a finished video stays up; callers see 0 for
    // that time.
    return up_ ? std::max(0.0f, left_) : 0.0f;
}

void DesktopDeviceScreen::Close() {
    if (!up_) return;
    // The countdown decides what is reported. A video of 5 seconds closed with 2 left finishes as
    // not watched; closed during the moment after its end, it finishes as watched.
    const bool ended = left_ <= 0;
    if (advert_.kind == DesktopAdvertKind::Interstitial && !ended) return;
    Finish(ended);
}

void DesktopDeviceScreen::Finish(bool watched) {
    // The screen is made free before the callback is called: the flag, the key grab and the cover
    // are done with, and onClosed is moved to a local. The callback may then show the next advert
    // at once without this call undoing it.
    up_ = false;
    GetEngine().GetInput().ClearKeyGrab();
    if (advertRoot_) advertRoot_->SetActive(false);
    if (std::function<void(bool)> closed = std::exchange(advert_.onClosed, nullptr))
        closed(watched);
}

void DesktopDeviceScreen::Refresh() {
    const bool video = advert_.kind == DesktopAdvertKind::Video;
    const bool ended = left_ <= 0;
    // Rounded up, so the number reads 5 from the first moment, still 5 at 4.2, and 1 until the
    // time has really run out.
    const int seconds = static_cast<int>(std::ceil(std::max(0.0f, left_)));
    if (countdown_) {
        if (video)
            countdown_->SetText(ended ? LocalizedUtil::T(LString::DesktopAd_RewardEarned)
                                      : LocalizedUtil::T(LString::DesktopAd_RewardIn, seconds));
        else
            countdown_->SetText(ended ? std::string()
                                      : LocalizedUtil::T(LString::DesktopAd_SkipIn, seconds));
    }
    if (hint_)
        hint_->SetText(video && !ended ? LocalizedUtil::T(LString::DesktopAd_WatchHint)
                                       : std::string());
    // A video may be left at any time (without its reward); an interstitial once it has run.
    if (closeButton_) closeButton_->SetActive(video || ended);
    if (progress_) {
        // Guards the division for an advert without a length; with nothing left its bar is simply
        // full. Normally 2 seconds left of 5 gives 1 - 0.4, a bar filled to 0.6.
        const float length = advert_.seconds > 0 ? advert_.seconds : 1;
        progress_->SetFillAmount(1 - std::max(0.0f, left_) / length);
    }
}

void DesktopDeviceScreen::Update() {
    const float dt = GetEngine().GetTime().unscaledDeltaTime;
    // Runs before the check for an advert, since a shake can be under way with none up.
    UpdateShake(dt);
    if (!up_) return;
    left_ -= dt;
    elapsed_ += dt;
    Refresh();
    if (picture_) {
        constexpr int count = static_cast<int>(std::size(kPictureColours));
        const float at = elapsed_ / kColourSeconds;
        // The whole part picks the colour and the fraction the way to the next one. At 9 seconds
        // the position is 4.5: half-way from the last colour, index 4, back to index 0.
        const int from = static_cast<int>(at) % count;
        picture_->SetColor(
            Mix(kPictureColours[from], kPictureColours[(from + 1) % count], at - std::floor(at)));
    }
    for (int i = 0; i < 4; ++i) {
        if (!balls_[i]) continue;
        // The absolute value of a sine falls to zero and turns sharply up again, like a bounce,
        // about every 1.2 seconds. The 0.7 per ball puts the balls out of step, and the height
        // moves between 150 and 220.
        const float hop = std::abs(std::sin(elapsed_ * 2.6f + static_cast<float>(i) * 0.7f));
        balls_[i]->GetComponent<engine::RectTransform>()->SetAnchoredPosition(
            {-195.0f + 130.0f * static_cast<float>(i), 150 + 70 * hop});
    }
    // Past the end, autoClose finishes on this same frame and a video after its hold. An
    // interstitial without autoClose stays until Close is called. Finish is the last step, because
    // its callback may already have started another advert.
    if (left_ > 0) return;
    const bool video = advert_.kind == DesktopAdvertKind::Video;
    if (advert_.autoClose || (video && left_ <= -kEarnedHold)) Finish(true);
}

void DesktopDeviceScreen::OnDestroy() {
    // Gone with the scene (or the device) while an advert was up: it was not watched.
    if (up_) Finish(false);
    // No further Update will come to move the picture back, so a shake cut short must reset the
    // renderer's shift here.
    if (shakeLeft_ > 0) GetEngine().GetGraphics().GetRenderer().SetShift({});
}

// [SECTION] Banner

void DesktopDeviceScreen::SetBanner(bool shown) {
    if (banner_) banner_->SetActive(shown);
}

bool DesktopDeviceScreen::IsBannerShown() const {
    // Reads the strip's own switch, so a banner covered by an advert still counts as shown.
    return banner_ && banner_->IsActiveSelf();
}

// [SECTION] Shake

void DesktopDeviceScreen::Shake(float seconds, float pixels) {
    // A length of zero or less is ignored and leaves a running shake alone. This also keeps
    // shakeTotal_ above zero whenever ShakeOffset divides by it. A valid call replaces the running
    // shake and does not add to it.
    if (seconds <= 0) return;
    shakeLeft_ = shakeTotal_ = seconds;
    shakePixels_ = pixels;
    GetEngine().GetGraphics().GetRenderer().SetShift(ShakeOffset());
}

void DesktopDeviceScreen::UpdateShake(float dt) {
    if (shakeLeft_ <= 0) return;
    // Stopping at exactly zero makes the last step set an empty shift, which puts the picture back
    // in place; later frames then return at the check above.
    shakeLeft_ = std::max(0.0f, shakeLeft_ - dt);
    GetEngine().GetGraphics().GetRenderer().SetShift(shakeLeft_ > 0 ? ShakeOffset() : Vec2{});
}

Vec2 DesktopDeviceScreen::ShakeOffset() const {
    // A quick side-to-side rattle with a little up and down, dying away.
    const float t = shakeTotal_ - shakeLeft_;
    // Falls from 1 to 0 over the shake. With 8 pixels and 0.1 of 0.4 seconds left it is 0.25, so
    // the picture moves at most 2 pixels sideways and 0.8 up or down.
    const float fade = shakeLeft_ / shakeTotal_;
    return {shakePixels_ * fade * std::cos(2 * kPi * 14 * t),
            0.4f * shakePixels_ * fade * std::sin(2 * kPi * 10 * t)};
}

}  // namespace game
