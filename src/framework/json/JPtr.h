#pragma once
// Owning handle to a JSON node. Nodes are shared between trees (a row array of
// the data document is held by the document and by its table), so a handle
// keeps its node alive; the count is not atomic: a tree is used by one thread
// at a time and changes threads only whole (the rule is in JToken.h).

#include <cassert>
#include <cstddef>
#include <string_view>
#include <type_traits>
#include <utility>

namespace yondo {

template <class T>
class JPtr {
public:
    JPtr() = default;
    JPtr(std::nullptr_t) {}
    // Takes a share of a node that lives on the heap (made with T::New).
    explicit JPtr(T* node) : p_(node) {
        if (p_) p_->AddRef();
    }
    JPtr(const JPtr& other) : p_(other.p_) {
        if (p_) p_->AddRef();
    }
    JPtr(JPtr&& other) noexcept : p_(std::exchange(other.p_, nullptr)) {}
    template <class U>
    requires std::is_convertible_v<U*, T*> JPtr(const JPtr<U>& other) : p_(other.Get()) {
        if (p_) p_->AddRef();
    }
    template <class U>
    requires std::is_convertible_v<U*, T*> JPtr(JPtr<U>&& other)
    noexcept : p_(other.Detach()) {}
    ~JPtr() {
        if (p_) p_->Release();
    }

    JPtr& operator=(JPtr other) noexcept {
        std::swap(p_, other.p_);
        return *this;
    }

    T* Get() const { return p_; }
    T* operator->() const {
        assert(p_ && "JSON node handle is empty; test it before use");
        return p_;
    }
    T& operator*() const {
        assert(p_ && "JSON node handle is empty; test it before use");
        return *p_;
    }
    explicit operator bool() const { return p_ != nullptr; }

    // Member access forwarded to the node, so paths read naturally:
    // doc["ModGame"]["coin"]->OptInt(0).
    auto operator[](std::string_view name) const { return (**this)[name]; }
    auto operator[](const char* name) const { return (**this)[std::string_view(name)]; }
    auto operator[](int index) const { return (**this)[index]; }

    // The same node seen as another class of the family, or empty.
    template <class U>
    JPtr<U> Cast() const {
        return JPtr<U>(dynamic_cast<U*>(p_));
    }

    // Gives up the share without releasing it (for conversions).
    T* Detach() { return std::exchange(p_, nullptr); }
    // Takes over a share given up by Detach.
    static JPtr Adopt(T* node) {
        JPtr p;
        p.p_ = node;
        return p;
    }

    // Handles compare by identity; node equality is JToken::Equals.
    template <class U>
    friend bool operator==(const JPtr& a, const JPtr<U>& b) {
        if constexpr (std::is_convertible_v<U*, T*>) {
            return a.Get() == static_cast<T*>(b.Get());
        } else {
            return static_cast<U*>(a.Get()) == b.Get();
        }
    }
    friend bool operator==(const JPtr& a, std::nullptr_t) { return a.p_ == nullptr; }

private:
    T* p_ = nullptr;
};

}  // namespace yondo
