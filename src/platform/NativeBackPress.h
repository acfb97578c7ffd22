#pragma once
// The device's back key on Android: released, it quits the application through the
// device side. The bridge adds it to the host only on Android; on the desktop the
// back key belongs to the screens.

#include "engine/scene/Component.h"

namespace game {

class NativeModule;

class NativeBackPress : public engine::Component {
public:
    // `native` is the host's module; it outlives the host's components.
    explicit NativeBackPress(NativeModule* native) : native_(native) {}

protected:
    void Update() override;

private:
    NativeModule* native_;
};

}  // namespace game
