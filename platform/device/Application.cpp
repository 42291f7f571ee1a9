/*
 * Stands in for the device under the game with one process-wide state: a profile of configured
 * answers plus focus, pause, quit and a record of requests. Most getters just read it; memory
 * size, processor count and data path fall back to the system or environment when the profile
 * gives none. Focus and pause changes go through setters that raise an event only on a real
 * change. Device::Override fills the profile from text, and Device::Reset restores the starting
 * values.
 */
#include "platform/device/Application.h"

#include "platform/core/Log.h"

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>

namespace sky {

namespace {
struct DeviceState {
    DeviceProfile profile;
    bool focused = true;
    bool paused = false;
    bool quitRequested = false;
    std::vector<std::string> urls;
    int breaks = 0;
    long long blockedMs = 0;
    Event<bool> focusChanged, pauseChanged;
    Event<> quitting;
};

// Built on first use, so code running during static initialization of other files already finds it
// constructed.
DeviceState& D() {
    static DeviceState s;
    return s;
}

// Accepts only a whole, non-negative number. "12abc" fails because stoi stops after 2 of 5
// characters, "-3" fails on its sign, and text without digits or too large a value throws. On
// failure `out` is untouched.
bool ParseInt(const std::string& v, int& out) {
    try {
        size_t used = 0;
        int n = std::stoi(v, &used);
        if (used != v.size() || n < 0) return false;
        out = n;
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

bool ParseBool(const std::string& v, bool& out) {
    // The comma yields true after the assignment. Returning the assignment itself would report a
    // parsed "false" as a failure.
    if (v == "true" || v == "1" || v == "yes" || v == "on") return out = true, true;
    if (v == "false" || v == "0" || v == "no" || v == "off") return out = false, true;
    return false;
}
} // namespace

RuntimePlatform Application::platform() {
    return D().profile.platform;
}
bool Application::isMobilePlatform() {
    // Every platform other than Linux counts as mobile.
    return platform() != RuntimePlatform::Linux;
}
bool Application::isDevelopmentBuild() {
    return D().profile.developmentBuild;
}
NetworkReachability Application::internetReachability() {
    return D().profile.reachability;
}

std::string Application::persistentDataPath() {
    const auto& p = D().profile.persistentDataPath;
    // The profile's path comes first, then XDG_DATA_HOME, then HOME, with an empty variable
    // treated as unset. The last resort is relative to the working directory.
    if (!p.empty()) return p;
    if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::string(xdg) + "/skyline";
    if (const char* home = std::getenv("HOME"); home && *home)
        return std::string(home) + "/.local/share/skyline";
    return "skyline-data";
}

bool Application::isFocused() {
    return D().focused;
}
bool Application::isPaused() {
    return D().paused;
}

void Application::Quit() {
    if (D().quitRequested) return;
    // Set before the event, so a listener that calls Quit again returns at once. The process isn't
    // ended here; the request is left to be read through isQuitRequested.
    D().quitRequested = true;
    D().quitting.Invoke();
}

bool Application::isQuitRequested() {
    return D().quitRequested;
}

bool Application::SendToBackground() {
    // A refusal leaves focus and pause as they were and raises no event.
    if (!D().profile.sendToBackgroundSucceeds) return false;
    // Focus goes before the pause begins, and ReturnToForeground undoes the two in the opposite
    // order.
    SetFocus(false);
    SetPaused(true);
    return true;
}

void Application::ReturnToForeground() {
    SetPaused(false);
    SetFocus(true);
}

void Application::OpenURL(const std::string& url) {
    // The address is recorded and logged; no browser is started.
    D().urls.push_back(url);
    Log::Info("Open URL: " + url);
}

void Application::Break() {
    ++D().breaks;
}

int Application::breakRequests() {
    return D().breaks;
}

void Application::BlockMainThread(int milliseconds) {
    if (milliseconds <= 0) return;
    // The time is counted even when the profile turns real sleeping off.
    D().blockedMs += milliseconds;
    if (D().profile.realBlocking) std::this_thread::sleep_for(std::chrono::milliseconds(milliseconds));
}

long long Application::blockedMilliseconds() {
    return D().blockedMs;
}

const std::vector<std::string>& Application::openedURLs() {
    return D().urls;
}

void Application::SetFocus(bool focused) {
    if (D().focused == focused) return;
    // Stored before the event, so a listener that asks isFocused gets the new value.
    D().focused = focused;
    D().focusChanged.Invoke(focused);
}

void Application::SetPaused(bool paused) {
    if (D().paused == paused) return;
    D().paused = paused;
    D().pauseChanged.Invoke(paused);
}

Event<bool>& Application::focusChanged() {
    return D().focusChanged;
}
Event<bool>& Application::pauseChanged() {
    return D().pauseChanged;
}
Event<>& Application::quitting() {
    return D().quitting;
}

int DeviceInfo::systemMemorySize() {
    // A positive profile value wins; 0 means ask the system.
    if (int v = D().profile.systemMemorySize; v > 0) return v;
    long pages = sysconf(_SC_PHYS_PAGES), size = sysconf(_SC_PAGE_SIZE);
    // Widened before multiplying, to avoid overflow where long has 32 bits. For example, 2097152
    // pages of 4096 bytes give 8192 MiB. If either query fails, 1024 is reported.
    return pages > 0 && size > 0 ? static_cast<int>(static_cast<long long>(pages) * size / (1024 * 1024))
                                 : 1024;
}

int DeviceInfo::processorCount() {
    if (int v = D().profile.processorCount; v > 0) return v;
    // hardware_concurrency may return 0 when the count is unknown, so the result is held to at
    // least 1.
    return std::max(1u, std::thread::hardware_concurrency());
}

int DeviceInfo::operatingSystemApiLevel() {
    return D().profile.apiLevel;
}
std::string DeviceInfo::operatingSystem() {
    return D().profile.operatingSystem;
}
bool DeviceInfo::supportsImageEffects() {
    return D().profile.supportsImageEffects;
}

// Hands out the live profile, so an edit shows in the next getter call.
DeviceProfile& Device::profile() {
    return D().profile;
}

// Returns false for an unknown name or a value that doesn't parse, leaving the profile unchanged.
// Setting "memory" or "processors" to 0 brings back the system's own figure, while "os" and
// "data-path" take any text.
bool Device::Override(const std::string& name, const std::string& value) {
    DeviceProfile& p = D().profile;
    if (name == "memory") return ParseInt(value, p.systemMemorySize);
    if (name == "processors") return ParseInt(value, p.processorCount);
    if (name == "api-level") return ParseInt(value, p.apiLevel);
    if (name == "image-effects") return ParseBool(value, p.supportsImageEffects);
    if (name == "development") return ParseBool(value, p.developmentBuild);
    if (name == "background-ok") return ParseBool(value, p.sendToBackgroundSucceeds);
    if (name == "os") return p.operatingSystem = value, true;
    if (name == "data-path") return p.persistentDataPath = value, true;
    if (name == "platform") {
        if (value == "linux") return p.platform = RuntimePlatform::Linux, true;
        if (value == "android") return p.platform = RuntimePlatform::Android, true;
        if (value == "other-phone") return p.platform = RuntimePlatform::OtherPhone, true;
        return false;
    }
    if (name == "network") {
        if (value == "none") return p.reachability = NetworkReachability::NotReachable, true;
        if (value == "carrier")
            return p.reachability = NetworkReachability::ReachableViaCarrierDataNetwork, true;
        if (value == "lan") return p.reachability = NetworkReachability::ReachableViaLocalAreaNetwork, true;
        return false;
    }
    return false;
}

// Writes the fields directly, so no focus or pause event is raised, and event subscriptions are
// kept.
void Device::Reset() {
    DeviceState& s = D();
    s.profile = DeviceProfile();
    s.focused = true;
    s.paused = false;
    s.quitRequested = false;
    s.urls.clear();
    s.breaks = 0;
    s.blockedMs = 0;
}

} // namespace sky
