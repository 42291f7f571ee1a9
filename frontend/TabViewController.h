#pragma once
// The tab widget of the upgrade screen: remembers its tabs and which one is selected.

#include "platform/core/Component.h"
#include "platform/core/Object.h"

#include <vector>

namespace sky {
class Image;
class SceneObject;
} // namespace sky

class TabViewController : public sky::Component {
public:
    int m_CurrentTab = 0;
    struct Tab {
        sky::Ref<sky::Image> image;
        sky::Ref<sky::SceneObject> node;
        bool observed;
    };
    std::vector<Tab> tabs;

    void Clear() { tabs.clear(); }
    void AddTabObserver(sky::Image* image, sky::SceneObject* node, bool observed) {
        tabs.push_back({image, node, observed});
    }
};
