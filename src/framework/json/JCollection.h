#pragma once
// Container nodes: JObject (members in insertion order, looked up by key) and
// JArray (an ordered list). A container holds a share of each child, so one
// node may sit in two trees; an object keeps its own copy of each member's key,
// so a node stored under two keys writes correctly in both objects, while the
// node's Name shows the key it was stored under last.

#include <functional>
#include <iterator>
#include <memory>
#include <ranges>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "framework/json/JSlot.h"
#include "framework/json/JToken.h"
#include "framework/json/JValue.h"

namespace yondo {

namespace jdetail {
// Walks positions 0 .. n-1 of a container, yielding Get()(owner, position).
template <class Owner, class Value, class Get>
class PositionIterator {
public:
    using value_type = Value;
    using difference_type = std::ptrdiff_t;
    PositionIterator() = default;
    PositionIterator(const Owner* owner, size_t position) : owner_(owner), position_(position) {}
    Value operator*() const { return Get()(owner_, position_); }
    PositionIterator& operator++() {
        ++position_;
        return *this;
    }
    PositionIterator operator++(int) {
        PositionIterator old = *this;
        ++position_;
        return old;
    }
    bool operator==(const PositionIterator& other) const { return position_ == other.position_; }

private:
    const Owner* owner_ = nullptr;
    size_t position_ = 0;
};
}  // namespace jdetail

class JCollection : public JToken {
public:
    // The i-th node in enumeration order (members of an object in insertion
    // order, elements of an array), 0 <= i < Count().
    virtual JPtr<JToken> At(int position) const = 0;

    // Enumeration, for range-for: yields the member nodes.
    struct GetElement {
        JPtr<JToken> operator()(const JCollection* owner, size_t position) const {
            return owner->At(static_cast<int>(position));
        }
    };
    using Iterator = jdetail::PositionIterator<JCollection, JPtr<JToken>, GetElement>;
    Iterator begin() const { return Iterator(this, 0); }
    Iterator end() const { return Iterator(this, static_cast<size_t>(Count())); }

protected:
    using JToken::JToken;
    // A new node with the value of a kept element (see JSlot.h); a node
    // element gives another handle to itself.
    static JPtr<JToken> NodeFor(uint64_t word, jslot::Kind kind, bool nameSlot);
};

class JObject final : public JCollection, public IToJson {
public:
    // A member as enumeration shows it. The key is valid until the object
    // changes.
    struct Member {
        std::string_view key;
        JPtr<JToken> value;
    };
    // The members in insertion order, for range-for and indexing.
    class MemberList {
    public:
        struct GetMember {
            Member operator()(const JObject* owner, size_t position) const;
        };
        using Iterator = jdetail::PositionIterator<JObject, Member, GetMember>;
        explicit MemberList(const JObject* owner) : owner_(owner) {}
        size_t size() const { return owner_->count_; }
        bool empty() const { return owner_->count_ == 0; }
        Member operator[](size_t position) const { return owner_->MemberAt(position); }
        Iterator begin() const { return Iterator(owner_, 0); }
        Iterator end() const { return Iterator(owner_, owner_->count_); }

    private:
        const JObject* owner_;
    };

    static JPtr<JObject> New() { return JPtr<JObject>(Make<JObject>(true)); }

    // Parsing: the root when it is an object, else an empty handle (Parse;
    // reader exceptions pass through) or the fallback (OptParse, never throws;
    // the one-argument form falls back to a new empty object).
    static JPtr<JObject> Parse(std::string_view json);
    static JPtr<JObject> OptParse(std::string_view json);
    static JPtr<JObject> OptParse(std::string_view json, JPtr<JObject> def);

    ~JObject() override;

