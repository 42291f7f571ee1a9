#pragma once
// The application and the device it runs on, as the game sees them. Headless, every value comes from the
// machine or a default and can be overridden by settings (`Device::Override`) and by tests; nothing here
// touches the outside world: a link to open is only recorded, quitting only raises a flag and an event.

#include "platform/core/Event.h"

#include <string>
#include <vector>

namespace sky {

enum class RuntimePlatform { Linux, Android, OtherPhone };
enum class NetworkReachability { NotReachable, ReachableViaCarrierDataNetwork, ReachableViaLocalAreaNetwork };

class Application {
public:
    static RuntimePlatform platform();
    static bool isMobilePlatform();
    static bool isDevelopmentBuild();
    static NetworkReachability internetReachability();
    // Folder for the player's files; "$XDG_DATA_HOME/skyline" or "~/.local/share/skyline" unless set.
    static std::string persistentDataPath();
    static bool isFocused();
    static bool isPaused();

    // Raises `quitting` once and marks the quit; the main loop ends the session.
    static void Quit();
    static bool isQuitRequested();
    // Asks the system to move the app behind others. On success the app loses focus and pauses; on
    // failure (settable; the default is success) nothing changes and false is returned.
    static bool SendToBackground();
    // The system brings the app back: resumes and regains focus.
    static void ReturnToForeground();
    // Asks the development tools to stop at this frame. Headless there are none to stop in: the request
    // is only counted.
    static void Break();
    static int breakRequests();
    // Holds the calling (main) thread for `milliseconds` of real time; every hold is also added to
    // `blockedMilliseconds`. Tests turn the real wait off in the device profile.
    static void BlockMainThread(int milliseconds);
    static long long blockedMilliseconds();
    // Recorded in `openedURLs`, never opened.
    static void OpenURL(const std::string& url);
    static const std::vector<std::string>& openedURLs();

    // The system changing focus or pausing the app (also used by tests and the session driver).
    static void SetFocus(bool focused);
    static void SetPaused(bool paused);

    static Event<bool>& focusChanged();
    static Event<bool>& pauseChanged();
    static Event<>& quitting();
};

class DeviceInfo {
public:
    static int systemMemorySize(); // megabytes
    static int processorCount();
    static int operatingSystemApiLevel(); // 0 off mobile systems
    static std::string operatingSystem();
    static bool supportsImageEffects();
};

// The values behind Application and DeviceInfo.
struct DeviceProfile {
    int systemMemorySize = 0; // 0: read from the machine
    int processorCount = 0;   // 0: read from the machine
    int apiLevel = 0;
    std::string operatingSystem = "Linux";
    bool supportsImageEffects = true;
    RuntimePlatform platform = RuntimePlatform::Linux;
    bool developmentBuild = false;
    NetworkReachability reachability = NetworkReachability::ReachableViaLocalAreaNetwork;
    std::string persistentDataPath; // empty: the default folder
    bool sendToBackgroundSucceeds = true;
    bool realBlocking = true; // BlockMainThread really waits
};

class Device {
public:
    static DeviceProfile& profile();
    // Sets one value by its setting name: "memory", "processors", "api-level", "os", "image-effects",
    // "platform" (linux, android, ios), "development", "network" (none, carrier, lan), "data-path",
    // "background-ok". False for an unknown name or a value that doesn't parse (nothing changes).
    static bool Override(const std::string& name, const std::string& value);
    // Back to the machine's values and defaults: focused, not paused, no quit, no links, no breaks or holds.
    static void Reset();
};

} // namespace sky
