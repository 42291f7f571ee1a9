#pragma once
// The push-notification service as the game reaches it: started once per process with the app's
// identifier, then it shows the notifications that arrive and tells the app when the player opens one.
// A stand-in with a device service's shape: the opened handler runs on the service's own thread. Tests
// play the sender and the player with Receive and Open.

#include <functional>
#include <string>
#include <vector>

namespace sky {

struct PushNotification {
    int id = 0;
    std::string title;
    std::string body;
};

// What happens to a notification that arrives while the app is in focus.
enum class PushForegroundDisplay { None, SystemNotification };

class Push {
public:
    using OpenedHandler = std::function<void(const PushNotification&)>;

    // Starts the service; false, changing nothing, when it was started before in this process.
    static bool Start(const std::string& appId, OpenedHandler onOpened);
    static bool started();
    static std::string appId();
    static void SetForegroundDisplay(PushForegroundDisplay display);
    static PushForegroundDisplay foregroundDisplay();
    // Removes the app's notifications from the system's list.
    static void ClearShown();
    static std::vector<PushNotification> shownNotifications();

    // A notification arrives: it is listed unless the service is not started, or the app is in focus and
    // notifications in focus are not displayed.
    static void Receive(PushNotification notification);
    // The player opens a listed notification: it leaves the list and the opened handler gets it on the
    // service's thread. False when no listed notification has that id.
    static bool Open(int id);

    // Blocks until every handler call handed to the service's thread so far has run.
    static void WaitIdle();
    // As if the process started anew (tests): not started, nothing listed.
    static void Reset();
};

} // namespace sky