    // Members. A parsed number, bool, null or string becomes a node (named
    // after its key) the first time a handle to it is asked for.
    JPtr<JToken> operator[](std::string_view key) const override;
    JPtr<JToken> operator[](const char* key) const { return (*this)[std::string_view(key)]; }
    JPtr<JToken> operator[](int index) const override;
    void Set(std::string_view key, JPtr<JToken> value) override;
    void Set(int index, JPtr<JToken> value) override;
    // Stores a native value converted by JToken::Create.
    template <class V>
    requires(!std::is_convertible_v<V, JPtr<JToken>>) void Set(std::string_view key, V&& value) {
        Set(key, JToken::Create(std::forward<V>(value)));
    }
    template <class V>
    void Add(std::string_view key, V&& value) {
        Set(key, std::forward<V>(value));
    }
    bool Has(std::string_view key) const { return Find(key) >= 0; }
    bool Remove(std::string_view key);
    void Clear();
    std::vector<std::string> Keys() const;
    MemberList Members() const { return MemberList(this); }
    int Count() const override { return static_cast<int>(count_); }
    JPtr<JToken> At(int position) const override { return JPtr<JToken>(NodeAt(position)); }
    void Reserve(size_t count);

    // Merges other into this object in place (see JObject.cpp) and returns it.
    JPtr<JObject> Merge(const JPtr<JObject>& other);
    JPtr<JObject> ToJson() const override;
    JPtr<JToken> Copy() const override;

    // Readers that answer for an object
    JPtr<JCollection> AsCollection() const override { return Self(); }
    JPtr<JObject> AsObject() const override { return Self(); }
    JPtr<JCollection> GetCollection() const override { return Self(); }
    JPtr<JObject> GetObject() const override { return Self(); }
    JPtr<JCollection> OptCollection(JPtr<JCollection>) const override { return Self(); }
    JPtr<JObject> OptObject(JPtr<JObject>) const override { return Self(); }
    using JToken::OptCollection;
    using JToken::OptObject;

    std::string ToString() const override;
    void Write(JsonWriter& writer) const override;

private:
    friend class JToken;
    friend class JTreeBuilder;
    JObject() : JCollection(JType::Object) {}
    JPtr<JObject> Self() const { return JPtr<JObject>(const_cast<JObject*>(this)); }

    // The members: two words each at data_ (the key, the value), then,
    // after capacity_ pairs, two kind bytes each: the key's (its size when
    // it is kept in its word, else LONG_KEY for a text block) and the
    // value's (see JSlot.h).
    static constexpr uint8_t LONG_KEY = 0xFF;
    static std::pair<uint64_t, uint8_t> NewKey(std::string_view key);
    uint64_t* Words() const { return reinterpret_cast<uint64_t*>(data_); }
    uint8_t* Kinds() const {
        return reinterpret_cast<uint8_t*>(data_ + size_t{capacity_} * 2 * sizeof(uint64_t));
    }
    std::string_view KeyAt(size_t position) const;
    JToken* NodeAt(size_t position) const;
    Member MemberAt(size_t position) const { return Member{KeyAt(position), At(position)}; }
    int Find(std::string_view key) const;
    void Reallocate(size_t capacity);
    // Appends a member whose key is known to be new; takes over the key.
    void Append(std::pair<uint64_t, uint8_t> key, uint64_t value, jslot::Kind kind);
    // Replaces the value at a position, giving up the old one.
    void Replace(size_t position, uint64_t value, jslot::Kind kind);
    // The parser's path: a repeated key keeps its first position and takes
    // the last value. Takes over key and value.
    void AppendParsed(std::pair<uint64_t, uint8_t> key, uint64_t value, jslot::Kind kind);
    void IndexMember(size_t position) const;
    void RebuildIndex() const;
    void DropIndex() const;

    char* data_ = nullptr;
    uint32_t count_ = 0;
    uint32_t capacity_ = 0;
    // Open-addressed positions (+1, 0 = free) hashed by key, built once an
    // object grows past a few members; small objects scan their keys.
    mutable uint32_t* index_ = nullptr;
    mutable uint32_t indexSize_ = 0;
};

inline JObject::Member JObject::MemberList::GetMember::operator()(const JObject* owner,
                                                                  size_t position) const {
    return owner->MemberAt(position);
}

class JArray final : public JCollection {
public:
    static JPtr<JArray> New() { return JPtr<JArray>(Make<JArray>(true)); }
    // Elements converted by JToken::Create.
    template <class R>
    static JPtr<JArray> From(const R& range);
    // Elements converted by func.
    template <class R, class F>
    static JPtr<JArray> From(const R& range, F&& func);

