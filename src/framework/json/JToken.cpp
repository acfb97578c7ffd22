/*
 * Turns JSON text into a tree of nodes and supplies what the node classes have in common: names,
 * destruction, path lookup, default readers and formatted text. Parse pulls tokens from a
 * JsonReader through JTreeBuilder, which gathers children on stacks and moves them into each
 * container as it closes. A name lives in a pool block, reached through a word just before the
 * node or, for nodes without that word, through a locked table keyed by address. The default
 * readers come in three families for a node of the wrong class: As throws, Get gives an empty
 * result and Opt gives the caller's default.
 */
#include "framework/json/JToken.h"

#include <charconv>
#include <mutex>
#include <span>
#include <unordered_map>
#include <vector>

#include "framework/json/JCollection.h"
#include "framework/json/JsonReader.h"
#include "framework/json/JsonWriter.h"

namespace yondo {

const char* JTypeName(JType type) {
    switch (type) {
        case JType::None:
            return "None";
        case JType::Null:
            return "Null";
        case JType::Bool:
            return "Bool";
        case JType::Number:
            return "Number";
        case JType::String:
            return "String";
        case JType::Object:
            return "Object";
        case JType::Array:
            return "Array";
    }
    // The switch has no default case, so this is reached by a value that matches none of the
    // enumerators above.
    return "Unknown";
}

// [SECTION] Exceptions

JInvalidTypeException::JInvalidTypeException(const JToken& node, std::string_view operation)
    : JsonException("Try to do " + std::string(operation) + "() on " + JTypeName(node.Type()) +
                    " token! (name=\"" + std::string(node.Name()) + "\")") {}

// For casts of plain values, where there is no node whose type and name could go into the message.
JInvalidTypeException::JInvalidTypeException(std::string_view valueType,
                                             std::string_view targetType)
    : JsonException("Can not cast from " + std::string(valueType) + " to " +
                    std::string(targetType) + "!") {}

// The array must be a collection: building the message calls Count(), which on other nodes throws
// the invalid-type error instead of this one.
JIndexOutOfRangeException::JIndexOutOfRangeException(const JToken& array, int index)
    : JsonException("Index " + std::to_string(index) +
                    " out of array range! (count=" + std::to_string(array.Count()) + ",name=\"" +
                    std::string(array.Name()) + "\")") {}

// [SECTION] Name and memory

namespace {

// Names of nodes made without a name slot. Such nodes may be named on any
// thread, so the table has a lock; it is only reached when an array element
// made by the parser is stored into an object.
struct SideNames {
    std::mutex lock;
    // Keyed by node address, so an entry must go before its node's memory is reused, or the next
    // node at that address would inherit the name. The blocks belong to the nodes, and erasing an
    // entry does not free one.
    std::unordered_map<const JToken*, char*> names;
};

// Held by pointer and not destroyed at exit, so a node that dies during static destruction still
// finds a working lock and table.
SideNames& Side() {
    static SideNames* side = new SideNames();  // lives to the end of the process
    return *side;
}

// Layout: a 4-byte size, the bytes, then a terminating zero, so the text also serves as a C
// string. "coin" takes 4 + 4 + 1 = 9 bytes, which the pool rounds up to a 16-byte block.
char* NewNameBlock(std::string_view name) {
    uint32_t size = static_cast<uint32_t>(name.size());
    char* block = static_cast<char*>(jpool::Allocate(sizeof(size) + name.size() + 1));
    std::memcpy(block, &size, sizeof(size));
    name.copy(block + sizeof(size), name.size());
    block[sizeof(size) + name.size()] = '\0';
    return block;
}

// The pool chooses its free list from the size it is given, so this sum must match the one in
// NewNameBlock exactly, the terminator included.
void FreeNameBlock(const char* block) {
    uint32_t size;
    std::memcpy(&size, block, sizeof(size));
    jpool::Free(const_cast<char*>(block), sizeof(size) + size + 1);
}

}  // namespace

// Besides freeing the block, this removes any side-table entry while the address still belongs to
// this node.
JToken::~JToken() {
    ClearName();
}

// Flags and size are read before the destructor runs, because the members are gone afterwards.
// With a name slot the block starts one pointer before the node: with 8-byte pointers, grains_ = 4
// and a slot give 4 * 8 + 8 = 40 bytes, freed from this - 8.
void JToken::Destroy() const {
    bool slot = (bits_ & NAME_SLOT) != 0;
    size_t bytes = size_t{grains_} * 8 + (slot ? sizeof(char*) : 0);
    char* block = reinterpret_cast<char*>(const_cast<JToken*>(this)) - (slot ? sizeof(char*) : 0);
    const_cast<JToken*>(this)->~JToken();
    jpool::Free(block, bytes);
}

// The lock covers the lookup, not the block: the returned pointer is good until the node is
// renamed, cleared or destroyed.
const char* JToken::SideNameBlock() const {
    SideNames& side = Side();
    std::lock_guard<std::mutex> hold(side.lock);
    auto found = side.names.find(this);
    return found == side.names.end() ? nullptr : found->second;
}

// Stores the pointer and does not free the one it replaces, so callers clear the old name first. A
// null block means no name. For nodes without a slot, SIDE_NAME is kept in step with the table
// entry.
void JToken::SetNameBlock(char* block) {
    if (bits_ & NAME_SLOT) {
        std::memcpy(reinterpret_cast<char*>(this) - sizeof(block), &block, sizeof(block));
        return;
    }
    SideNames& side = Side();
    std::lock_guard<std::mutex> hold(side.lock);
    if (block) {
        side.names[this] = block;
        bits_ |= SIDE_NAME;
    } else {
        side.names.erase(this);
        bits_ &= static_cast<uint8_t>(~SIDE_NAME);
    }
}

// Setting the same name again allocates nothing. HasName() is tested as well, so a nameless node
// given "" still gets a block and counts as named.
void JToken::SetName(std::string_view name) {
    if (HasName() && Name() == name) return;
    ClearName();
    SetNameBlock(NewNameBlock(name));
}

// The block is unhooked from the node before it is freed, so the node does not point at freed
// memory.
void JToken::ClearName() {
    const char* block = NameBlock();
    if (!block) return;
    SetNameBlock(nullptr);
    FreeNameBlock(block);
}

// Throws on every call, which is why the functions below that end in Fail have no return
// statement.
void JToken::Fail(const char* operation) const {
    throw JInvalidTypeException(*this, operation);
}

// [SECTION] Parsing

// Builds nodes from the reader's tokens. Children gather on shared stacks and
// move into their container once it closes, so every container is allocated
// once at its exact size. Array elements are kept as words (see JSlot.h);
// the containers among them are made without a name slot (see JToken::Make).
class JTreeBuilder {
public:
    explicit JTreeBuilder(JsonReader& reader) : reader_(reader) {}
    // The stacks hold raw words that own shares and text blocks; a copied builder would release
    // them a second time.
    JTreeBuilder(const JTreeBuilder&) = delete;
    JTreeBuilder& operator=(const JTreeBuilder&) = delete;
    // What a failed parse left on the stacks.
    ~JTreeBuilder() {
        for (size_t i = 0; i < words_.size(); ++i) jslot::Release(words_[i], kinds_[i]);
        for (Pending& m : members_) m.Release();
    }

