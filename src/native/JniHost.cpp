// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
#include "native/JniHost.h"

#include "engine/log/Log.h"

#include <limits>

namespace native {

namespace {

// A local reference, deleted when it goes out of scope: the game's main thread never returns to
// Java, so every reference it does not free stays alive for the whole run.
class LocalRef {
public:
    // Takes over the reference, which may be null.
    LocalRef(JNIEnv* env, jobject ref) : env_(env), ref_(ref) {}
    ~LocalRef() {
        if (ref_) env_->DeleteLocalRef(ref_);
    }
    // A copy would delete the same reference twice.
    LocalRef(const LocalRef&) = delete;
    LocalRef& operator=(const LocalRef&) = delete;
    // Only lent: whoever needs the object beyond this scope must make a global reference from it.
    jobject get() const { return ref_; }

private:
    JNIEnv* env_;
    jobject ref_;
};

std::string takeText(JNIEnv* env, jstring text) {
    const char* chars = env->GetStringUTFChars(text, nullptr);
    if (!chars) return {};
    // Copied before the release below, after which chars may no longer be read.
    std::string copy = chars;
    env->ReleaseStringUTFChars(text, chars);
    return copy;
}

// ClassLoader.loadClass wants "com.borin.game", while JNI's own names use slashes; either form is
// accepted for the package.
std::string dotted(std::string name) {
    for (char& c : name) {
        if (c == '/') c = '.';
    }
    return name;
}

}  // namespace

// Each early return leaves loader_ null. The host can still be used then, but findClass reports
// every class as missing. The anchor is needed only during construction, so the caller may free
// its reference afterwards.
JniHost::JniHost(engine::Log& log, JNIEnv* env, jobject anchor, std::string javaPackage)
    : log_(log), env_(env), package_(dotted(std::move(javaPackage))) {
    LocalRef object(env_, env_->FindClass("java/lang/Object"));
    LocalRef classClass(env_, env_->FindClass("java/lang/Class"));
    LocalRef loaderClass(env_, env_->FindClass("java/lang/ClassLoader"));
    if (!object.get() || !classClass.get() || !loaderClass.get()) {
        log_.error("host: JNI has no java.lang classes: " + takeException());
        return;
    }
    // Looked up on Object, so it works for whatever is thrown later. It comes first so that
    // takeException can describe the failures that follow.
    toString_ = env_->GetMethodID(static_cast<jclass>(object.get()), "toString", "()Ljava/lang/String;");
    jmethodID getClassLoader =
        env_->GetMethodID(static_cast<jclass>(classClass.get()), "getClassLoader", "()Ljava/lang/ClassLoader;");
    loadClass_ = env_->GetMethodID(static_cast<jclass>(loaderClass.get()), "loadClass",
                                   "(Ljava/lang/String;)Ljava/lang/Class;");
    if (!toString_ || !getClassLoader || !loadClass_) {
        log_.error("host: JNI lacks the class loader's methods: " + takeException());
        return;
    }
    if (!anchor) {
        log_.error("host: no activity to find the host classes through");
        return;
    }
    // getClassLoader is a method of Class, so it is called on the anchor's class and not on the
    // anchor itself.
    LocalRef anchorClass(env_, env_->GetObjectClass(anchor));
    LocalRef loader(env_, env_->CallObjectMethod(anchorClass.get(), getClassLoader));
    if (env_->ExceptionCheck() || !loader.get()) {
        log_.error("host: the activity has no class loader: " + takeException());
        return;
    }
    // The local reference ends with this scope, while findClass needs the loader for the host's
    // whole life.
    loader_ = env_->NewGlobalRef(loader.get());
}

JniHost::~JniHost() {
    // Missing classes are kept as null entries and have nothing to free. Method IDs are not
    // references, so methods_ needs no release.
    for (auto& [name, cls] : classes_) {
        if (cls) env_->DeleteGlobalRef(cls);
    }
    if (loader_) env_->DeleteGlobalRef(loader_);
}

std::string JniHost::takeException() {
    if (!env_->ExceptionCheck()) return "no exception";
    // The order matters: the exception is fetched before it is cleared, and cleared before
    // toString runs, because JNI forbids ordinary calls while one is pending.
    LocalRef thrown(env_, env_->ExceptionOccurred());
    env_->ExceptionClear();
    if (!toString_) return "an exception";
    LocalRef text(env_, env_->CallObjectMethod(thrown.get(), toString_));
    // toString is Java code and may itself throw or return null; clearing again leaves nothing
    // pending.
    if (env_->ExceptionCheck() || !text.get()) {
        env_->ExceptionClear();
        return "an exception that cannot describe itself";
    }
    return takeText(env_, static_cast<jstring>(text.get()));
}

jclass JniHost::findClass(const std::string& hostClass, const std::string& shown) {
    auto known = classes_.find(hostClass);
    if (known != classes_.end()) {
        // The error is repeated on every call, though the lookup is not.
        if (!known->second) log_.error("host: " + shown + ": no class " + package_ + "." + hostClass);
        return known->second;
    }
    jclass cls = nullptr;
    if (!loader_) {
        log_.error("host: " + shown + ": no class loader for the host classes");
    } else {
        LocalRef name(env_, env_->NewStringUTF((package_ + "." + hostClass).c_str()));
        // A null name means the string could not be made; the loader is then not called, and the
        // branch below reports it.
        LocalRef found(env_, name.get() ? env_->CallObjectMethod(loader_, loadClass_, name.get()) : nullptr);
        if (env_->ExceptionCheck() || !found.get()) {
            log_.error("host: " + shown + ": no class " + package_ + "." + hostClass + ": " + takeException());
        } else {
            cls = static_cast<jclass>(env_->NewGlobalRef(found.get()));
        }
    }
    // A null is stored too, so a missing class is not searched for again.
    classes_.emplace(hostClass, cls);
    return cls;
}

jmethodID JniHost::findMethod(jclass cls, const std::string& method, const std::string& signature,
                              const std::string& shown) {
    // The key holds class, method and signature, so overloads of one name get separate entries.
    auto known = methods_.find(shown);
    if (known != methods_.end()) {
        if (!known->second) log_.error("host: " + shown + ": no such static method");
        return known->second;
    }
    // Also runs the class's static initialiser the first time, which may throw.
    jmethodID id = env_->GetStaticMethodID(cls, method.c_str(), signature.c_str());
    // The exception is tested as well as the ID, and takeException clears it so the next JNI call
    // is allowed.
    if (env_->ExceptionCheck() || !id) {
        log_.error("host: " + shown + ": no such static method: " + takeException());
        id = nullptr;
    }
    methods_.emplace(shown, id);
    return id;
}

std::optional<HostResult> JniHost::call(const std::string& hostClass, const std::string& method,
                                        const std::string& signature, const HostArgs& args) {
    // Serves both as the log text and as the key of methods_, for example "BridgeJNI.rate ()V";
    // changing its form changes the key.
    const std::string shown = hostClass + "." + method + " " + signature;
    const bool takesInt = signature == "(I)V";
    if (signature != "()V" && signature != "()Z" && !takesInt) {
        log_.error("host: " + shown + ": the bridge cannot make calls of this signature");
        return std::nullopt;
    }
    // The checks run left to right: the size before args[0] is read, the type before its value.
    // The range test protects the cast to jint further down, so 2147483647 passes and 2147483648
    // is refused.
    const bool argsFit = args.is_array() && args.size() == (takesInt ? 1u : 0u) &&
                         (!takesInt || (args[0].is_number_integer() &&
                                        args[0].get<long long>() >= std::numeric_limits<jint>::min() &&
                                        args[0].get<long long>() <= std::numeric_limits<jint>::max()));
    if (!argsFit) {
        log_.error("host: " + shown + ": arguments " + args.dump() + " do not fit the signature");
        return std::nullopt;
    }

    jclass cls = findClass(hostClass, shown);
    if (!cls) return std::nullopt;
    jmethodID id = findMethod(cls, method, signature, shown);
    if (!id) return std::nullopt;

    // Keeps its default for the void signatures, which is still a successful result and not
    // nullopt.
    HostResult result;
    if (signature == "()Z") {
        // The comparison gives a real bool; jboolean itself is an 8-bit integer type.
        result = env_->CallStaticBooleanMethod(cls, id) != JNI_FALSE;
    } else if (takesInt) {
        // The argument travels through C varargs, where nothing converts it, so it must be exactly
        // a jint.
        env_->CallStaticVoidMethod(cls, id, static_cast<jint>(args[0].get<long long>()));
    } else {
        env_->CallStaticVoidMethod(cls, id);
    }
    // Checked before any other JNI call, since a Java exception does not interrupt C++; whatever
    // was returned above means nothing if one is pending.
    if (env_->ExceptionCheck()) {
        log_.error("host: " + shown + ": threw " + takeException());
        return std::nullopt;
    }
    return result;
}

}  // namespace native
