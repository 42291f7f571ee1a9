#pragma once
// An authored event channel: components wired to it by the authors hear it when it is raised.

#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"

#include <memory>
#include <vector>

class GameEventListener;

class GameEvent {
public:
    // Appends unless already present.
    void RegisterListener(GameEventListener* listener);
    void UnregisterListener(GameEventListener* listener);
    // Every registered listener's response, the last registered first.
    void Raise();
    size_t ListenerCount() const { return eventListeners.size(); }

private:
    std::vector<sky::Ref<GameEventListener>> eventListeners;
};

class GameEventListener : public sky::Component {
public:
    std::shared_ptr<GameEvent> Event;
    sky::Event<> Response;

    void OnEventRaised() { Response.Invoke(); }

    // Throws std::logic_error when no channel is authored.
    void OnEnable() override;
    void OnDisable() override;
};