    static JPtr<JArray> Parse(std::string_view json);
    static JPtr<JArray> OptParse(std::string_view json);
    static JPtr<JArray> OptParse(std::string_view json, JPtr<JArray> def);

    ~JArray() override;

    // Elements. A parsed number, bool, null or string becomes a node the
    // first time a handle to it is asked for, and stays that node.
    JPtr<JToken> operator[](int index) const override;
    JPtr<JToken> operator[](std::string_view name) const override;
    JPtr<JToken> operator[](const char* name) const { return (*this)[std::string_view(name)]; }
    void Set(int index, JPtr<JToken> value) override;
    void Set(std::string_view name, JPtr<JToken> value) override;
    int Count() const override { return static_cast<int>(count_); }
    JPtr<JToken> At(int position) const override { return JPtr<JToken>(NodeAt(position)); }
    bool IsReadOnly() const { return false; }

    void Add(JPtr<JToken> value);
    template <class V>
    requires(!std::is_convertible_v<V, JPtr<JToken>>) void Add(V&& value) {
        Add(JToken::Create(std::forward<V>(value)));
    }
    template <class R>
    void AddRange(const R& range) {
        for (const auto& v : range) Add(JToken::Create(v));
    }
    void Insert(int index, JPtr<JToken> value);
    // Remove, IndexOf and Contains compare with node equality.
    bool Remove(const JPtr<JToken>& value);
    void RemoveAt(int index);
    void Clear();
    int IndexOf(const JPtr<JToken>& value) const;
    bool Contains(const JPtr<JToken>& value) const { return IndexOf(value) >= 0; }
    void CopyTo(std::vector<JPtr<JToken>>& target, int start) const;
    // The element, or an empty handle when the array is empty.
    JPtr<JToken> First() const { return count_ == 0 ? JPtr<JToken>() : At(0); }
    JPtr<JToken> Last() const { return count_ == 0 ? JPtr<JToken>() : At(Count() - 1); }
    template <class F>
    auto ToList(F&& func) const {
        std::vector<std::invoke_result_t<F&, const JPtr<JToken>&>> list;
        list.reserve(count_);
        for (int i = 0; i < Count(); ++i) list.push_back(func(At(i)));
        return list;
    }
    void Reserve(size_t count);

    // Merges other into this array position by position and returns it.
    JPtr<JArray> Merge(const JPtr<JArray>& other);
    JPtr<JToken> Copy() const override;

    // Readers that answer for an array
    JPtr<JCollection> AsCollection() const override { return Self(); }
    JPtr<JArray> AsArray() const override { return Self(); }
    JPtr<JCollection> GetCollection() const override { return Self(); }
    JPtr<JArray> GetArray() const override { return Self(); }
    JPtr<JCollection> OptCollection(JPtr<JCollection>) const override { return Self(); }
    JPtr<JArray> OptArray(JPtr<JArray>) const override { return Self(); }
    using JToken::OptArray;
    using JToken::OptCollection;

    std::string ToString() const override;
    void Write(JsonWriter& writer) const override;

private:
    friend class JToken;
    friend class JTreeBuilder;
    JArray() : JCollection(JType::Array) {}
    JPtr<JArray> Self() const { return JPtr<JArray>(const_cast<JArray*>(this)); }
    void CheckIndex(int index) const;

    // The elements (see JSlot.h): count_ words, then, after Capacity()
    // words, a kind byte for each. A parsed array keeps them in its own
    // block, in place of capacity_ and data_ (Mark() tells), until its count
    // changes; other arrays in a block at data_.
    static constexpr size_t INLINE_AT = 16;
    bool Inline() const { return Mark(); }
    size_t Capacity() const { return Inline() ? count_ : capacity_; }
    char* Data() const {
        return Inline() ? const_cast<char*>(reinterpret_cast<const char*>(this)) + INLINE_AT
                        : data_;
    }
    uint64_t* Words() const { return reinterpret_cast<uint64_t*>(Data()); }
    jslot::Kind* Kinds() const {
        return reinterpret_cast<jslot::Kind*>(Data() + Capacity() * sizeof(uint64_t));
    }
    // A parsed array holding the elements given (taken over).
    static JArray* MakeParsed(bool nameSlot, const uint64_t* words, const jslot::Kind* kinds,
                              size_t count);
    // The node at a position, made from the kept scalar when it is one.
    JToken* NodeAt(size_t position) const;
    // A new node with the value of the element, which stays as it is.
    JPtr<JToken> NodeCopyAt(size_t position) const;
    // The element, as another array's element would hold it (a deep copy).
    std::pair<uint64_t, jslot::Kind> CopyAt(size_t position) const;
    void Reallocate(size_t capacity);
    void Grow(size_t count);
    // Takes over words and kinds (the parser's path; room is made first, so
    // on failure they stay the caller's).
    void AppendSlots(const uint64_t* words, const jslot::Kind* kinds, size_t count);

