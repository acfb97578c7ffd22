#pragma once
// The root of the JSON node family. Every stored, loaded or exchanged value of
// the game (save document, configuration, data tables, bridge messages) is a
// tree of these nodes. Nodes live on the heap and are held by JPtr handles.
// A parsed array or object keeps its numbers, bools, nulls and strings as
// words of its own (JSlot.h) and makes the node for one the first time a
// handle to it is asked for, keeping it from then on: handles to an element
// are the same node each time, and writing or copying a tree makes no nodes.
//
// Three families read values out of a node:
//   As...   strict: the value, or JInvalidTypeException naming the operation;
//   Get...  optional: the value, or an empty optional / empty handle;
//   Opt...  lenient: the value, or the default given (never throws).
// A missing object member reads as a JNone named after the key, never as an
// empty handle. Indexing a JNone throws like indexing any scalar, so a path
// whose first steps may be missing is read with Get("a.b") instead.
//
// Threads. A tree belongs to one thread at a time: handle counts are plain
// integers, so two threads must never hold handles into one tree at once.
// Reading a tree can change its memory (an element made a node), so even
// reads stay on the tree's thread. Any thread may parse or build a document
// and hand it to another thread whole, by moving its root handle, when no
// other handle into the tree stays behind (IsUnshared() tells; a tree sharing
// rows with a data table is not one to hand over). The receiving thread may
// then read, change and drop it as its own. Node memory follows on its own: a node may be freed on
// any thread, also after the thread that made it has ended (see JNodePool.h). Copy() a tree that
// must stay on both sides.

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "framework/json/JNodePool.h"
#include "framework/json/JPtr.h"
#include "framework/json/JsonException.h"

namespace yondo {

enum class JType : int32_t {
    None = 0,
    Null = 1,
    Bool = 2,
    Number = 3,
    String = 4,
    Object = 5,
    Array = 6
};

// "None", "Null", "Bool", "Number", "String", "Object", "Array".
const char* JTypeName(JType type);

class JToken;
class JValue;
class JCollection;
class JObject;
class JArray;
class JsonWriter;

// A scalar payload as a generic value; monostate means "no value".
using JBox = std::variant<std::monostate, bool, int32_t, int64_t, float, double, std::string>;

// A record that writes itself as a JSON object.
class IToJson {
public:
    virtual ~IToJson() = default;
    virtual JPtr<JObject> ToJson() const = 0;
};

class JToken {
public:
    virtual ~JToken();
    JToken(const JToken&) = delete;
    JToken& operator=(const JToken&) = delete;

    // Kind and name
    JType Type() const { return static_cast<JType>(bits_ & TYPE_BITS); }
    // The key this node was last stored under in an object (empty when absent).
    std::string_view Name() const {
        const char* block = NameBlock();
        if (!block) return {};
        uint32_t size;
        std::memcpy(&size, block, sizeof(size));
        return std::string_view(block + sizeof(size), size);
    }
    bool HasName() const { return NameBlock() != nullptr; }
    void SetName(std::string_view name);
    void ClearName();

    // Parsing. Parse returns an empty handle when the text holds no value
    // (empty or blanks only) and throws JsonException on malformed text; the
    // root must be an object or an array. Text after the root is not read.
    static JPtr<JToken> Parse(std::string_view json);
    static JPtr<JToken> OptParse(std::string_view json, JPtr<JToken> def);

    // Construction from native values: bool, 32/64-bit integers, float,
    // double, strings (a null const char* gives JNull), std::optional of
    // those (empty gives JNull), nodes (themselves; empty gives JNull) and
    // ranges of any of these (a JArray, converted element by element).
    template <class V>
    static JPtr<JToken> Create(V&& value);

    // Kind tests
    bool Is(JType type) const { return Type() == type; }
    bool IsNone() const { return Type() == JType::None; }
    bool IsNull() const { return Type() == JType::Null; }
    bool IsValid() const { return Type() != JType::None && Type() != JType::Null; }
    bool IsValue() const {
        return Type() == JType::Bool || Type() == JType::Number || Type() == JType::String;
    }
    bool IsBool() const { return Type() == JType::Bool; }
    bool IsNumber() const { return Type() == JType::Number; }
    bool IsString() const { return Type() == JType::String; }
    bool IsObject() const { return Type() == JType::Object; }
    bool IsArray() const { return Type() == JType::Array; }
    bool IsCollection() const { return Type() == JType::Object || Type() == JType::Array; }

