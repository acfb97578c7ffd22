#pragma once
// The test process's one JVM, made on first use with the class path of the game's
// handler jar and the Java device side; null when the JVM could not start.

#include <jni.h>

namespace platform_test {

JavaVM* TestJavaVm();

}  // namespace platform_test
