// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// The native host on Android: static methods of the Java host classes, called through JNI.
#pragma once

#include "NativeHost.h"

#include <jni.h>

#include <map>
#include <string>

namespace engine {
class Log;
}

namespace native {

class JniHost : public NativeHost {
public:
    // `env` belongs to the thread that makes every call (the game's main thread). Host classes are
    // loaded as "<javaPackage>.<hostClass>" by `anchor`'s class loader: on Android the anchor is the
    // activity, since FindClass on a thread started from native code sees only the system classes.
    JniHost(engine::Log& log, JNIEnv* env, jobject anchor, std::string javaPackage);
    ~JniHost() override;
    JniHost(const JniHost&) = delete;
    JniHost& operator=(const JniHost&) = delete;

    // Takes "()V" and "()Z" with no arguments and "(I)V" with one 32-bit integer. A missing class or
    // method, or a Java exception, is one error line and a failed call; no exception stays pending.
    std::optional<HostResult> call(const std::string& hostClass, const std::string& method,
                                   const std::string& signature, const HostArgs& args) override;

private:
    // Looked up once and kept, found or not; null (with an error line) when missing.
    jclass findClass(const std::string& hostClass, const std::string& shown);
    jmethodID findMethod(jclass cls, const std::string& method, const std::string& signature,
                         const std::string& shown);
    // Clears the pending exception and says what it was.
    std::string takeException();

    engine::Log& log_;
    JNIEnv* env_;
    std::string package_;
    jobject loader_ = nullptr;  // global reference
    jmethodID loadClass_ = nullptr;
    jmethodID toString_ = nullptr;
    std::map<std::string, jclass> classes_;     // global references
    std::map<std::string, jmethodID> methods_;  // by "Class.method signature"
};

}  // namespace native
