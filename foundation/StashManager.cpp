/*
 * Files the authored objects under the sector they stand in when the scene starts, then switches
 * whole lists on or off as the sector manager reports changes. The authoring refresh fills
 * `ObjectsToManage`; `Start` moves it into `objectsMap`, which the toggles, counts and lookups
 * read from then on. The sector is worked out once, so an object that moves later still follows
 * its first sector.
 */
#include "foundation/StashManager.h"

#include "city/TrafficLight.h"
#include "combat/EffectArea.h"
#include "foundation/CityObject.h"
#include "foundation/ObjectRespawner.h"
#include "foundation/PseudoDynamicObject.h"
#include "foundation/SectorManager.h"
#include "platform/core/Log.h"

#include <algorithm>

SceneInstance<StashManager> StashManager::instance;

StashManager* StashManager::Instance() {
    if (StashManager* s = instance.Get()) return s;
    StashManager* found = sky::FindObjectOfType<StashManager>(true);
    // The found manager is stored, so later calls skip the search; while none is found, each call
    // searches again.
    instance.Set(found);
    return found;
}

void StashManager::Awake() {
    instance.Register(this);
}

void StashManager::OnDestroy() {
    instance.Unregister(this);
}

void StashManager::Start() {
    SectorManager& sectors = SectorManager::Instance();
    const std::vector<int> active = sectors.GetAllActiveSectors();
    for (const auto& ref : ObjectsToManage) {
        sky::SceneObject* o = ref.Get();
        if (!o) continue;
        const int sector = sectors.GetSector(o->transform().position(), o->name());
        objectsMap[sector].emplace_back(o);
        // Objects outside the grid sit under -1, which is never active unless the viewer is outside too.
        o->SetActive(std::find(active.begin(), active.end(), sector) != active.end());
    }
    // Subscribed after the loop, so a sector change reported from here on finds the map already
    // filled.
    sectors.AddOnActivateListener([this](const std::vector<int>& s) { SectorsToUnstash(s); }, this);
    sectors.AddOnDeactivateListener([this](const std::vector<int>& s) { SectorsToStash(s); }, this);
    ObjectsToManage.clear();
    // Clearing alone keeps the vector's capacity; this asks for the memory back as well.
    ObjectsToManage.shrink_to_fit();
}

void StashManager::ToggleSectorsObjects(const std::vector<int>& sectors, bool toggle) {
    for (int sector : sectors) {
        auto it = objectsMap.find(sector);
        // Looked up with find, not the index operator, so a sector without objects adds no empty
        // list to the map.
        if (it == objectsMap.end()) continue;
        for (const auto& ref : it->second)
            if (sky::SceneObject* o = ref.Get()) o->SetActive(toggle);
    }
}

void StashManager::UpdateObjects() {
    std::vector<sky::SceneObject*> collected;
    int pseudoDynamic = 0;
    if (sky::SceneObject* root = RootCity.Get()) {
        for (CityObject* c : root->GetComponentsInChildren<CityObject>(true))
            collected.push_back(c->sceneObject());
        for (PseudoDynamicObject* p : root->GetComponentsInChildren<PseudoDynamicObject>(true)) {
            collected.push_back(p->sceneObject());
            ++pseudoDynamic;
        }
    }
    for (ObjectRespawner* r : sky::FindObjectsOfType<ObjectRespawner>(true))
        collected.push_back(r->sceneObject());
    for (TrafficLight* l : sky::FindObjectsOfType<TrafficLight>(true))
        collected.push_back(l->sceneObject());
    for (EffectArea* a : sky::FindObjectsOfType<EffectArea>(true))
        collected.push_back(a->sceneObject());

    std::vector<sky::Ref<sky::SceneObject>> kept;
    // Entries whose object is gone are dropped here; the live ones keep their order, ahead of the
    // new ones.
    for (const auto& ref : ObjectsToManage)
        if (ref) kept.push_back(ref);
    int added = 0;
    for (sky::SceneObject* o : collected) {
        // Checked against the growing list, so an object collected twice, say as a city object and
        // as an effect area, is added once.
        if (std::any_of(kept.begin(), kept.end(), [o](const auto& r) { return r.Get() == o; })) continue;
        kept.emplace_back(o);
        ++added;
    }
    ObjectsToManage = std::move(kept);
    sky::Log::InfoFormat("Added {0}/{1} Managing objects found. \nManaging objects: {2}", added,
                         pseudoDynamic, ObjectsToManage.size());
}

int StashManager::ManagedObjectsCount() const {
    int n = 0;
    for (const auto& [sector, list] : objectsMap)
        for (const auto& ref : list)
            n += ref ? 1 : 0;
    return n;
}

int StashManager::LiveObjectsCount() const {
    int n = 0;
    // Reads the object's own switch, so one that is on beneath an inactive parent still counts.
    for (const auto& [sector, list] : objectsMap)
        for (const auto& ref : list)
            if (sky::SceneObject* o = ref.Get()) n += o->activeSelf() ? 1 : 0;
    return n;
}

const std::vector<sky::Ref<sky::SceneObject>>* StashManager::ObjectsOfSector(int sector) const {
    auto it = objectsMap.find(sector);
    // Points at the map's own list, not a copy; null means nothing was filed under that sector.
    return it == objectsMap.end() ? nullptr : &it->second;
}
