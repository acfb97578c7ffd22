#pragma once
// CommonRedPoint: the red dot of a button, bound to a feature's NotifyMark. The
// dot (goRedPoint) shows exactly while the mark is on. The dot listens to its
// mark only while it is enabled: disabled, it removes its listener and forgets
// the mark, so the screen binds it again each time it comes back.
//
//   redSign->SetData(signModule->mark);   // shown at once if the mark is on

#include <memory>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace engine {
class GameObject;
}

namespace game {

class NotifyMark;

class CommonRedPoint : public engine::Component {
public:
    static void Register();

    engine::Ref<engine::GameObject> goRedPoint;

    // Binds the dot to `mark` and shows it from the mark at once; no mark hides it.
    void SetData(const std::shared_ptr<NotifyMark>& mark);
    // The bound mark, or null.
    std::shared_ptr<NotifyMark> GetMark() const { return mark_.lock(); }
    bool HasListener() const { return hasAdd_; }

protected:
    void OnEnable() override;
    void OnDisable() override;

private:
    void OnMark(bool isNotify);
    void Listen(NotifyMark& mark);
    void Unlisten();

    std::weak_ptr<NotifyMark> mark_;
    bool hasAdd_ = false;
};

}  // namespace game
