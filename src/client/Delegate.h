#pragma once
// A callback that knows who it belongs to. Listeners and timers are removed by
// handing in an equal callback, so equality matters: two delegates are equal when
// they were built from the same target object and the same function, even if built
// separately (the way a screen registers `this->Refresh` when shown and removes a
// fresh `this->Refresh` when hidden).
//
// A delegate does not keep its target alive. When the target is an engine object
// (a component, a screen) the delegate holds it by handle: once the object is
// destroyed the delegate does nothing and reads as stale, and the lists below drop
// stale delegates as new ones are added. Any other target (a plain module) must
// outlive the delegate: whoever registers its member function removes it first.

#include <array>
#include <cstring>
#include <functional>
#include <type_traits>
#include <typeinfo>
#include <utility>
#include <vector>

#include "engine/core/Ref.h"

namespace game {

template <class Signature>
class Delegate;

template <class... Args>
class Delegate<void(Args...)> {
public:
    using Fn = std::function<void(Args...)>;

    Delegate() = default;

    // A member function of `target` taking the arguments, or taking nothing.
    template <class T>
    static Delegate Of(T* target, void (T::*method)(Args...)) {
        Delegate d(target, typeid(method), &method, sizeof(method));
        d.fn_ = [get = Holder(target), method](Args... args) {
            if (T* t = get()) (t->*method)(std::forward<Args>(args)...);
        };
        return d;
    }
    template <class T>
    requires(sizeof...(Args) > 0) static Delegate Of(T* target, void (T::*method)()) {
        Delegate d(target, typeid(method), &method, sizeof(method));
        d.fn_ = [get = Holder(target), method](Args...) {
            if (T* t = get()) (t->*method)();
        };
        return d;
    }
    // A plain function.
    static Delegate Of(void (*fn)(Args...)) {
        Delegate d(static_cast<const void*>(nullptr), typeid(fn), &fn, sizeof(fn));
        d.fn_ = fn;
        return d;
    }
    // Any callable; delegates are equal when `target` and `key` are. `fn` may be empty
    // when the delegate is only built to remove an equal one.
    static Delegate Keyed(const void* target, int key, Fn fn) {
        Delegate d(target, typeid(int), &key, sizeof(key));
        d.fn_ = std::move(fn);
        return d;
    }

    void operator()(Args... args) const {
        if (fn_) fn_(std::forward<Args>(args)...);
    }
    explicit operator bool() const { return static_cast<bool>(fn_); }
    // Built on an engine object that has been destroyed since.
    bool IsStale() const { return !object_.IsNull() && !engine::Object::Resolve(object_); }
    bool operator==(const Delegate& o) const {
        return target_ == o.target_ && object_ == o.object_ && kind_ && o.kind_ &&
               *kind_ == *o.kind_ && function_ == o.function_;
    }

private:
    // How a member-function delegate reaches its target: by handle for engine
    // objects, so a destroyed one is skipped; directly for anything else.
    template <class T>
    static auto Holder(T* target) {
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            return [ref = engine::Ref<T>(target)] { return ref.Get(); };
        } else {
            return [target] { return target; };
        }
    }

    // Member function pointers of single-inheritance classes are two words.
    using FunctionBytes = std::array<unsigned char, 2 * sizeof(void*)>;

    template <class T>
    Delegate(const T* target, const std::type_info& kind, const void* fn, std::size_t size)
        : target_(target), kind_(&kind) {
        if constexpr (std::is_base_of_v<engine::Object, T>) {
            if (target) object_ = target->GetId();
        }
        static_assert(sizeof(void(Delegate::*)()) <= sizeof(FunctionBytes));
        std::memcpy(function_.data(), fn, size < function_.size() ? size : function_.size());
    }

    const void* target_ = nullptr;
    engine::ObjectId object_;  // the target's handle when it is an engine object
    const std::type_info* kind_ = nullptr;
    FunctionBytes function_{};
    Fn fn_;
};

// Several delegates called as one, in the order they were added.
template <class Signature>
class Multicast;

template <class... Args>
class Multicast<void(Args...)> {
public:
    using Item = Delegate<void(Args...)>;

    // Appends, dropping delegates whose engine object is gone.
    void Add(Item d) {
        std::erase_if(items_, [](const Item& item) { return item.IsStale(); });
        items_.push_back(std::move(d));
    }
    // Removes the last added delegate equal to `d`; false when there is none.
    bool Remove(const Item& d) {
        for (auto it = items_.rbegin(); it != items_.rend(); ++it) {
            if (*it == d) {
                items_.erase(std::next(it).base());
                return true;
            }
        }
        return false;
    }
    bool Empty() const { return items_.empty(); }
    std::size_t Count() const { return items_.size(); }
    // Calls a copy of the list, so a callee may add or remove delegates meanwhile.
    void Invoke(Args... args) const {
        const std::vector<Item> snapshot = items_;
        for (const Item& d : snapshot) d(args...);
    }

private:
    std::vector<Item> items_;
};

}  // namespace game