    // Entry point for the root, and for strings too long for a text block. Every value becomes a
    // real node here, while children go through Element and may stay words. A token that starts no
    // value, such as a closing bracket, gives an empty handle.
    JPtr<JToken> Value(bool nameSlot) {
        switch (reader_.Token()) {
            case JsonToken::ObjectStart:
                return Object(nameSlot);
            case JsonToken::ArrayStart:
                return Array(nameSlot);
            case JsonToken::String:
                return Own(
                    JToken::Make<JString>(nameSlot, std::string(reader_.StringValue()), false));
            case JsonToken::Int:
                return Own(JToken::Make<JInt>(nameSlot, reader_.IntValue()));
            case JsonToken::Long:
                return Own(JToken::Make<JLong>(nameSlot, reader_.LongValue()));
            case JsonToken::Float:
                return Own(JToken::Make<JFloat>(nameSlot, reader_.FloatValue()));
            case JsonToken::Double:
                return Own(JToken::Make<JDouble>(nameSlot, reader_.DoubleValue()));
            case JsonToken::Boolean:
                return Own(JToken::Make<JBool>(nameSlot, reader_.BoolValue()));
            case JsonToken::Null:
                return Own(JToken::Make<JNull>(nameSlot));
            default:
                return JPtr<JToken>();
        }
    }

private:
    static JPtr<JToken> Own(JToken* node) { return JPtr<JToken>(node); }