    // Members. On an object the name indexer reads a member (a new JNone
    // named after the key when absent, nothing inserted) and the position
    // indexer uses the position's decimal text as key. On an array the
    // position indexer reads 0 .. Count-1 (else JIndexOutOfRangeException)
    // and a name that is a 32-bit integer acts as a position. Anything else
    // throws JInvalidTypeException. Storing an empty handle stores a JNull.
    virtual JPtr<JToken> operator[](int index) const;
    virtual JPtr<JToken> operator[](std::string_view name) const;
    JPtr<JToken> operator[](const char* name) const { return (*this)[std::string_view(name)]; }
    virtual void Set(int index, JPtr<JToken> value);
    virtual void Set(std::string_view name, JPtr<JToken> value);
    // A dotted path ("list.0.id") applied segment by segment with the name
    // indexer; a JNone named after the segment about to be applied as soon as
    // a step is no collection (so a missing "a" in "a.b" does not throw; an
    // array step that is no valid position still does).
    JPtr<JToken> Get(std::string_view path) const;
    virtual int Count() const;
    // A deep copy; the copy of a scalar carries no name.
    virtual JPtr<JToken> Copy() const = 0;
    // True when at most one handle holds this node and every node below it is
    // held by its parent only: the tree can be moved to another thread.
    bool IsUnshared() const;

    // Strict readers
    virtual JBox AsValue() const;
    virtual bool AsBool() const;
    virtual int32_t AsInt() const;
    virtual int64_t AsLong() const;
    virtual float AsFloat() const;
    virtual double AsDouble() const;
    virtual const std::string& AsString() const;
    virtual JPtr<JCollection> AsCollection() const;
    virtual JPtr<JArray> AsArray() const;
    virtual JPtr<JObject> AsObject() const;
    template <class E>
    E AsEnum() const {
        return static_cast<E>(AsInt());
    }

    // Optional readers
    virtual JBox GetValue() const;
    virtual std::optional<bool> GetBool() const;
    virtual std::optional<int32_t> GetInt() const;
    virtual std::optional<int64_t> GetLong() const;
    virtual std::optional<float> GetFloat() const;
    virtual std::optional<double> GetDouble() const;
    virtual std::optional<std::string> GetString() const;
    virtual JPtr<JCollection> GetCollection() const;
    virtual JPtr<JArray> GetArray() const;
    virtual JPtr<JObject> GetObject() const;

    // Lenient readers. A string node parses its text for the number and bool
    // readers; a number or bool node gives its plain text to OptString.
    virtual JBox OptValue(JBox def) const;
    virtual bool OptBool(bool def) const;
    virtual int32_t OptInt(int32_t def) const;
    virtual int64_t OptLong(int64_t def) const;
    virtual float OptFloat(float def) const;
    virtual double OptDouble(double def) const;
    virtual std::string OptString(std::string_view def) const;
    std::string OptString() const { return OptString(std::string_view()); }
    virtual JPtr<JCollection> OptCollection(JPtr<JCollection> def) const;
    virtual JPtr<JArray> OptArray(JPtr<JArray> def) const;
    virtual JPtr<JObject> OptObject(JPtr<JObject> def) const;
    // Without a default: a new empty container (not attached to anything).
    JPtr<JCollection> OptCollection() const;
    JPtr<JArray> OptArray() const;
    JPtr<JObject> OptObject() const;
    template <class E>
    E OptEnum(E def) const {
        return static_cast<E>(OptInt(static_cast<int32_t>(def)));
    }

    // Text. Objects and arrays give JSON text (compact or pretty, one tab
    // per level); a scalar gives its plain text (a string without quotes,
    // "True"/"False", the number's digits), JNull and JNone give "null".
    virtual std::string ToString() const = 0;
    std::string ToFormatString() const;
    virtual void Write(JsonWriter& writer) const = 0;

