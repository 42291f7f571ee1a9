#pragma once
// Authoring aid: fills holder objects with copies of a template and clears them again.

#include "platform/core/Component.h"
#include "platform/core/Object.h"
#include "platform/core/SceneObject.h"

#include <string>
#include <vector>

class PrefabsSetuper : public sky::Component {
public:
    std::vector<sky::Ref<sky::SceneObject>> Holders;
    std::string Prefab; // template used for a holder without a respawner

    void SetMeUp();
    void DeleteLastCreated();
    void DeleteAllCreatedPrefabs();
    void ActivateHolder();

    const std::vector<sky::Ref<sky::SceneObject>>& LastCreated() const { return created; }

private:
    std::vector<sky::Ref<sky::SceneObject>> created;
    bool holdersActive = true;
};
