/*
 * Puts all tabs in the normal look on enable, then eases each one toward its selected or normal
 * look on every frame.
 */
#include "frontend/TabViewController.h"

#include "platform/core/Time.h"

void TabViewController::OnEnable() {
    DeselectAll();
}

void TabViewController::DeselectAll() {
    // Tab 0 becomes current but is drawn normal like the rest; under manual control Update then
    // eases it into the selected look.
    m_CurrentTab = 0;
    for (auto& tab : m_Images) {
        if (tab.buttonImage) tab.buttonImage->color = m_ColorNormal;
        if (tab.transformImage) tab.transformImage->transform().SetLocalScale(m_ScaleNormal);
    }
}

void TabViewController::AddTabObserver(sky::Image* image, sky::SceneObject* node,
                                       sky::SceneObject* observeObject) {
    // Tabs are appended in call order, and that position is the index m_CurrentTab is compared
    // with.
    tempObserver = {image, node, observeObject};
    m_Images.push_back(tempObserver);
}

void TabViewController::Update() {
    if (m_AnimationBlocker && m_AnimationBlocker->activeInHierarchy()) return;
    // Share of the remaining distance covered in this frame: at a scale of 5, 0.02 seconds covers
    // a tenth, and 0.2 seconds or more goes all the way.
    const float t = sky::Mathf::Clamp01(sky::Time::unscaledDeltaTime() * m_AnimationDurationScale);
    for (size_t i = 0; i < m_Images.size(); ++i) {
        ObserveImage& tab = m_Images[i];
        // Under automatic control several tabs or none can be selected at once. A tab without an
        // observed object counts as not selected.
        const bool selected = m_AutoControlTabs ? tab.observeObject && tab.observeObject->activeInHierarchy()
                                                : static_cast<int>(i) == m_CurrentTab;
        if (tab.buttonImage)
            tab.buttonImage->color =
                sky::Color::Lerp(tab.buttonImage->color, selected ? m_ColorSelect : m_ColorNormal, t);
        if (tab.transformImage) {
            sky::Transform& node = tab.transformImage->transform();
            node.SetLocalScale(
                sky::Vec3::Lerp(node.localScale(), selected ? m_ScaleSelect : m_ScaleNormal, t));
        }
    }
}