    // All open objects share members_, and base marks where this one begins. In
    // {"a":1,"b":{"c":2}} the inner object starts at base 2, takes c and shrinks the stack back to
    // 2, so back() is again b, still waiting for its value. If Read() gives false before the
    // closing token, the members gathered so far still form the object.
    JPtr<JToken> Object(bool nameSlot) {
        size_t base = members_.size();
        while (reader_.Read() && reader_.Token() != JsonToken::ObjectEnd) {
            // The reader yields a property name here, then its value.
            std::pair<uint64_t, uint8_t> key = JObject::NewKey(reader_.StringValue());
            try {
                // The value stays an empty NUL until it has been read, so the entry can be
                // released at any moment in between.
                members_.push_back(Pending{key.first, 0, key.second, jslot::NUL});
            } catch (...) {
                // The push failed, so the stack does not own the key; a temporary entry gives back
                // its text block, if it has one.
                Pending{key.first, 0, key.second, jslot::NUL}.Release();
                throw;
            }
            // Read into locals: a nested object may move the pending members.
            uint64_t word;
            jslot::Kind kind;
            if (!reader_.Read() || !Element(true, word, kind)) {
                // The key has no value to go with it, so it is given back and the entry dropped
                // before the object is built from the rest.
                members_.back().Release();
                members_.pop_back();
                break;
            }
            members_.back().value = word;
            members_.back().kind = kind;
        }
        JPtr<JObject> object(JToken::Make<JObject>(nameSlot));
        object->Reserve(members_.size() - base);
        for (size_t i = base; i < members_.size(); ++i) {
            Pending& m = members_[i];
            // Handed over first, so a failure cannot give it back twice.
            Pending taken = std::exchange(m, Pending{});
            object->AppendParsed({taken.key, taken.keyKind}, taken.value, taken.kind);
        }
        // The entries were emptied as they were handed over, so cutting them off loses nothing.
        members_.resize(base);
        return object;
    }

    // Reads the current token as an element kept in a word; false when it
    // is no value. Containers are nodes, with a name slot when asked.
    bool Element(bool nameSlot, uint64_t& word, jslot::Kind& kind) {
        switch (reader_.Token()) {
            case JsonToken::ObjectStart:
                // Detach leaves the node's share in the word; from here jslot::Release is what
                // gives it back.
                word = reinterpret_cast<uintptr_t>(Object(nameSlot).Detach());
                kind = jslot::NODE;
                break;
            case JsonToken::ArrayStart:
                word = reinterpret_cast<uintptr_t>(Array(nameSlot).Detach());
                kind = jslot::NODE;
                break;
            case JsonToken::String:
                // A text block records its size in 4 bytes, so text above 4294967295 - 4 =
                // 4294967291 bytes becomes a string node instead.
                if (!jslot::FitsText(reader_.StringValue())) {
                    word = reinterpret_cast<uintptr_t>(Value(nameSlot).Detach());
                    kind = jslot::NODE;
                } else {
                    word = jslot::NewText(reader_.StringValue());
                    kind = jslot::STRING;
                }
                break;
            case JsonToken::Int:
                word = jslot::WordOf(reader_.IntValue());
                kind = jslot::INT;
                break;
            case JsonToken::Long:
                word = jslot::WordOf(reader_.LongValue());
                kind = jslot::LONG;
                break;
            case JsonToken::Float:
                word = jslot::WordOf(reader_.FloatValue());
                kind = jslot::FLOAT;
                break;
            case JsonToken::Double:
                word = jslot::WordOf(reader_.DoubleValue());
                kind = jslot::DOUBLE;
                break;
            case JsonToken::Boolean:
                word = reader_.BoolValue() ? 1 : 0;
                kind = jslot::BOOL;
                break;
            case JsonToken::Null:
                word = 0;
                kind = jslot::NUL;
                break;
            default:
                return false;
        }
        return true;
    }

    // Pushes the current token as an array element; false when it is none.
    bool Element() {
        uint64_t word;
        jslot::Kind kind;
        if (!Element(false, word, kind)) return false;
        try {
            words_.push_back(word);
            kinds_.push_back(kind);
        } catch (...) {
            // If the word went in and its kind did not, the word is taken out again: the
            // destructor walks both stacks by one index and would otherwise release this element a
            // second time.
            if (kinds_.size() < words_.size()) words_.pop_back();
            jslot::Release(word, kind);
            throw;
        }
        return true;
    }