    // Equality: scalars of the same class with equal payloads are equal (JInt 1
    // and JLong 1 are not); every JNull equals every JNull, every JNone every
    // JNone; an object or array equals only itself. Hash agrees.
    virtual bool Equals(const JToken& other) const { return this == &other; }
    bool Equals(const JPtr<JToken>& other) const { return other && Equals(*other); }
    virtual size_t Hash() const;
    friend bool operator==(const JToken& a, const JToken& b) { return a.Equals(b); }

protected:
    explicit JToken(JType type) : bits_(static_cast<uint8_t>(type)) {}
    // Nodes come from the node pool (see JNodePool.h), made by Make. A node
    // made with a name slot keeps the pointer to its name in the 8 bytes
    // before it; the parser makes array elements without one (they rarely
    // get a name, and a table of numbers is mostly array elements), and the
    // name of such a node, if it ever gets one, is kept in a side table.
    template <class T, class... A>
    static T* Make(bool nameSlot, A&&... args) {
        return MakeWithRoom<T>(nameSlot, 0, std::forward<A>(args)...);
    }
    // The same with extra bytes after the node, for a node that keeps its
    // data in its own block (sizeof(T) + extra: a multiple of 8, below 2 KB).
    template <class T, class... A>
    static T* MakeWithRoom(bool nameSlot, size_t extra, A&&... args);
    // Never called: nodes are freed by Release. (A virtual destructor needs
    // a deallocation function to name.)
    static void operator delete(void*) { std::abort(); }
    // Throws JInvalidTypeException for an operation this class lacks.
    [[noreturn]] void Fail(const char* operation) const;
    // One bit for the node classes' own use.
    bool Mark() const { return (bits_ & MARK) != 0; }
    void SetMark(bool on) { bits_ = static_cast<uint8_t>(on ? bits_ | MARK : bits_ & ~MARK); }

private:
    template <class>
    friend class JPtr;
    friend class JTreeBuilder;
    static constexpr uint8_t TYPE_BITS = 0x07;
    static constexpr uint8_t NAME_SLOT = 0x08;
    static constexpr uint8_t SIDE_NAME = 0x10;
    static constexpr uint8_t MARK = 0x20;
    // A count that reaches the top stays there: the node is then never
    // freed, which is safe, where wrapping round would free it too early.
    static constexpr uint16_t STUCK = 0xFFFF;

    void AddRef() const {
        if (refs_ != STUCK) ++refs_;
    }
    void Release() const {
        if (refs_ != STUCK && --refs_ == 0) Destroy();
    }
    void Destroy() const;
    // The name's block: its size (4 bytes), its characters and a zero.
    const char* NameBlock() const {
        if (bits_ & NAME_SLOT) {
            const char* block;
            std::memcpy(&block, reinterpret_cast<const char*>(this) - sizeof(block), sizeof(block));
            return block;
        }
        return (bits_ & SIDE_NAME) ? SideNameBlock() : nullptr;
    }
    const char* SideNameBlock() const;
    void SetNameBlock(char* block);

    mutable uint16_t refs_ = 0;
    uint8_t bits_;        // the JType, NAME_SLOT, SIDE_NAME, MARK
    uint8_t grains_ = 0;  // the node's size in 8-byte steps (set by Make)
};

template <class T, class... A>
T* JToken::MakeWithRoom(bool nameSlot, size_t extra, A&&... args) {
    static_assert(sizeof(T) % 8 == 0 && sizeof(T) / 8 < 256, "node sizes are counted in 8 bytes");
    constexpr size_t SLOT = sizeof(char*);
    size_t bytes = sizeof(T) + extra + (nameSlot ? SLOT : 0);
    char* block = static_cast<char*>(jpool::Allocate(bytes));
    T* node;
    try {
        node = ::new (nameSlot ? block + SLOT : block) T(std::forward<A>(args)...);
    } catch (...) {
        jpool::Free(block, bytes);
        throw;
    }
    if (nameSlot) {
        char* none = nullptr;
        std::memcpy(block, &none, SLOT);
        node->bits_ |= NAME_SLOT;
    }
    node->grains_ = static_cast<uint8_t>((sizeof(T) + extra) / 8);
    return node;
}

}  // namespace yondo
