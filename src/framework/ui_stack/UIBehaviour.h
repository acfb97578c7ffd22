#pragma once
// UIBehaviour: the base of every screen script, told by the UI stack what
// happens to its screen.
//
//   spawned (OnUISpawned) -> shown (OnUIShow, then OnUIShowArgs)
//     -> pause/resume pairs (overlaid: cover false; covered: cover true, and the
//        instance is inactive meanwhile)
//     -> closed (OnUIClose) -> despawned (OnUIDespawn) -> destroyed or parked.
//
// Arguments travel as a list of std::any. A screen that wants them typed
// overrides OnUIShowArgs and unpacks them:
//
//   void OnUIShowArgs(const UIArgs& args) override {
//       auto [price, id] = UnpackUIArgs<int, int>(args);   // throws on a mismatch
//   }

#include <any>
#include <stdexcept>
#include <string>
#include <tuple>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"
#include "engine/scene/Component.h"

namespace yondo::ui {

using UIArgs = std::vector<std::any>;

// Told by the pool when its instance is handed out and taken back.
class IUIPoolBehaviour {
public:
    virtual ~IUIPoolBehaviour() = default;
    virtual void OnUISpawned() = 0;
    virtual void OnUIDespawn() = 0;
};

// Told by the stack what happens to its screen.
class IUIStackBehaviour {
public:
    virtual ~IUIStackBehaviour() = default;
    virtual void OnUIShow(const UIArgs& args) = 0;
    // Right after OnUIShow, with the same arguments.
    virtual void OnUIShowArgs(const UIArgs& args) = 0;
    virtual void OnUIClose() = 0;
    // cover: a new page hid this one (true) or a group was opened over it (false).
    virtual void OnUIPause(bool cover) = 0;
    virtual void OnUIResume(bool fromCover) = 0;
};

class UIBehaviour : public engine::Component, public IUIPoolBehaviour, public IUIStackBehaviour {
public:
    void OnUISpawned() override {}
    void OnUIDespawn() override {}
    void OnUIShow(const UIArgs& args) override {}
    void OnUIShowArgs(const UIArgs& args) override {}
    void OnUIClose() override {}
    void OnUIPause(bool cover) override {}
    void OnUIResume(bool fromCover) override {}
};

// The arguments as the given types; std::invalid_argument when their number
// or a type differs.
template <class... Ts>
std::tuple<Ts...> UnpackUIArgs(const UIArgs& args) {
    if (args.size() != sizeof...(Ts)) {
        throw std::invalid_argument("OnUIShowArgs: " + std::to_string(sizeof...(Ts)) +
                                    " arguments wanted, " + std::to_string(args.size()) + " given");
    }
    return [&]<size_t... I>(std::index_sequence<I...>) {
        auto one = [&]<class T>(size_t i) -> T {
            if (const T* v = std::any_cast<T>(&args[i])) return *v;
            throw std::invalid_argument("OnUIShowArgs: argument " + std::to_string(i) +
                                        " is not a " + typeid(T).name());
        };
        return std::tuple<Ts...>(one.template operator()<Ts>(I)...);
    }
    (std::index_sequence_for<Ts...>{});
}

// A screen that exists at most once: Ins() is the instance while it is shown.
template <class T>
class SingleUiBehaviour : public UIBehaviour {
public:
    static engine::Ref<T> Ins() { return engine::Ref<T>::FromId(ins_); }

    void OnUIShow(const UIArgs& args) override {
        ins_ = GetId();
        UIBehaviour::OnUIShow(args);
    }
    void OnUIClose() override {
        UIBehaviour::OnUIClose();
        if (ins_ == GetId()) ins_ = {};
    }

private:
    static inline engine::ObjectId ins_;
};

}  // namespace yondo::ui