    uint32_t count_ = 0;  // first: it may sit in the padding at the end of JToken
    uint32_t capacity_ = 0;
    char* data_ = nullptr;
};

// JToken::Create, defined here where JObject and JArray are complete

namespace jdetail {
template <class T>
struct IsJPtr : std::false_type {};
template <class T>
struct IsJPtr<JPtr<T>> : std::true_type {};
template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
}  // namespace jdetail

template <class V>
JPtr<JToken> JToken::Create(V&& value) {
    using T = std::remove_cvref_t<V>;
    if constexpr (jdetail::IsJPtr<T>::value) {
        if (!value) return JNull::New();
        return JPtr<JToken>(value);
    } else if constexpr (std::is_same_v<T, std::nullptr_t>) {
        return JNull::New();
    } else if constexpr (jdetail::IsOptional<T>::value) {
        if (!value) return JNull::New();
        return Create(*value);
    } else if constexpr (std::is_same_v<T, bool>) {
        return JBool::New(value);
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
        return JString::New(std::string(value));
    } else if constexpr (std::is_array_v<std::remove_reference_t<V>>) {
        return JString::New(std::string(value));  // a literal: never null
    } else if constexpr (std::is_same_v<std::decay_t<V>, const char*> ||
                         std::is_same_v<std::decay_t<V>, char*>) {
        if (value == nullptr) return JNull::New();
        return JString::New(std::string(value));
    } else if constexpr (std::is_integral_v<T>) {
        if constexpr (std::is_signed_v<T> && sizeof(T) <= 4) {
            return JInt::New(static_cast<int32_t>(value));
        } else if constexpr (std::is_unsigned_v<T> && sizeof(T) < 4) {
            return JInt::New(static_cast<int32_t>(value));
        } else if constexpr (std::is_signed_v<T> || sizeof(T) <= 4) {
            return JLong::New(static_cast<int64_t>(value));
        } else {
            if (value > static_cast<T>(std::numeric_limits<int64_t>::max())) {
                throw JInvalidTypeException("UInt64", "yondo::JToken");
            }
            return JLong::New(static_cast<int64_t>(value));
        }
    } else if constexpr (std::is_same_v<T, float>) {
        return JFloat::New(value);
    } else if constexpr (std::is_same_v<T, double>) {
        return JDouble::New(value);
    } else if constexpr (std::is_same_v<T, JBox>) {
        return std::visit(
            [](const auto& v) -> JPtr<JToken> {
                using B = std::remove_cvref_t<decltype(v)>;
                if constexpr (std::is_same_v<B, std::monostate>) {
                    return JNull::New();
                } else {
                    return Create(v);
                }
            },
            value);
    } else if constexpr (std::ranges::range<T>) {
        auto array = JArray::New();
        for (const auto& element : value) array->Add(Create(element));
        return array;
    } else {
        static_assert(sizeof(T) == 0,
                      "JToken::Create: no JSON node for this type; convert it first");
    }
}

template <class R>
JPtr<JArray> JArray::From(const R& range) {
    auto array = New();
    for (const auto& v : range) array->Add(JToken::Create(v));
    return array;
}

template <class R, class F>
JPtr<JArray> JArray::From(const R& range, F&& func) {
    auto array = New();
    for (const auto& v : range) array->Add(JToken::Create(func(v)));
    return array;
}

}  // namespace yondo
