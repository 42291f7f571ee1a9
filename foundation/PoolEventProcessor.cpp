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

void PoolEventProcessor::InvokeBeforeReturnToPoolEvents(sky::SceneObject* o) {
    if (!o) return;
    Entry* e = Find(o);
    if (!e || e->events.empty()) return;
    // A callback may register or take other objects meanwhile, so run over a copy.
    std::vector<PoolEvent> events = e->events;
    for (auto it = events.rbegin(); it != events.rend(); ++it) {
        if (!it->Callable()) continue;
        try {
            (*it)(o);
        } catch (const std::exception& ex) {
            sky::Log::Error(std::string(ex.what()) + "\n" + "  in a before-return callback of " + o->name());
        } catch (...) {
            sky::Log::Error(std::string("Unknown exception") + "\n" + "  in a before-return callback of " +
                            o->name());
        }
    }
    if (Entry* after = Find(o)) after->events.clear();
}

int PoolEventProcessor::EventCount(const sky::SceneObject* o) const {
    auto it = beforeReturnToPoolEvent.find(o);
    if (it == beforeReturnToPoolEvent.end() || it->second.life.lock() != o->life()) return 0;
    return static_cast<int>(it->second.events.size());
}
