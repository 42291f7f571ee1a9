#pragma once
// A row of icons over the player's standing with one faction: each icon takes its own colour while the
// standing is below its threshold. With thresholds falling along the row, more icons light up as the
// standing worsens (the police's wanted stars).

#include "city/Faction.h"
#include "city/RelationManager.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/ui/Graphic.h"

#include <memory>
#include <vector>

struct RelationImage {
    sky::Ref<sky::Image> image;
    float relation = 0.0f;
    sky::Color color = sky::Color::White();
};

class CurrentRelationsView : public sky::Component {
public:
    // The live relation tables, shared with the factions manager.
    std::shared_ptr<RelationManager> m_RelationManager;
    Faction m_ObservedFaction = Faction::Police;
    sky::Color m_NormalColor = sky::Color::White();
    std::vector<RelationImage> m_RelationViews;

    CurrentRelationsView();

    void Setup() {}
    void UpdateValues();

    void OnEnable() override { UpdateValues(); }
};
