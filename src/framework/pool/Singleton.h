#pragma once
// Singleton<T>: base of the scene-wide managers reached through a static Ins().
//
//   class GameManager : public yondo::Singleton<GameManager> { ... };
//   if (auto gm = GameManager::Ins()) gm->OnBottleClick(bottle);
//
// Ins() designates the instance created last. It reads null once that
// instance is destroyed, and destroying an older instance leaves it alone,
// because the handle names one object and never a recycled one.

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace yondo {

template <class T>
class Singleton : public engine::Component {
public:
    // The instance created last, or null once it is destroyed.
    static engine::Ref<T> Ins() { return engine::Ref<T>::FromId(ins_); }

protected:
    // The id exists from the base constructor on, so no cast of a half-built T is needed.
    Singleton() { ins_ = GetId(); }

private:
    static inline engine::ObjectId ins_;
};

}  // namespace yondo
