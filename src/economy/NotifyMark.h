#pragma once
// NotifyMark: an on/off flag a feature raises when it has something waiting for
// the player (a sign-in to collect, a free spin, scans left), watched by the red
// dots of the buttons that open the feature.
//
//   mark->AddListener(NotifyMark::Listener::Of(this, &CommonRedPoint::OnMark));  // called at once
//   mark->ChangeNotify(true);   // every listener hears true, once
//   mark->ChangeNotify(true);   // no change: nobody is called
//
// The owning module holds its mark by shared pointer; dots hold it weakly, so a
// mark that goes with its module (a restart) is simply absent for them.
// Listeners are delegates: one whose screen was destroyed without removing
// itself does nothing and is dropped as others are added.

#include <cstddef>
#include <memory>

#include "client/Delegate.h"

namespace game {

class NotifyMark {
public:
    using Listener = Delegate<void(bool)>;

    bool IsNotify() const { return isNotify_; }
    // Sets the flag; listeners hear it only when it changed.
    void ChangeNotify(bool isNotify);
    // Adds `listener` and calls it at once with the current flag.
    void AddListener(Listener listener);
    // Removes the last added listener equal to `listener`; false when none is.
    bool RemoveListener(const Listener& listener);
    std::size_t ListenerCount() const { return onChange_.Count(); }

    // False for a missing mark, else the flag.
    static bool IsOn(const NotifyMark* mark) { return mark && mark->IsNotify(); }
    static bool IsOn(const std::shared_ptr<NotifyMark>& mark) { return IsOn(mark.get()); }

private:
    bool isNotify_ = false;
    Multicast<void(bool)> onChange_;
};

}  // namespace game
