#pragma once
// The device side over JNI, for builds whose device half is Java (Android). The
// bridge's calls become Java method calls: the class is found by its name, the
// method by its name among the class's public methods, with the signature built
// from the argument types:
//
//   bool  -> boolean          NativeBytes  -> byte[]
//   int32 -> int              NativeParams -> java.util.HashMap (String keys; values a
//   int64 -> long                             String, or a Double made from the text)
//   text  -> java.lang.String NativeObject -> the object behind the handle
//   none  -> a null reference (of any reference type, usually a String)
//
// and the result converted back (void and null as none; boolean, byte, short,
// char, int and long as numbers; a String as text; byte[] as bytes; any other
// object as a handle the peer keeps a global reference for until it goes).
//
// The listener is a java.lang.reflect.Proxy of the named interface whose handler
// is the small Java class com.tubesort.game.jni.InboundHandler: its two methods
// come back through native methods registered here and reach the NativeInbound,
// on whatever Java thread the device calls them (AndroidDelegate hands them to
// the main loop; only texts cross).
//
// A Java exception never stays pending: it is cleared, logged with its
// description under "jni", and thrown on as a NativeException. Each call works
// in a local frame of its own, so no local reference outlives it.
//
// Threads: any thread may call. A thread the JVM does not know yet is attached on
// its first call (as "tubesort-native") and detached when it ends. Classes are
// found with FindClass, so the calling thread's class loader must see them (on
// Android, the main loop's thread is attached by the activity).

#include <jni.h>

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "platform/NativePeer.h"

namespace game {

class JniPeer : public NativePeer {
public:
    // The Java half of the listener proxy.
    static constexpr const char* kHandlerClass = "com.tubesort.game.jni.InboundHandler";
    // The name a thread attached by the peer has on the Java side.
    static constexpr const char* kThreadName = "tubesort-native";

    // `vm` outlives the peer.
    explicit JniPeer(JavaVM* vm);
    // Drops the global references; the proxies handed out stop reaching their
    // listeners (what the device says through them later is dropped).
    ~JniPeer() override;
    JniPeer(const JniPeer&) = delete;
    JniPeer& operator=(const JniPeer&) = delete;

    NativeValue CallStatic(std::string_view className, std::string_view method,
                           const NativeArgs& args) override;
    NativeValue Call(NativeObject target, std::string_view method, const NativeArgs& args) override;
    NativeObject NewProxy(std::string_view interfaceName,
                          std::shared_ptr<NativeInbound> inbound) override;

    // The JNI environment of the calling thread, attaching it when the JVM does not
    // know it yet; throws NativeException when the JVM refuses.
    JNIEnv* Env();

private:
    struct Found;  // a method, its return kind and whether it is static

    // The class named `name` (dots or slashes), as a global reference kept for the
    // peer's life.
    jclass ClassOf(JNIEnv* env, std::string_view name);
    NativeValue Invoke(JNIEnv* env, jclass owner, jobject target, std::string_view method,
                       const NativeArgs& args, const std::string& where);
    NativeObject Keep(JNIEnv* env, jobject object);
    jobject ObjectOf(NativeObject handle);

    JavaVM* vm_;
    std::mutex mutex_;
    std::map<std::string, jclass, std::less<>> classes_;
    std::map<std::uint64_t, jobject> objects_;
    std::uint64_t nextHandle_ = 1;
    std::vector<std::int64_t> inboundKeys_;  // this peer's listeners in the handler's table
};

}  // namespace game
