/*
 * Keeps one flag and tells listeners of real changes, storing the new value first so a callback
 * reading the mark sees it.
 */
#include "economy/NotifyMark.h"

#include <utility>

namespace game {

void NotifyMark::ChangeNotify(bool isNotify) {
    if (isNotify == isNotify_) return;
    isNotify_ = isNotify;
    onChange_.Invoke(isNotify_);
}

void NotifyMark::AddListener(Listener listener) {
    onChange_.Add(listener);
    listener(isNotify_);
}

bool NotifyMark::RemoveListener(const Listener& listener) {
    return onChange_.Remove(listener);
}

}  // namespace game
