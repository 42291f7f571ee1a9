#include "foundation/PoolEventProcessor.h"

#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"

#include <atomic>
#include <exception>

namespace {
uint64_t NextCallbackId() {
    static std::atomic<uint64_t> next{0};
    return ++next;
}
} // namespace

PoolEventProcessor::PoolEvent::PoolEvent(Fn fn) : m_fn(std::move(fn)) {
    if (m_fn) m_id = NextCallbackId();
}

bool PoolEventProcessor::PoolEvent::operator==(const PoolEvent& o) const {
    if (m_id || o.m_id) return m_id == o.m_id;
    return m_target == o.m_target && m_type == o.m_type && m_key == o.m_key;
}

bool PoolEventProcessor::PoolEvent::Callable() const {
    return m_fn && (!m_hasLife || sky::IsAlive(m_life));
}

PoolEventProcessor::Entry* PoolEventProcessor::Find(const sky::SceneObject* o) {
    auto it = beforeReturnToPoolEvent.find(o);
    if (it == beforeReturnToPoolEvent.end()) return nullptr;
    Entry& e = it->second;
    if (e.life.lock() != o->life()) {
        // Another object now lives at this address: the old list died with its object.
        e.life = o->life();
        e.events.clear();
    }
    return &e;
}

void PoolEventProcessor::AddBeforeReturnToPoolEvent(sky::SceneObject* o, PoolEvent poolEvent) {
    if (!o) return;
    Entry* e = Find(o);
    if (!e) {
        e = &beforeReturnToPoolEvent[o];
        e->life = o->life();
    }
    for (const auto& existing : e->events)
        if (existing == poolEvent) return;
    e->events.push_back(std::move(poolEvent));
}

bool PoolEventProcessor::InvokeBeforeReturnToPoolEvents(sky::SceneObject* o) {
    if (!o || beforeReturnToPoolEvent.empty()) return false;
    Entry* e = Find(o);
    if (!e || e->events.empty()) return false;
    // A callback may register or return other objects meanwhile, so the callbacks run from a list of their
    // own: this call's part of a reused one, past the parts of the calls it runs inside.
    const size_t begin = running.size();
    for (auto& event : e->events)
        running.push_back(std::move(event));
    e->events.clear();
    const size_t end = running.size();
    for (size_t i = end; i-- > begin;) {
        // Moved out first: a nested return may grow the list and move its elements.
        const PoolEvent event = std::move(running[i]);
        if (!event.Callable()) continue;
        try {
            event(o);
        } catch (const std::exception& ex) {
            sky::Log::Error(std::string(ex.what()) + "\n" + "  in a before-return callback of " + o->name());
        } catch (...) {
            sky::Log::Error(std::string("Unknown exception") + "\n" + "  in a before-return callback of " +
                            o->name());
        }
    }
    running.resize(begin);
    if (Entry* after = Find(o)) after->events.clear();
    return true;
}

int PoolEventProcessor::EventCount(const sky::SceneObject* o) const {
    auto it = beforeReturnToPoolEvent.find(o);
    if (it == beforeReturnToPoolEvent.end() || it->second.life.lock() != o->life()) return 0;
    return static_cast<int>(it->second.events.size());
}
