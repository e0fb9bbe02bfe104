// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// Entry on a phone: SDL's activity (Android) or app delegate (iOS) calls this on the game's thread.
#include "app/MyApp.h"
#include "config.h"
#include "engine/run/Engine.h"
#include "engine/run/ErrorReport.h"
#include "engine/storage/FileUtils.h"
#include "engine/phone/PhoneSystem.h"
#include "engine/run/Runner.h"
#include "phone/PhoneEngine.h"
#include "phone/PhoneSettings.h"

// Only for SDL's renaming of main: SDL's start-up code calls SDL_main.
#include <SDL_main.h>

#if defined(__ANDROID__)
#include "engine/android/AndroidHandles.h"
#include "native/JniHost.h"
#else
#include "native/ObjcHost.h"
#endif

#include <memory>
#include <string>

namespace {

std::unique_ptr<native::NativeHost> phoneHost(engine::Engine& engine) {
    engine::Log& log = engine.log();
#if defined(__ANDROID__)
    // The Java package of the host classes (android/app/src/main/java/com/borin/game). They are
    // found through the activity's class loader: this thread's FindClass sees only the system's.
    const char* const kJavaPackage = "com.borin.game";
    auto* env = static_cast<JNIEnv*>(engine::androidJniEnv());
    auto activity = static_cast<jobject>(engine::androidActivity());
    auto host = std::make_unique<native::JniHost>(log, env, activity, kJavaPackage);
    if (activity) env->DeleteLocalRef(activity);
    return host;
#else
    // The host classes find share.jpg where the engine writes it.
    return std::make_unique<native::ObjcHost>(log, engine.files().writablePath());
#endif
}

}  // namespace

int main(int, char**) {
    engine::EngineOptions eo = phoneEngineOptions(engine::phoneProfile());

    int status = 0;
    try {
        engine::Engine engine(eo);
        engine.log().setSink(engine::writeSystemLog);
        // No settings file on a phone: the settings are the build's (cmake/PhoneSettings.cmake).
        Config config = phoneConfig(engine.log());
        engine.setDesignSize(fitDesignSize(config, eo.profile.screenWidth, eo.profile.screenHeight, eo.profile.model));

        std::unique_ptr<native::NativeHost> host = phoneHost(engine);
        MyApp app(engine, config, *host);
        if (!engine.openWindow("Borin", "", [&app] { return app.firstScenePictures(); })) return 1;
        engine::runGuarded(engine.log(), [&] { app.run(); });

        engine::Runner runner(engine, engine::RunOptions{});
        runner.setKeyHandler([&app](const std::string& key) { return app.onKey(key); });
        status = runner.run();
    } catch (const std::exception& e) {
        engine::writeSystemLog(std::string("borin: ") + e.what());
        return 1;
    }
    return status;
}
