// SPDX-FileCopyrightText: 2026 The Borin developers
// SPDX-License-Identifier: Zlib
// What the device reports about itself: platform, model, language, screen, time, and the one random generator.
#pragma once

#include "engine/scene/Geometry.h"

#include <cstdint>
#include <ctime>
#include <random>
#include <string>

namespace engine {

enum class TargetPlatform { Android, IPhone, IPad, Other };

enum class Language { Chinese, Other };

// Broken-down local date and time, as the platform reports it.
struct LocalDateTime {
    int year = 1970;
    int month = 1;  // 1..12
    int day = 1;    // 1..31
    int hour = 0;
    int min = 0;
    int sec = 0;
    int wday = 1;  // Sunday = 1
    int yday = 1;  // 1 January = 1
    bool isdst = false;
};

// "Now" for the game: the wall clock in a window, or a clock that advances with game time.
class Clock {
public:
    virtual ~Clock() = default;
    virtual double now() const = 0;  // seconds since the Unix epoch
    LocalDateTime localTime() const;
};

class WallClock : public Clock {
public:
    double now() const override;
};

// Starts at a fixed epoch time and moves only when told, so replays and tests see the same "now".
class GameTimeClock : public Clock {
public:
    explicit GameTimeClock(double startEpoch) : start_(startEpoch) {}
    double now() const override { return start_ + elapsed_; }
    void advance(double dt) { elapsed_ += dt; }

private:
    double start_;
    double elapsed_ = 0;
};

class Random {
public:
    void seed(uint32_t value) { engine_.seed(value); }
    // A whole number from lo to hi, both included.
    int range(int lo, int hi);

private:
    std::mt19937 engine_;
};

struct DeviceProfile {
    TargetPlatform platform = TargetPlatform::Other;
    std::string platformName;  // "android", "ios", "mac", "windows", or the desktop OS
    std::string model;         // "android", "iphone", "ipad", or the desktop's own
    int screenWidth = 640;     // pixels
    int screenHeight = 1136;
    Language language = Language::Other;
};

// Device queries; the profile is simulated on the desktop.
class Device {
public:
    explicit Device(const Clock& clock) : clock_(&clock) {}

    void setProfile(const DeviceProfile& profile) { profile_ = profile; }
    void setClock(const Clock& clock) { clock_ = &clock; }
    const DeviceProfile& profile() const { return profile_; }

    TargetPlatform targetPlatform() const { return profile_.platform; }
    const std::string& platformName() const { return profile_.platformName; }
    const std::string& model() const { return profile_.model; }
    Language language() const { return profile_.language; }
    int screenWidth() const { return profile_.screenWidth; }
    int screenHeight() const { return profile_.screenHeight; }

    double now() const { return clock_->now(); }
    LocalDateTime localTime() const { return clock_->localTime(); }
    Random& random() { return random_; }

private:
    const Clock* clock_;
    DeviceProfile profile_;
    Random random_;
};

}  // namespace engine
