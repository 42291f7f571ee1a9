#pragma once
// Authoring helper: refreshes its stash manager's list of managed objects.

#include "foundation/StashManager.h"

class StashHelper : public sky::Component {
public:
    sky::Ref<StashManager> Manager;
    void UpdateObjects() {
        if (StashManager* m = Manager.Get()) m->UpdateObjects();
    }
};
