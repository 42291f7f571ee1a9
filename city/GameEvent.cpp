/*
 * Keeps a list of listeners without duplicates and purges dead references whenever one registers
 * or leaves. Components join while enabled, and Raise walks the list backwards by index.
 */
#include "city/GameEvent.h"

#include <algorithm>
#include <stdexcept>

void GameEvent::RegisterListener(GameEventListener* listener) {
    std::erase_if(eventListeners, [](const sky::Ref<GameEventListener>& l) { return !l; });
    if (std::none_of(eventListeners.begin(), eventListeners.end(), [&](auto& l) { return l == listener; }))
        eventListeners.emplace_back(listener);
}

void GameEvent::UnregisterListener(GameEventListener* listener) {
    std::erase_if(eventListeners, [&](const sky::Ref<GameEventListener>& l) { return !l || l == listener; });
}

void GameEvent::Raise() {
    // Read afresh at each step: a response may add or remove listeners.
    for (size_t i = eventListeners.size(); i-- > 0;) {
        // Reached when a response removed several listeners: with five, if the last one's response
        // leaves two, indexes 3 and 2 are skipped.
        if (i >= eventListeners.size()) continue;
        if (GameEventListener* listener = eventListeners[i].Get()) listener->OnEventRaised();
    }
}

void GameEventListener::OnEnable() {
    if (!Event)
        throw std::logic_error("GameEventListener on " + sceneObject()->name() +
                               " has no event to listen to!");
    Event->RegisterListener(this);
}

void GameEventListener::OnDisable() {
    if (Event) Event->UnregisterListener(this);
}
