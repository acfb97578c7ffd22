/*
 * Calls Java methods from C++ by name and plain values, and carries Java listener calls back into
 * C++. A call gets the thread's JNIEnv, opens a local frame, finds the class, and Invoke then
 * converts the arguments, searches the class's public methods by reflection, and turns the result
 * into a C++ value or a numbered handle. Classes and objects are kept as global references in maps
 * guarded by the peer's mutex. Listeners live in a process-wide table keyed by number, which the
 * Java handler sends back with its calls. Java exceptions are cleared and rethrown as
 * NativeException.
 */
#include "platform/jni/JniPeer.h"

#include <atomic>
#include <limits>
#include <optional>
#include <utility>

#include "base/Utf8.h"
#include "engine/core/Log.h"

namespace game {

namespace {

constexpr const char* kTag = "jni";
constexpr jint kVersion = JNI_VERSION_1_6;
constexpr jint kModifierStatic = 0x0008;  // java.lang.reflect.Modifier.STATIC

// [SECTION] threads

// Detaches the thread it belongs to when that thread ends, if the peer attached it.
struct Detacher {
    // Stays null on a thread that was already attached when the peer first used it, so a thread
    // Java owns is never detached from here. A native thread that was attached must detach before
    // it exits.
    JavaVM* vm = nullptr;
    ~Detacher() {
        if (vm) vm->DetachCurrentThread();
    }
};
thread_local Detacher tDetacher;

// [SECTION] local references

// Every local reference made while it lives goes when it goes.
class LocalFrame {
public:
    LocalFrame(JNIEnv* env, jint capacity) : env_(env) {
        // A failed push leaves an OutOfMemoryError pending, which is cleared because the
        // NativeException takes its place. As the constructor throws, the destructor does not run
        // and no frame is popped that was never pushed.
        if (env_->PushLocalFrame(capacity) != 0) {
            env_->ExceptionClear();
            throw NativeException("jni: out of local references");
        }
    }
    // Popping with null carries no reference out, so whatever leaves the frame must be a plain
    // value or a global reference made by Keep.
    ~LocalFrame() { env_->PopLocalFrame(nullptr); }
    LocalFrame(const LocalFrame&) = delete;
    LocalFrame& operator=(const LocalFrame&) = delete;

private:
    JNIEnv* env_;
};

// [SECTION] text

// UTF-8 to a Java string; bytes that are no character become U+FFFD.
jstring NewText(JNIEnv* env, std::string_view utf8) {
    // UTF-16 never needs more units than UTF-8 has bytes, so this limit also keeps the unit count
    // within jsize at the end.
    if (utf8.size() > static_cast<std::size_t>(std::numeric_limits<jsize>::max() / 2))
        throw NativeException("jni: a text of " + std::to_string(utf8.size()) + " bytes");
    // Decoded by hand because NewStringUTF expects JNI's modified UTF-8, which writes characters
    // above U+FFFF and the zero character differently.
    std::u16string units;
    units.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    const auto* end = s + utf8.size();
    while (s < end) {
        const std::size_t n = engine::Utf8CharLength(s, end);
        // Holds unless one of the lengths below matches. E2 82 AC has length 3 and gives 0x2000 |
        // 0x80 | 0x2C = U+20AC.
        char32_t c = 0xFFFD;
        if (n == 1) c = s[0];
        if (n == 2) c = (char32_t(s[0] & 0x1F) << 6) | (s[1] & 0x3F);
        if (n == 3)
            c = (char32_t(s[0] & 0x0F) << 12) | (char32_t(s[1] & 0x3F) << 6) | (s[2] & 0x3F);
        if (n == 4)
            c = (char32_t(s[0] & 0x07) << 18) | (char32_t(s[1] & 0x3F) << 12) |
                (char32_t(s[2] & 0x3F) << 6) | (s[3] & 0x3F);
        // A length of 0 still moves on by one byte, so the loop ends on malformed input and each
        // such byte gives its own U+FFFD.
        s += n == 0 ? 1 : n;
        if (c >= 0x10000) {
            // Splits into a surrogate pair: U+1F600 less 0x10000 is 0xF600, whose upper bits 0x3D
            // give 0xD83D and whose lower ten bits 0x200 give 0xDE00.
            c -= 0x10000;
            units.push_back(static_cast<char16_t>(0xD800 + (c >> 10)));
            units.push_back(static_cast<char16_t>(0xDC00 + (c & 0x3FF)));
        } else {
            units.push_back(static_cast<char16_t>(c));
        }
    }
    return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                          static_cast<jsize>(units.size()));
}

// A Java string as UTF-8 (a null one as ""); a lone surrogate becomes U+FFFD.
std::string TextOf(JNIEnv* env, jstring text) {
    if (!text) return {};
    const jsize length = env->GetStringLength(text);
    std::u16string units(static_cast<std::size_t>(length), u'\0');
    // Copies the units into our own buffer, so there is nothing to release afterwards.
    env->GetStringRegion(text, 0, length, reinterpret_cast<jchar*>(units.data()));
    std::string out;
    out.reserve(units.size());
    for (std::size_t i = 0; i < units.size(); ++i) {
        char32_t c = units[i];
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < units.size() && units[i + 1] >= 0xDC00 &&
            units[i + 1] <= 0xDFFF) {
            // Reverses the split in NewText: D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
            // The extra step of i skips the low half, which would otherwise be read again as a
            // lone surrogate.
            c = 0x10000 + ((c - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            c = 0xFFFD;
        }
        engine::Utf8Append(out, c);
    }
    return out;
}

// [SECTION] exceptions

// "java.lang.X: message at where.Frame(File.java:12)", or what could be learnt.
std::string Describe(JNIEnv* env, jthrowable thrown) {
    // Expects no exception pending. It makes raw JNI calls and its own lookups instead of using
    // Checked or Reflect: Checked reports failures through here and would recurse, and Reflect may
    // be the very thing that is failing. Each step that fails leaves the text gathered so far.
    std::string text = "a Java exception";
    jclass throwable = env->FindClass("java/lang/Throwable");
    if (!throwable) {
        env->ExceptionClear();
        return text;
    }
    jmethodID toString = env->GetMethodID(throwable, "toString", "()Ljava/lang/String;");
    jmethodID trace =
        env->GetMethodID(throwable, "getStackTrace", "()[Ljava/lang/StackTraceElement;");
    if (!toString || !trace) {
        env->ExceptionClear();
        return text;
    }
    auto said = static_cast<jstring>(env->CallObjectMethod(thrown, toString));
    if (!env->ExceptionCheck() && said) text = TextOf(env, said);
    // toString is code of the thrown class and may throw itself; that exception has to go before
    // the next call into Java.
    env->ExceptionClear();
    auto frames = static_cast<jobjectArray>(env->CallObjectMethod(thrown, trace));
    if (!env->ExceptionCheck() && frames && env->GetArrayLength(frames) > 0) {
        jobject top = env->GetObjectArrayElement(frames, 0);
        // The method id comes from Object, but the call is virtual and reaches the frame's own
        // toString.
        jclass object = env->FindClass("java/lang/Object");
        jmethodID frameText =
            object ? env->GetMethodID(object, "toString", "()Ljava/lang/String;") : nullptr;
        if (top && frameText) {
            auto where = static_cast<jstring>(env->CallObjectMethod(top, frameText));
            if (!env->ExceptionCheck() && where) text += " at " + TextOf(env, where);
        }
    }
    env->ExceptionClear();
    return text;
}

// Turns a pending Java exception into a NativeException, logged; nothing stays pending.
void ThrowIfPending(JNIEnv* env, const std::string& where) {
    if (!env->ExceptionCheck()) return;
    jthrowable thrown = env->ExceptionOccurred();
    // Cleared before Describe, since hardly any JNI function may be called while an exception is
    // pending. The local reference in `thrown` stays valid.
    env->ExceptionClear();
    const std::string text = Describe(env, thrown);
    env->DeleteLocalRef(thrown);
    engine::Log::Warning(kTag, where + ": " + text);
    throw NativeException("jni: " + where + ": " + text);
}

// A JNI lookup that gave nothing: the exception it left, or a plain refusal.
template <class T>
T Checked(JNIEnv* env, T got, const std::string& where) {
    // The exception is looked at first because it says why the lookup failed; the plain "not
    // found" is left for a null without one.
    ThrowIfPending(env, where);
    if (!got) throw NativeException("jni: " + where + ": not found");
    return got;
}

// [SECTION] reflection

// The classes and methods of java.lang the lookups use; the same for the JVM's life.
struct Reflection {
    // Held as global references, since a local one ends with the frame or native call that made
    // it, while these serve later calls on other threads too.
    jclass classClass, stringClass, bytesClass, mapClass, doubleClass;
    jmethodID getMethods, getClassName, isPrimitive, getClassLoader;
    jmethodID methodName, parameterTypes, returnType, modifiers;
    jmethodID mapNew, mapPut, doubleNew;

    explicit Reflection(JNIEnv* env) {
        auto global = [env](const char* name) {
            jclass local = Checked(env, env->FindClass(name), std::string("class ") + name);
            auto kept = static_cast<jclass>(env->NewGlobalRef(local));
            env->DeleteLocalRef(local);
            return kept;
        };
        auto method = [env](jclass owner, const char* name, const char* signature) {
            return Checked(env, env->GetMethodID(owner, name, signature),
                           std::string("method ") + name + signature);
        };
        classClass = global("java/lang/Class");
        stringClass = global("java/lang/String");
        // FindClass takes an array class by its descriptor, here that of byte[].
        bytesClass = global("[B");
        mapClass = global("java/util/HashMap");
        doubleClass = global("java/lang/Double");
        jclass methodClass = global("java/lang/reflect/Method");
        getMethods = method(classClass, "getMethods", "()[Ljava/lang/reflect/Method;");
        getClassName = method(classClass, "getName", "()Ljava/lang/String;");
        isPrimitive = method(classClass, "isPrimitive", "()Z");
        getClassLoader = method(classClass, "getClassLoader", "()Ljava/lang/ClassLoader;");
        methodName = method(methodClass, "getName", "()Ljava/lang/String;");
        parameterTypes = method(methodClass, "getParameterTypes", "()[Ljava/lang/Class;");
        returnType = method(methodClass, "getReturnType", "()Ljava/lang/Class;");
        modifiers = method(methodClass, "getModifiers", "()I");
        mapNew = method(mapClass, "<init>", "(I)V");
        mapPut =
            method(mapClass, "put", "(Ljava/lang/Object;Ljava/lang/Object;)Ljava/lang/Object;");
        // Double is built from text, so Java does the parsing and rejects what is not a number.
        doubleNew = method(doubleClass, "<init>", "(Ljava/lang/String;)V");
    }
};

const Reflection& Reflect(JNIEnv* env) {
    // Built once by the first caller while other threads wait. If the constructor throws, the
    // static stays unset and the next call tries again. It is never deleted, so it can be used
    // until the process ends.
    static const Reflection* reflection = new Reflection(env);
    return *reflection;
}

// Gives what Class.getName gives: "int" for the primitive, "java.lang.String" with dots for a
// class. Takes and ReturnsOf compare against these spellings.
std::string ClassName(JNIEnv* env, jclass type) {
    auto name = static_cast<jstring>(env->CallObjectMethod(type, Reflect(env).getClassName));
    ThrowIfPending(env, "Class.getName");
    std::string text = TextOf(env, name);
    env->DeleteLocalRef(name);
    return text;
}

// The JNI type letters of an argument, for messages.
std::string Descriptor(const NativeValue& value) {
    // One overload for each kind of value. A null has no type of its own and is shown as a String;
    // this affects the message only, as no lookup uses these letters.
    struct {
        std::string operator()(std::monostate) const { return "Ljava/lang/String;"; }
        std::string operator()(bool) const { return "Z"; }
        std::string operator()(std::int32_t) const { return "I"; }
        std::string operator()(std::int64_t) const { return "J"; }
        std::string operator()(const std::string&) const { return "Ljava/lang/String;"; }
        std::string operator()(const NativeBytes&) const { return "[B"; }
        std::string operator()(const NativeParams&) const { return "Ljava/util/HashMap;"; }
        std::string operator()(NativeObject) const { return "Ljava/lang/Object;"; }
    } letters;
    return std::visit(letters, value);
}

// The arguments true, 5 and "x" give "(ZILjava/lang/String;)". The return type is left out, since
// the caller never states one.
std::string Signature(const NativeArgs& args) {
    std::string out = "(";
    for (const NativeValue& arg : args) out += Descriptor(arg);
    return out + ")";
}

// How a method's result comes back.
enum class Returns { Void, Boolean, Byte, Char, Short, Int, Long, Object };

// None for float and double, which no bridge function returns.
std::optional<Returns> ReturnsOf(const std::string& name) {
    static const std::pair<const char*, Returns> kinds[] = {
        {"void", Returns::Void}, {"boolean", Returns::Boolean}, {"byte", Returns::Byte},
        {"char", Returns::Char}, {"short", Returns::Short},     {"int", Returns::Int},
        {"long", Returns::Long},
    };
    for (const auto& [primitive, kind] : kinds)
        if (name == primitive) return kind;
    if (name == "float" || name == "double") return std::nullopt;
    // Every other name, arrays included, is a reference type; Invoke sorts those out by the object
    // it actually gets.
    return Returns::Object;
}

// Whether the parameters of `method` (a java.lang.reflect.Method) take `args`:
// primitives of exactly their type, texts, bytes and maps where their class may
// go, an object where it is an instance, and a null wherever a reference may.
bool Takes(JNIEnv* env, jobject method, const NativeArgs& args, const std::vector<jvalue>& values,
           const std::vector<jclass>& argClasses, const std::string& where) {
    const Reflection& r = Reflect(env);
    auto types = static_cast<jobjectArray>(env->CallObjectMethod(method, r.parameterTypes));
    ThrowIfPending(env, where);
    // The count is compared first, so the loop cannot run past the parameters; it stops at the
    // first argument that does not fit.
    bool takes = env->GetArrayLength(types) == static_cast<jsize>(args.size());
    for (std::size_t i = 0; takes && i < args.size(); ++i) {
        auto type = static_cast<jclass>(env->GetObjectArrayElement(types, static_cast<jsize>(i)));
        ThrowIfPending(env, where);
        const bool primitive = env->CallBooleanMethod(type, r.isPrimitive) != JNI_FALSE;
        ThrowIfPending(env, where);
        const NativeValue& arg = args[i];
        // No widening and no boxing: a 32-bit number fits int, but neither long nor Integer. A
        // jvalue is a union that Java reads by the parameter's type, so a value stored as `i` must
        // not be read as `j`.
        if (std::holds_alternative<bool>(arg)) {
            takes = primitive && ClassName(env, type) == "boolean";
        } else if (std::holds_alternative<std::int32_t>(arg)) {
            takes = primitive && ClassName(env, type) == "int";
        } else if (std::holds_alternative<std::int64_t>(arg)) {
            takes = primitive && ClassName(env, type) == "long";
        } else if (argClasses[i]) {
            // A String argument thus fits a parameter of type String, CharSequence or Object, and
            // a HashMap fits Map.
            takes = !primitive && env->IsAssignableFrom(argClasses[i], type);
        } else if (values[i].l) {  // an object
            // Reading `l` is valid here only because the primitive kinds, which fill other members
            // of the union, were handled above.
            takes = !primitive && env->IsInstanceOf(values[i].l, type);
        } else {
            takes = !primitive;
        }
        env->DeleteLocalRef(type);
    }
    env->DeleteLocalRef(types);
    return takes;
}

// [SECTION] the listener's way back

// Every live listener by the key its Java handler carries. Never destroyed: a Java
// thread may still call while the process ends.
struct Inbounds {
    // Guards `byKey` only. `next` is atomic because NewProxy takes a key without holding the lock.
    std::mutex mutex;
    // Java holds a number and not a pointer, so a call that comes after the listener was removed
    // finds no entry instead of freed memory.
    std::map<jlong, std::shared_ptr<NativeInbound>> byKey;
    std::atomic<jlong> next{1};
};

Inbounds& TheInbounds() {
    static Inbounds* inbounds = new Inbounds;
    return *inbounds;
}

// Hands out a shared owner and drops the lock before the listener runs. The listener therefore
// survives its removal during a call, and may itself create or destroy a peer, which takes this
// same lock. An unknown key gives null and the callers drop the call.
std::shared_ptr<NativeInbound> InboundOf(jlong key) {
    Inbounds& all = TheInbounds();
    std::lock_guard lock(all.mutex);
    auto found = all.byKey.find(key);
    return found == all.byKey.end() ? nullptr : found->second;
}

// The handler's native methods. Nothing may unwind into the JVM.
void JNICALL InboundCallback(JNIEnv* env, jclass, jlong key, jint id, jstring content) {
    // Runs on whichever thread Java calls from, with no switch to another one. A null content
    // reaches the listener as "".
    try {
        if (auto inbound = InboundOf(key)) inbound->onCallback(id, TextOf(env, content));
    } catch (const std::exception& e) {
        engine::Log::Error(kTag, std::string("onCallback: ") + e.what());
    } catch (...) {
        engine::Log::Error(kTag, "onCallback failed");
    }
}

// The counterpart of InboundCallback for calls that carry an event text instead of a number;
// unknown keys and null texts are treated the same way.
void JNICALL InboundEvent(JNIEnv* env, jclass, jlong key, jstring evt, jstring content) {
    try {
        if (auto inbound = InboundOf(key)) inbound->onEvent(TextOf(env, evt), TextOf(env, content));
    } catch (const std::exception& e) {
        engine::Log::Error(kTag, std::string("onEvent: ") + e.what());
    } catch (...) {
        engine::Log::Error(kTag, "onEvent failed");
    }
}

}  // namespace

// [SECTION] the peer

JniPeer::JniPeer(JavaVM* vm) : vm_(vm) {}

JniPeer::~JniPeer() {
    {
        // The listeners go first, before anything that needs the JVM, so new calls stop reaching
        // them even if Env fails below. A call already under way keeps its listener alive until it
        // returns.
        Inbounds& all = TheInbounds();
        std::lock_guard lock(all.mutex);
        for (jlong key : inboundKeys_) all.byKey.erase(key);
    }
    JNIEnv* env = nullptr;
    try {
        // Env may have to attach this thread and can throw, which must not leave a destructor. In
        // that case the global references are not deleted.
        env = Env();
    } catch (const NativeException& e) {
        engine::Log::Warning(kTag, e.what());
        return;
    }
    for (auto& [name, type] : classes_) env->DeleteGlobalRef(type);
    for (auto& [handle, object] : objects_) env->DeleteGlobalRef(object);
}

// A JNIEnv belongs to one thread, so it is asked for on each call and must not be stored in the
// peer or passed to another thread.
JNIEnv* JniPeer::Env() {
    JNIEnv* env = nullptr;
    const jint state = vm_->GetEnv(reinterpret_cast<void**>(&env), kVersion);
    if (state == JNI_OK) return env;
    if (state != JNI_EDETACHED) throw NativeException("jni: the JVM does not offer JNI 1.6");
    JavaVMAttachArgs attach{kVersion, const_cast<char*>(kThreadName), nullptr};
    if (vm_->AttachCurrentThread(reinterpret_cast<void**>(&env), &attach) != JNI_OK)
        throw NativeException("jni: the JVM refused to attach a thread");
    // Set only after a successful attach, so the thread detaches itself when it ends. Until then
    // later calls find it attached and return early above.
    tDetacher.vm = vm_;
    return env;
}

// Takes names with dots or slashes: "java.lang.String" becomes "java/lang/String", the form
// FindClass wants, and both spellings share one cache entry. The returned global reference belongs
// to the cache, so callers must not delete it.
jclass JniPeer::ClassOf(JNIEnv* env, std::string_view name) {
    std::string path(name);
    for (char& c : path)
        if (c == '.') c = '/';
    {
        std::lock_guard lock(mutex_);
        auto found = classes_.find(path);
        if (found != classes_.end()) return found->second;
    }
    // Looked up without the lock, so other threads are not held up while the JVM loads a class.
    // Two threads may therefore both get here for one name; emplace keeps the first reference and
    // the other is deleted.
    jclass local = Checked(env, env->FindClass(path.c_str()), "class " + std::string(name));
    auto kept = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    std::lock_guard lock(mutex_);
    auto [at, added] = classes_.emplace(path, kept);
    if (!added) env->DeleteGlobalRef(kept);  // another thread was quicker
    return at->second;
}

// Turns a local reference, which would end with the frame, into a global one owned by the map.
// Each call gives a new handle, even for an object that is already kept.
NativeObject JniPeer::Keep(JNIEnv* env, jobject object) {
    jobject kept = env->NewGlobalRef(object);
    std::lock_guard lock(mutex_);
    const std::uint64_t handle = nextHandle_++;
    objects_.emplace(handle, kept);
    return NativeObject{handle};
}

jobject JniPeer::ObjectOf(NativeObject handle) {
    // A null handle is a legitimate Java null, whereas a number missing from the map is an error
    // and throws. The reference returned is still owned by the map.
    if (!handle) return nullptr;
    std::lock_guard lock(mutex_);
    auto found = objects_.find(handle.handle);
    if (found == objects_.end())
        throw NativeException("jni: no object #" + std::to_string(handle.handle));
    return found->second;
}

NativeValue JniPeer::CallStatic(std::string_view className, std::string_view method,
                                const NativeArgs& args) {
    JNIEnv* env = Env();
    // Room for 32 references is enough for long method lists, because the loops in Invoke and
    // Takes delete theirs on each turn.
    LocalFrame frame(env, 32);
    const std::string where = std::string(className) + "." + std::string(method);
    jclass owner = ClassOf(env, className);
    // The null target is what tells Invoke to look for a static method.
    return Invoke(env, owner, nullptr, method, args, where);
}

NativeValue JniPeer::Call(NativeObject target, std::string_view method, const NativeArgs& args) {
    JNIEnv* env = Env();
    jobject object = ObjectOf(target);
    // Must be refused here, as Invoke would take a null target for a static call.
    if (!object) throw NativeException("jni: " + std::string(method) + " on a null object");
    LocalFrame frame(env, 32);
    // The object's runtime class, so public methods of a subclass are found as well as inherited
    // ones.
    jclass owner = env->GetObjectClass(object);
    const std::string where = ClassName(env, owner) + "." + std::string(method);
    return Invoke(env, owner, object, method, args, where);
}

// Needs an open local frame, since the converted arguments and several lookups stay referenced
// until the caller pops it. Nothing found is remembered, so each call searches again. It throws
// NativeException when an argument cannot be converted, no method fits, or the Java method itself
// throws.
NativeValue JniPeer::Invoke(JNIEnv* env, jclass owner, jobject target, std::string_view method,
                            const NativeArgs& args, const std::string& where) {
    const Reflection& r = Reflect(env);
    const bool wantStatic = target == nullptr;

    // The arguments as Java values, and the class each reference argument has.
    std::vector<jvalue> values(args.size());
    // A null entry marks a primitive, an object handle or a null, which Takes then judges by the
    // value itself.
    std::vector<jclass> argClasses(args.size(), nullptr);
    for (std::size_t i = 0; i < args.size(); ++i) {
        jvalue& v = values[i];
        const NativeValue& arg = args[i];
        if (const auto* flag = std::get_if<bool>(&arg)) {
            v.z = *flag ? JNI_TRUE : JNI_FALSE;
        } else if (const auto* number = std::get_if<std::int32_t>(&arg)) {
            v.i = *number;
        } else if (const auto* wide = std::get_if<std::int64_t>(&arg)) {
            v.j = *wide;
        } else if (const auto* text = std::get_if<std::string>(&arg)) {
            v.l = NewText(env, *text);
            argClasses[i] = r.stringClass;
        } else if (const auto* bytes = std::get_if<NativeBytes>(&arg)) {
            const auto size = static_cast<jsize>(bytes->size());
            jbyteArray array = env->NewByteArray(size);
            ThrowIfPending(env, where);
            env->SetByteArrayRegion(array, 0, size, reinterpret_cast<const jbyte*>(bytes->data()));
            v.l = array;
            argClasses[i] = r.bytesClass;
        } else if (const auto* params = std::get_if<NativeParams>(&arg)) {
            jobject map = env->NewObject(r.mapClass, r.mapNew, static_cast<jint>(params->size()));
            ThrowIfPending(env, where + ": HashMap");
            for (const NativeParam& p : *params) {
                jstring key = NewText(env, p.key);
                jobject value = NewText(env, p.text);
                // A number parameter arrives as text: "1.5" becomes a Double of 1.5, while "abc"
                // raises an exception in Java that is rethrown with the parameter's key and text.
                if (p.number) {
                    jobject text = value;
                    value = env->NewObject(r.doubleClass, r.doubleNew, text);
                    env->DeleteLocalRef(text);
                    ThrowIfPending(env, where + ": parameter " + p.key + " " + p.text);
                }
                // put returns the value the key had before, a local reference to be dropped too.
                // With a repeated key the last value stays.
                env->DeleteLocalRef(env->CallObjectMethod(map, r.mapPut, key, value));
                ThrowIfPending(env, where + ": HashMap.put");
                // Deleted on each turn so that a long parameter list does not fill the frame.
                env->DeleteLocalRef(key);
                env->DeleteLocalRef(value);
            }
            v.l = map;
            argClasses[i] = r.mapClass;
        } else if (const auto* object = std::get_if<NativeObject>(&arg)) {
            // A null handle gives a null reference here, which Takes accepts for any parameter
            // that is not primitive.
            v.l = ObjectOf(*object);
        } else {
            v.l = nullptr;
        }
    }

    // The method: the first public one of that name whose parameters take them.
    auto methods = static_cast<jobjectArray>(env->CallObjectMethod(owner, r.getMethods));
    ThrowIfPending(env, where);
    const jsize count = env->GetArrayLength(methods);
    jmethodID id = nullptr;
    Returns returns = Returns::Void;
    std::string returnName;
    for (jsize m = 0; m < count && !id; ++m) {
        jobject candidate = env->GetObjectArrayElement(methods, m);
        ThrowIfPending(env, where);
        auto name = static_cast<jstring>(env->CallObjectMethod(candidate, r.methodName));
        ThrowIfPending(env, where);
        // The name is compared first, so the costlier check of modifiers and parameters is made
        // only for methods that bear it.
        const bool named = TextOf(env, name) == method;
        env->DeleteLocalRef(name);
        if (named) {
            const jint modifiers = env->CallIntMethod(candidate, r.modifiers);
            ThrowIfPending(env, where);
            if (((modifiers & kModifierStatic) != 0) == wantStatic &&
                Takes(env, candidate, args, values, argClasses, where)) {
                auto result = static_cast<jclass>(env->CallObjectMethod(candidate, r.returnType));
                ThrowIfPending(env, where);
                returnName = ClassName(env, result);
                env->DeleteLocalRef(result);
                const std::optional<Returns> kind = ReturnsOf(returnName);
                // A fitting method that returns float or double ends the search with this error;
                // later overloads are not tried.
                if (!kind)
                    throw NativeException("jni: " + where + " returns " + returnName +
                                          ", which the bridge does not take");
                returns = *kind;
                // Gets the id straight from the reflected method, so no JNI signature has to be
                // put together.
                id = env->FromReflectedMethod(candidate);
                ThrowIfPending(env, where);
            }
        }
        env->DeleteLocalRef(candidate);
    }
    // The message shows what was asked for, such as "jni: no static method
    // pkg.Type.go(ILjava/lang/String;)".
    if (!id)
        throw NativeException("jni: no " + std::string(wantStatic ? "static " : "") + "method " +
                              where + Signature(args));

    // The calls ending in A take their arguments as an array, so one call site serves any number
    // of them. The JNI function must match the method's return type, hence one case for each kind.
    // The pending exception is checked before a result is used, because a result means nothing
    // after a throw.
    const jvalue* a = values.data();
    switch (returns) {
        case Returns::Void:
            wantStatic ? env->CallStaticVoidMethodA(owner, id, a)
                       : env->CallVoidMethodA(target, id, a);
            ThrowIfPending(env, where);
            return {};
        case Returns::Boolean: {
            const jboolean got = wantStatic ? env->CallStaticBooleanMethodA(owner, id, a)
                                            : env->CallBooleanMethodA(target, id, a);
            ThrowIfPending(env, where);
            // Compared so that the variant holds a bool; jboolean is an unsigned 8-bit integer.
            return got != JNI_FALSE;
        }
        case Returns::Byte: {
            const jbyte got = wantStatic ? env->CallStaticByteMethodA(owner, id, a)
                                         : env->CallByteMethodA(target, id, a);
            ThrowIfPending(env, where);
            // Byte, char and short all widen to a 32-bit number. A byte keeps its sign, so 0xFF
            // gives -1, while a char is unsigned and 0xFFFF gives 65535.
            return std::int32_t{got};
        }
        case Returns::Char: {
            const jchar got = wantStatic ? env->CallStaticCharMethodA(owner, id, a)
                                         : env->CallCharMethodA(target, id, a);
            ThrowIfPending(env, where);
            return std::int32_t{got};
        }
        case Returns::Short: {
            const jshort got = wantStatic ? env->CallStaticShortMethodA(owner, id, a)
                                          : env->CallShortMethodA(target, id, a);
            ThrowIfPending(env, where);
            return std::int32_t{got};
        }
        case Returns::Int: {
            const jint got = wantStatic ? env->CallStaticIntMethodA(owner, id, a)
                                        : env->CallIntMethodA(target, id, a);
            ThrowIfPending(env, where);
            return std::int32_t{got};
        }
        case Returns::Long: {
            const jlong got = wantStatic ? env->CallStaticLongMethodA(owner, id, a)
                                         : env->CallLongMethodA(target, id, a);
            ThrowIfPending(env, where);
            return std::int64_t{got};
        }
        case Returns::Object:
            break;
    }
    jobject got = wantStatic ? env->CallStaticObjectMethodA(owner, id, a)
                             : env->CallObjectMethodA(target, id, a);
    ThrowIfPending(env, where);
    // A null result looks the same to the caller as that of a void method.
    if (!got) return {};
    // Texts and byte arrays are copied into C++ values and need no handle. Anything else, a boxed
    // Integer or a map included, comes back as an object handle.
    if (env->IsInstanceOf(got, r.stringClass)) return TextOf(env, static_cast<jstring>(got));
    if (env->IsInstanceOf(got, r.bytesClass)) {
        auto array = static_cast<jbyteArray>(got);
        NativeBytes bytes(static_cast<std::size_t>(env->GetArrayLength(array)));
        env->GetByteArrayRegion(array, 0, static_cast<jsize>(bytes.size()),
                                reinterpret_cast<jbyte*>(bytes.data()));
        return bytes;
    }
    // Has to happen before the caller's frame is popped, which ends the local reference in `got`.
    return Keep(env, got);
}

// Builds a Java object that implements the interface through java.lang.reflect.Proxy, with a
// handler that knows the listener only by its key. The interface's methods go to that handler,
// whose native methods lead to InboundCallback and InboundEvent.
NativeObject JniPeer::NewProxy(std::string_view interfaceName,
                               std::shared_ptr<NativeInbound> inbound) {
    JNIEnv* env = Env();
    LocalFrame frame(env, 16);
    const Reflection& r = Reflect(env);
    const std::string where = "listener " + std::string(interfaceName);
    jclass face = ClassOf(env, interfaceName);
    jclass handlerClass = ClassOf(env, kHandlerClass);

    // The signatures must agree with the C++ functions by hand, as the casts hide a mismatch:
    // "(JILjava/lang/String;)V" is jlong, jint and jstring, after the JNIEnv and class that JNI
    // passes first.
    const JNINativeMethod natives[] = {
        {const_cast<char*>("nativeCallback"), const_cast<char*>("(JILjava/lang/String;)V"),
         reinterpret_cast<void*>(&InboundCallback)},
        {const_cast<char*>("nativeEvent"),
         const_cast<char*>("(JLjava/lang/String;Ljava/lang/String;)V"),
         reinterpret_cast<void*>(&InboundEvent)},
    };
    // Done for every proxy; each time the same two functions are bound. It has to come before the
    // handler can be called, or Java would find no native method.
    if (env->RegisterNatives(handlerClass, natives, 2) != 0) {
        ThrowIfPending(env, where);
        throw NativeException("jni: " + where + ": the handler's natives were refused");
    }

    const jlong key = TheInbounds().next++;
    jmethodID makeHandler = Checked(env, env->GetMethodID(handlerClass, "<init>", "(J)V"),
                                    std::string(kHandlerClass) + "(long)");
    jobject handler = env->NewObject(handlerClass, makeHandler, key);
    ThrowIfPending(env, where);
    // Proxy requires the interface to be visible through the loader it is given, so the
    // interface's own loader is used.
    jobject loader = env->CallObjectMethod(face, r.getClassLoader);
    ThrowIfPending(env, where);
    // An array of one, with `face` as the initial element.
    jobjectArray faces = env->NewObjectArray(1, r.classClass, face);
    ThrowIfPending(env, where);
    jclass proxies = Checked(env, env->FindClass("java/lang/reflect/Proxy"), where);
    jmethodID make = Checked(env,
                             env->GetStaticMethodID(proxies, "newProxyInstance",
                                                    "(Ljava/lang/ClassLoader;[Ljava/lang/Class;"
                                                    "Ljava/lang/reflect/InvocationHandler;)"
                                                    "Ljava/lang/Object;"),
                             where);
    jobject proxy = env->CallStaticObjectMethod(proxies, make, loader, faces, handler);
    ThrowIfPending(env, where);

    {
        Inbounds& all = TheInbounds();
        std::lock_guard lock(all.mutex);
        // Entered only once the proxy exists, so a failure above leaves no entry behind. The proxy
        // has not been handed to anyone yet, so the listener is in place before it can be used.
        all.byKey.emplace(key, std::move(inbound));
    }
    {
        // Taken after the table's lock is released; the two are never held together, so their
        // order cannot cause a deadlock.
        std::lock_guard lock(mutex_);
        // Remembered so that the destructor can withdraw this listener.
        inboundKeys_.push_back(key);
    }
    return Keep(env, proxy);
}

}  // namespace game
