/*
 * Keeps the push service's state in one process-wide object and passes opened notifications to the
 * app's handler. Receive adds to the shown list once Start has been called, and Open takes an
 * entry off it and posts the handler call to a serial thread. One mutex guards the state, and it
 * is never held while the handler runs, so a handler may call back into most of these methods.
 */
#include "platform/push/Push.h"

#include "platform/device/Application.h"
#include "platform/tasks/SerialThread.h"

#include <algorithm>
#include <mutex>

namespace sky {

namespace {

struct Service {
    std::mutex mutex;
    bool started = false;
    std::string appId;
    Push::OpenedHandler onOpened;
    PushForegroundDisplay display = PushForegroundDisplay::SystemNotification;
    std::vector<PushNotification> shown;
    SerialThread thread; // last, so it ends first
};

Service& S() {
    static Service service;
    return service;
}

} // namespace

bool Push::Start(const std::string& appId, OpenedHandler onOpened) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    // A second start keeps the first identifier and handler.
    if (s.started) return false;
    s.started = true;
    s.appId = appId;
    s.onOpened = std::move(onOpened);
    return true;
}

bool Push::started() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.started;
}

std::string Push::appId() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.appId;
}

void Push::SetForegroundDisplay(PushForegroundDisplay display) {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.display = display;
}

PushForegroundDisplay Push::foregroundDisplay() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.display;
}

void Push::ClearShown() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    s.shown.clear();
}

std::vector<PushNotification> Push::shownNotifications() {
    auto& s = S();
    std::lock_guard lock(s.mutex);
    return s.shown;
}

void Push::Receive(PushNotification notification) {
    // Read before locking, so the mutex is not held during a call into other code.
    const bool focused = Application::isFocused();
    auto& s = S();
    std::lock_guard lock(s.mutex);
    if (!s.started) return;
    // The display setting matters only in focus; out of focus a notification is listed even under
    // None.
    if (focused && s.display == PushForegroundDisplay::None) return;
    s.shown.push_back(std::move(notification));
}

bool Push::Open(int id) {
    auto& s = S();
    PushNotification opened;
    OpenedHandler handler;
    {
        std::lock_guard lock(s.mutex);
        // If ids repeat, the earliest listed entry is opened and the others stay.
        auto it = std::find_if(s.shown.begin(), s.shown.end(), [id](auto& n) { return n.id == id; });
        if (it == s.shown.end()) return false;
        opened = *it;
        s.shown.erase(it);
        handler = s.onOpened;
    }
    // The job owns copies of both, so a later ClearShown or Reset cannot change what the handler
    // receives.
    if (handler) s.thread.Post([handler, opened] { handler(opened); });
    return true;
}

void Push::WaitIdle() {
    // A handler must not call this: its own job counts as running, so the wait would never end.
    S().thread.WaitIdle();
}

void Push::Reset() {
    auto& s = S();
    // Waits before locking, because a running handler may need the mutex; waiting with it held
    // could deadlock.
    s.thread.WaitIdle();
    std::lock_guard lock(s.mutex);
    s.started = false;
    s.appId.clear();
    s.onOpened = {};
    s.display = PushForegroundDisplay::SystemNotification;
    s.shown.clear();
}

} // namespace sky
