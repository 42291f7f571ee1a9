/*
 * Recolours the icons from the observed faction's current standing, on enabling and on the
 * "UpdateValues" event.
 */
#include "frontend/CurrentRelationsView.h"

#include "platform/core/Log.h"

CurrentRelationsView::CurrentRelationsView() {
    SetHandler("UpdateValues", [this] { UpdateValues(); });
}

void CurrentRelationsView::UpdateValues() {
    if (!m_RelationManager) {
        sky::Log::Error("CurrentRelationsView: no relation tables assigned");
        return;
    }
    const float value = m_RelationManager->GetPlayerRelations(m_ObservedFaction).RelationValue;
    // The comparison is strict: with thresholds 0, -3 and -6, a standing of -3 lights only the
    // first.
    for (auto& view : m_RelationViews)
        if (view.image) view.image->color = value < view.relation ? view.color : m_NormalColor;
}
