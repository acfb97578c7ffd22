/*
 * Keeps a red dot's visibility in step with a NotifyMark. SetData swaps the mark and its listener,
 * OnMark switches the dot, and OnDisable drops both, so a mark must be set again after that.
 * hasAdd_ keeps the listener from being added twice.
 */
#include "screens/CommonRedPoint.h"

#include "economy/NotifyMark.h"
#include "engine/resources/ComponentRegistry.h"
#include "engine/scene/GameObject.h"

namespace game {

void CommonRedPoint::Register() {
    engine::ComponentRegistry::Register<CommonRedPoint>("CommonRedPoint")
        .Field("goRedPoint", &CommonRedPoint::goRedPoint);
}

void CommonRedPoint::SetData(const std::shared_ptr<NotifyMark>& mark) {
    // Must come before mark_ changes, since Unlisten finds the old mark through it.
    if (GetMark() != mark) Unlisten();
    mark_ = mark;
    if (!mark) {
        OnMark(false);
        return;
    }
    // Bound twice to the same mark, the dot still hears each change once.
    if (!hasAdd_)
        Listen(*mark);
    else
        OnMark(mark->IsNotify());
}

void CommonRedPoint::OnEnable() {
    if (std::shared_ptr<NotifyMark> mark = GetMark()) {
        if (!hasAdd_) Listen(*mark);
    } else {
        OnMark(false);
    }
}

void CommonRedPoint::OnDisable() {
    Unlisten();
    mark_.reset();
}

void CommonRedPoint::Listen(NotifyMark& mark) {
    hasAdd_ = true;
    mark.AddListener(NotifyMark::Listener::Of(this, &CommonRedPoint::OnMark));
}

void CommonRedPoint::Unlisten() {
    if (std::shared_ptr<NotifyMark> mark = GetMark(); mark && hasAdd_) {
        mark->RemoveListener(NotifyMark::Listener::Of(this, &CommonRedPoint::OnMark));
    }
    // Cleared even when the mark has already died, so the next one can be listened to.
    hasAdd_ = false;
}

void CommonRedPoint::OnMark(bool isNotify) {
    if (goRedPoint) goRedPoint->SetActive(isNotify);
}

}  // namespace game