    // Works like Object, with base marking this array's part of the shared stacks. In [1,[2,3],4]
    // the inner array starts at base 1, takes 2 and 3 and shrinks the stacks to 1; then its own
    // word is pushed, then 4, and the outer array takes three words.
    JPtr<JToken> Array(bool nameSlot) {
        size_t base = words_.size();
        while (reader_.Read() && reader_.Token() != JsonToken::ArrayEnd) {
            if (!Element()) break;
        }
        // The pointers are formed after the loop, since pushes may move the buffers. Adopt adds no
        // share, unlike the handle constructor used for the other nodes.
        JPtr<JArray> array = JPtr<JArray>::Adopt(JArray::MakeParsed(
            nameSlot, words_.data() + base, kinds_.data() + base, words_.size() - base));
        // The words are plain integers, so shrinking releases nothing; what they own now belongs
        // to the array.
        words_.resize(base);
        kinds_.resize(base);
        return array;
    }

    // A member read, waiting for its object to close.
    struct Pending {
        uint64_t key = 0;
        uint64_t value = 0;
        uint8_t keyKind = 0;
        jslot::Kind kind = jslot::NUL;
        void Release() {
            // A LONG_KEY key owns a text block; keys of other kinds have nothing to free here.
            if (keyKind == JObject::LONG_KEY) jslot::FreeText(key);
            jslot::Release(value, kind);
            *this = Pending{};
        }
    };

