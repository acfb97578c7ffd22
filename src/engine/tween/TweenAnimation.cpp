/*
 * Plays one small animation on its own object, set up from template properties. The first play
 * records the value the object has at that moment, and that origin is kept for the component's
 * life, so a replay does not drift from wherever the last one stopped. Restart ties the steps
 * together in a fixed order: kill the running tween, record the origin if there is none yet, show
 * the start value, then build a new tween between the origin and the configured value. Enabling,
 * disabling and destroying the component just start or kill that tween.
 */
#include "engine/tween/TweenAnimation.h"

#include <array>
#include <string>
#include <utility>

#include "engine/core/Log.h"
#include "engine/render/ColorProperty.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/GameObject.h"
#include "engine/tween/ObjectTweens.h"
#include "engine/tween/TweenManager.h"

namespace engine {

namespace {

constexpr std::array<std::pair<std::string_view, TweenAnimation::Kind>, 6> kKinds = {{
    {"LocalMove", TweenAnimation::Kind::LocalMove},
    {"Move", TweenAnimation::Kind::Move},
    {"Scale", TweenAnimation::Kind::Scale},
    {"LocalRotate", TweenAnimation::Kind::LocalRotate},
    {"Fade", TweenAnimation::Kind::Fade},
    {"Color", TweenAnimation::Kind::Color},
}};

constexpr std::array<std::pair<std::string_view, LoopType>, 3> kLoopTypes = {{
    {"Restart", LoopType::Restart},
    {"Yoyo", LoopType::Yoyo},
    {"Incremental", LoopType::Incremental},
}};

template <class T, size_t N>
bool Lookup(const std::array<std::pair<std::string_view, T>, N>& table, std::string_view name,
            T& out) {
    // `out` is written only on a match, so an unknown name leaves the caller's setting at its
    // default.
    for (const auto& [key, value] : table) {
        if (key == name) {
            out = value;
            return true;
        }
    }
    return false;
}

}  // namespace

void TweenAnimation::Configure(const ComponentConfig& config) {
    // A missing key is skipped without a word; a key that is present but not recognised logs a
    // warning. The lookup is passed in because eases have their own name function while the other
    // two use the tables above.
    auto readName = [&config](std::string_view key, auto lookup) {
        if (!config.Has(key)) return;
        std::string name = config.GetString(key);
        if (!lookup(name)) config.Warn(std::string(key) + ": unknown value \"" + name + "\"");
    };
    readName("kind", [this](std::string_view n) { return Lookup(kKinds, n, kind); });
    readName("ease", [this](std::string_view n) { return EaseFromName(n, ease); });
    readName("loopType", [this](std::string_view n) { return Lookup(kLoopTypes, n, loopType); });

    // The current field value is passed as the fallback, so the defaults live in the header alone.
    to = config.GetVec3("to", to);
    if (config.Has("color")) color = ReadColor(config.Get("color"), color);
    alpha = config.GetFloat("alpha", alpha);
    duration = config.GetFloat("duration", duration);
    delay = config.GetFloat("delay", delay);
    loops = config.GetInt("loops", loops);
    unscaled = config.GetBool("unscaled", unscaled);
    relative = config.GetBool("relative", relative);
    isFrom = config.GetBool("isFrom", isFrom);
    autoPlay = config.GetBool("autoPlay", autoPlay);
    if (duration < 0) {
        config.Warn("duration: negative, taken as 0");
        duration = 0;
    }
}

void TweenAnimation::Start() {
    // Set even when autoPlay is off, since it records that Start has run, not that something
    // played.
    hasStarted_ = true;
    if (autoPlay) Restart();
}

void TweenAnimation::OnEnable() {
    // An enable that comes before Start plays nothing here; Start does the first play itself.
    // Later enables replay from the recorded origin.
    if (hasStarted_ && autoPlay) Restart();
}

void TweenAnimation::OnDisable() {
    // Killed without completing, so the object stays at its half-way value until the next Restart
    // or Rewind puts the start back.
    tween_.Kill();
}

void TweenAnimation::OnDestroy() {
    tween_.Kill();
}

void TweenAnimation::Restart() {
    tween_.Kill();
    // Must come before ShowStart, which with isFrom writes the configured value over the one being
    // recorded.
    RecordOrigin();
    // Still unset when Fade or Color found no component to work on; tween_ then stays a dead
    // handle and IsPlaying() is false.
    if (!hasOrigin_) return;
    ShowStart();
    tween_ = MakeTween();
}

void TweenAnimation::Kill(bool complete) {
    tween_.Kill(complete);
}

void TweenAnimation::Rewind() {
    tween_.Kill();
    // Without an origin the animation has not played yet, so there is nothing to put back.
    if (hasOrigin_) ShowStart();
}

void TweenAnimation::RecordOrigin() {
    // Later plays keep the first recording. Reading again would pick up whatever value a killed or
    // finished tween left behind.
    if (hasOrigin_) return;
    GameObject& object = GetGameObject();
    switch (kind) {
        case Kind::LocalMove:
            originVec_ = object.GetLocalPosition();
            break;
        case Kind::Move:
            originVec_ = object.GetPosition();
            break;
        case Kind::Scale:
            originVec_ = object.GetLocalScale();
            break;
        case Kind::LocalRotate:
            originVec_ = object.GetLocalEulerAngles();
            break;
        case Kind::Fade:
            // A group alpha wins over an image's colour alpha. ShowStart and MakeTween look in the
            // same order, so the value recorded here belongs to the component they write to.
            if (Ref<IAlphaTarget> group = object.GetComponent<IAlphaTarget>()) {
                originAlpha_ = group->GetAlpha();
            } else if (Ref<IColorTarget> image = object.GetComponent<IColorTarget>()) {
                originAlpha_ = image->GetColor().a;
            } else {
                Log::Warning("tween",
                             object.GetPath() + ": TweenAnimation Fade finds nothing to fade");
                // Returning early leaves hasOrigin_ false, so the next Restart searches again and
                // can succeed if the component has been added since.
                return;
            }
            break;
        case Kind::Color:
            if (Ref<IColorTarget> image = object.GetComponent<IColorTarget>()) {
                originColor_ = image->GetColor();
            } else {
                Log::Warning("tween",
                             object.GetPath() + ": TweenAnimation Color finds nothing to tint");
                return;
            }
            break;
    }
    hasOrigin_ = true;
}

namespace {

template <class T>
void Order(bool isFrom, T& from, T& to) {
    // Swapping the ends is all that "from" means here: with an origin alpha of 1 and a configured
    // alpha of 0, the tween runs 0 to 1 instead of 1 to 0.
    if (isFrom) std::swap(from, to);
}

}  // namespace

void TweenAnimation::ShowStart() {
    // The first frame of the tween would show it too; setting it now keeps a
    // replayed screen from flashing its end state for a frame.
    Ref<GameObject> object(&GetGameObject());
    // With an origin of (1, 2, 0) and `to` of (0, 3, 0), relative gives an end of (1, 5, 0),
    // otherwise (0, 3, 0). Fade and Color take no notice of relative.
    Vec3 end = relative ? originVec_ + to : to;
    Vec3 start = isFrom ? end : originVec_;
    switch (kind) {
        case Kind::LocalMove:
            object->SetLocalPosition(start);
            break;
        case Kind::Move:
            object->SetPosition(start);
            break;
        case Kind::Scale:
            object->SetLocalScale(start);
            break;
        case Kind::LocalRotate:
            object->SetLocalEulerAngles(start);
            break;
        case Kind::Fade: {
            float a = isFrom ? alpha : originAlpha_;
            if (Ref<IAlphaTarget> group = object->GetComponent<IAlphaTarget>()) {
                group->SetAlpha(a);
            } else if (Ref<IColorTarget> image = object->GetComponent<IColorTarget>()) {
                // Reads the current colour and replaces its alpha alone, so a tint set by other
                // code survives.
                Color c = image->GetColor();
                c.a = a;
                image->SetColor(c);
            }
            break;
        }
        case Kind::Color:
            if (Ref<IColorTarget> image = object->GetComponent<IColorTarget>()) {
                image->SetColor(isFrom ? color : originColor_);
            }
            break;
    }
}

Tween TweenAnimation::MakeTween() {
    TweenManager& tweens = Tweens::Manager();
    Ref<GameObject> object(&GetGameObject());
    Tween t;
    switch (kind) {
        case Kind::LocalMove:
        case Kind::Move:
        case Kind::Scale:
        case Kind::LocalRotate: {
            // The same arithmetic as in ShowStart. The two must agree, or the object would jump on
            // the tween's first step.
            Vec3 from = originVec_;
            Vec3 end = relative ? originVec_ + to : to;
            Order(isFrom, from, end);
            // Copied so that the setter captures the object and the kind but not `this`; changing
            // the component's kind later does not redirect a running tween.
            Kind k = kind;
            t = tweens.FromTo(
                [object, k](const Vec3& v) {
                    switch (k) {
                        case Kind::LocalMove:
                            object->SetLocalPosition(v);
                            break;
                        case Kind::Move:
                            object->SetPosition(v);
                            break;
                        case Kind::Scale:
                            object->SetLocalScale(v);
                            break;
                        // Only LocalRotate gets here, as the outer case lets in just the four
                        // transform kinds.
                        default:
                            object->SetLocalEulerAngles(v);
                            break;
                    }
                },
                from, end, duration);
            // Ties the tween to the object: it ends by itself once the object is destroyed, before
            // the setter would be called on it.
            t.SetTarget(object);
            break;
        }
        case Kind::Fade: {
            float from = originAlpha_;
            float end = alpha;
            Order(isFrom, from, end);
            if (Ref<IAlphaTarget> group = object->GetComponent<IAlphaTarget>()) {
                t = tweens.FromTo([group](const float& a) { group->SetAlpha(a); }, from, end,
                                  duration);
                // The target is the component that is written to, not the game object, so
                // KillTweensOf and IsTweening match on the component's id.
                t.SetTarget(group);
            } else if (Ref<IColorTarget> image = object->GetComponent<IColorTarget>()) {
                t = tweens.FromTo(
                    [image](const float& a) {
                        IColorTarget* target = image.Get();  // resolved once per step
                        if (!target) return;
                        // Read anew at every step, so colour changes made by others while the fade
                        // runs are kept.
                        Color c = target->GetColor();
                        c.a = a;
                        target->SetColor(c);
                    },
                    from, end, duration);
                t.SetTarget(image);
            }
            break;
        }
        case Kind::Color: {
            Color from = originColor_;
            Color end = color;
            Order(isFrom, from, end);
            if (Ref<IColorTarget> image = object->GetComponent<IColorTarget>()) {
                t = tweens.FromTo([image](const Color& c) { image->SetColor(c); }, from, end,
                                  duration);
                t.SetTarget(image);
            }
            break;
        }
    }
    // Empty when Fade or Color finds no component now, even if one was there when the origin was
    // recorded. The setters below assert on an empty handle.
    if (!t) return t;
    return t.SetEase(ease).SetDelay(delay).SetLoops(loops, loopType).SetUpdate(unscaled);
}

}  // namespace engine
