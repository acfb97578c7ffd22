#include "platform/jni/JavaVm.h"

#include <string>
#include <vector>

// The JVM catches its own SIGSEGVs (null checks, safepoints): under AddressSanitizer
// it keeps that signal. What the JVM's own libraries hold at exit (the inflaters of
// the jars it reads, freed by its garbage collector) is its business; nothing of
// ours is suppressed: our code runs under a JVM frame only in the listener's two
// entry points, which hand texts to the main loop.
extern "C" const char* __asan_default_options() {
    return "handle_segv=0:allow_user_segv_handler=1";
}
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libjvm.so\nleak:libjli.so\nleak:libjava.so\nleak:Java_java_util_zip_Inflater_\n";
}

namespace platform_test {

JavaVM* TestJavaVm() {
    static JavaVM* vm = [] {
        std::string classPath = std::string("-Djava.class.path=") + TUBESORT_JNI_CLASS_PATH;
        std::vector<std::string> flags = {
            classPath,
            "-Xrs",              // the test process keeps its own signal handling
            "-Xcheck:jni",       // misuse of JNI stops the run
            "-XX:-UsePerfData",  // no shared-memory file under /tmp
            "-Xmx64m",           // small, so held Java memory shows soon
            "-XX:+UseSerialGC",  // no GC threads to spare for a test
        };
        std::vector<JavaVMOption> options;
        for (std::string& flag : flags) options.push_back({flag.data(), nullptr});
        JavaVMInitArgs args{};
        args.version = JNI_VERSION_1_8;
        args.nOptions = static_cast<jint>(options.size());
        args.options = options.data();
        args.ignoreUnrecognized = JNI_FALSE;
        JavaVM* made = nullptr;
        JNIEnv* env = nullptr;
        if (JNI_CreateJavaVM(&made, reinterpret_cast<void**>(&env), &args) != JNI_OK)
            return static_cast<JavaVM*>(nullptr);
        return made;
    }();
    return vm;
}

}  // namespace platform_test
