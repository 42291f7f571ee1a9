/*
 * Fills a list with copies of one template at the start, then flips randomly drawn ones each
 * frame; a copy drawn twice in one frame ends up as it was.
 */
#include "foundation/Spawner.h"

#include "platform/core/Engine.h"
#include "platform/core/Random.h"

#include <algorithm>

void Spawner::Start() {
    if (m_Prefab.empty()) return;
    copies.reserve(static_cast<size_t>(std::max(count, 0)));
    for (int i = 0; i < count; ++i)
        copies.emplace_back(sky::Instantiate(m_Prefab));
}

void Spawner::Update() {
    if (copies.empty()) return;
    const int size = static_cast<int>(copies.size());
    for (int i = 0; i < FlipsPerFrame; ++i)
        if (sky::SceneObject* copy = copies[sky::Random::Range(0, size)].Get())
            copy->SetActive(!copy->activeSelf());
}