    JsonReader& reader_;
    // Parallel to kinds_: kinds_[i] says how words_[i] is to be read and released, so both must
    // have the same length between steps.
    std::vector<uint64_t> words_;
    std::vector<jslot::Kind> kinds_;
    std::vector<Pending> members_;
};

// Text without any token gives an empty handle, not an exception. The root gets a name slot, so it
// can be named later without the side table.
JPtr<JToken> JToken::Parse(std::string_view json) {
    JsonReader reader(json);
    if (!reader.Read()) return JPtr<JToken>();
    return JTreeBuilder(reader).Value(true);
}

// The default stands in both for a parse that throws and for text that holds no value.
JPtr<JToken> JToken::OptParse(std::string_view json, JPtr<JToken> def) {
    try {
        JPtr<JToken> root = Parse(json);
        return root ? root : def;
    } catch (const std::exception&) {
        return def;
    }
}

// [SECTION] Members

JPtr<JToken> JToken::operator[](int) const {
    // Reached when the node's class does not support the operation; the classes that do bring
    // their own version.
    Fail("Get[int]");
}
JPtr<JToken> JToken::operator[](std::string_view) const {
    Fail("Get[string]");
}
void JToken::Set(int, JPtr<JToken>) {
    Fail("Set[int]");
}
void JToken::Set(std::string_view, JPtr<JToken>) {
    Fail("Set[string]");
}
int JToken::Count() const {
    Fail("Count");
}

// True when no node below this one is held from elsewhere, as is needed before a tree changes
// threads. A row array held by both a document and a table has two shares, so the answer is false.
bool JToken::IsUnshared() const {
    // The root is tested for more than one share, not for exactly one, so a node that no handle
    // holds yet also passes.
    if (refs_ > 1) return false;
    // Walked with a list of its own: documents may nest deeper than the stack.
    std::vector<const JToken*> pending{this};
    while (!pending.empty()) {
        const JToken* node = pending.back();
        pending.pop_back();
        auto visit = [&](const JToken* child) {
            // The parent's word accounts for exactly one share; any other count means another
            // holder.
            if (child->refs_ != 1) return false;
            if (child->IsCollection()) pending.push_back(child);
            return true;
        };
        if (node->IsObject()) {
            auto* object = static_cast<const JObject*>(node);
            for (size_t i = 0; i < object->count_; ++i) {
                // Each member takes two places with its value in the second, so member 3 is looked
                // up at index 7. Values kept as scalars have no share count and are skipped.
                if (object->Kinds()[2 * i + 1] != jslot::NODE) continue;
                if (!visit(reinterpret_cast<const JToken*>(object->Words()[2 * i + 1])))
                    return false;
            }
        } else if (node->IsArray()) {
            // Kept scalars belong to the array alone.
            auto* array = static_cast<const JArray*>(node);
            for (size_t i = 0; i < array->count_; ++i) {
                if (array->Kinds()[i] != jslot::NODE) continue;
                if (!visit(reinterpret_cast<const JToken*>(array->Words()[i]))) return false;
            }
        }
    }
    return true;
}

// Follows a dotted path one name at a time: "ModGame.coin" looks up "ModGame", then "coin" from
// position 8. Names containing a dot cannot be reached this way, and an empty path or two dots in
// a row look up the empty name.
JPtr<JToken> JToken::Get(std::string_view path) const {
    if (!IsCollection()) return JNone::New(path);
    JPtr<JToken> current(const_cast<JToken*>(this));
    size_t start = 0;
    for (;;) {
        size_t dot = path.find('.', start);
        std::string_view segment = path.substr(
            start, dot == std::string_view::npos ? std::string_view::npos : dot - start);
        // The path goes on but this node has no members; the JNone returned carries the name that
        // could not be looked up.
        if (!current->IsCollection()) return JNone::New(segment);
        // The old handle is released after the lookup has finished, so a node held by nothing else
        // lives long enough to be searched.
        current = (*current)[segment];
        if (dot == std::string_view::npos) return current;
        start = dot + 1;
    }
}

// [SECTION] Readers a class lacks

JBox JToken::AsValue() const {
    // The As readers are for values that must be there: a wrong type raises an exception naming
    // the reader and the node.
    Fail("AsValue");
}
bool JToken::AsBool() const {
    Fail("AsBool");
}
int32_t JToken::AsInt() const {
    Fail("AsInt");
}
int64_t JToken::AsLong() const {
    Fail("AsLong");
}
float JToken::AsFloat() const {
    Fail("AsFloat");
}
double JToken::AsDouble() const {
    Fail("AsDouble");
}
const std::string& JToken::AsString() const {
    Fail("AsString");
}
JPtr<JCollection> JToken::AsCollection() const {
    Fail("AsCollection");
}
JPtr<JArray> JToken::AsArray() const {
    Fail("AsArray");
}
JPtr<JObject> JToken::AsObject() const {
    Fail("AsObject");
}

JBox JToken::GetValue() const {
    // The Get readers report a wrong type as an empty result, which callers can tell apart from a
    // stored 0, false or "".
    return {};
}
std::optional<bool> JToken::GetBool() const {
    return std::nullopt;
}
std::optional<int32_t> JToken::GetInt() const {
    return std::nullopt;
}
std::optional<int64_t> JToken::GetLong() const {
    return std::nullopt;
}
std::optional<float> JToken::GetFloat() const {
    return std::nullopt;
}
std::optional<double> JToken::GetDouble() const {
    return std::nullopt;
}
std::optional<std::string> JToken::GetString() const {
    return std::nullopt;
}
JPtr<JCollection> JToken::GetCollection() const {
    return {};
}
JPtr<JArray> JToken::GetArray() const {
    return {};
}
JPtr<JObject> JToken::GetObject() const {
    return {};
}

JBox JToken::OptValue(JBox def) const {
    // The Opt readers hand back the caller's default, so a wrong type looks the same as a value
    // equal to that default.
    return def;
}
bool JToken::OptBool(bool def) const {
    return def;
}
int32_t JToken::OptInt(int32_t def) const {
    return def;
}
int64_t JToken::OptLong(int64_t def) const {
    return def;
}
float JToken::OptFloat(float def) const {
    return def;
}
double JToken::OptDouble(double def) const {
    return def;
}
std::string JToken::OptString(std::string_view def) const {
    return std::string(def);
}
JPtr<JCollection> JToken::OptCollection(JPtr<JCollection> def) const {
    return def;
}
JPtr<JArray> JToken::OptArray(JPtr<JArray> def) const {
    return def;
}
JPtr<JObject> JToken::OptObject(JPtr<JObject> def) const {
    return def;
}

JPtr<JCollection> JToken::OptCollection() const {
    // Asks with an empty default to learn whether there is a collection, so the fallback is
    // allocated just when it is needed.
    JPtr<JCollection> found = OptCollection(JPtr<JCollection>());
    // The fallback is a fresh array that is not attached to this tree: callers can read it without
    // a null test, but what they add to it does not reach the document.
    return found ? found : JPtr<JCollection>(JArray::New());
}

JPtr<JArray> JToken::OptArray() const {
    JPtr<JArray> found = OptArray(JPtr<JArray>());
    return found ? found : JArray::New();
}

JPtr<JObject> JToken::OptObject() const {
    JPtr<JObject> found = OptObject(JPtr<JObject>());
    // As with arrays, the new object stands apart from the tree, and each call that misses makes
    // another one.
    return found ? found : JObject::New();
}

// [SECTION] Text and equality

std::string JToken::ToFormatString() const {
    // A scalar has no layout to indent, so its plain text is returned without a writer.
    if (!IsCollection()) return ToString();
    JsonWriter writer;
    writer.SetPrettyPrint(true);
    writer.SetValidate(false);
    Write(writer);
    return writer.TakeText();
}

size_t JToken::Hash() const {
    // Hashes the address, not the content: in this version two separate nodes that hold the same
    // value count as different keys.
    return std::hash<const void*>()(this);
}

}  // namespace yondo
