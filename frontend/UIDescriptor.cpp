/*
 * Attaches the tooltip to an interface element, offsets it toward the screen centre and starts a
 * timer that hides it. Showing it again replaces the text and restarts the timer. Hiding, by call,
 * timer or disabling, also forgets the timer.
 */
#include "frontend/UIDescriptor.h"

#include "platform/graphics/Screen.h"

void UIDescriptor::Awake() {
    myRectTransform = GetComponent<sky::RectTransform>();
    s_instance.Set(this);
}

void UIDescriptor::OnDestroy() {
    s_instance.Unregister(this);
}

void UIDescriptor::OnDisable() {
    HideInfo();
}

void UIDescriptor::ShowInfo(sky::RectTransform* element, const std::string& text, float seconds) {
    if (!element || !myRectTransform) return;
    if (Container) Container->sceneObject()->SetActive(true);
    sky::Transform& t = transform();
    // Parented without keeping the world position and then zeroed, the tooltip sits on the
    // element, so the position read below tells which part of the screen the element is in.
    t.SetParent(&element->sceneObject()->transform(), false);
    t.SetLocalPosition(sky::Vec3::zero);

    // Toward the screen centre: below an element in the upper half, left of one in the right half.
    const sky::Vector3 screen = myRectTransform->position();
    const sky::Rect own = myRectTransform->rect();
    const sky::Rect target = element->rect();
    // Half of each size: a tooltip 60 high and an element 40 high give a distance of 50.
    const float dy = own.height * 0.5f + target.height * 0.5f;
    const float dx = own.width * 0.5f + target.width * 0.5f;
    sky::Vector3 local = t.localPosition();
    local.y += screen.y > static_cast<float>(sky::Screen::height()) * 0.5f ? -dy : dy;
    local.x += screen.x > static_cast<float>(sky::Screen::width()) * 0.5f ? -dx : dx;
    t.SetLocalPosition(local);
    t.SetLocalScale(sky::Vec3::one);
    if (DescriptionText) DescriptionText->text = text;

    // The timer of an earlier call would otherwise hide the new text too soon.
    if (m_timer) StopRoutine(m_timer);
    m_timer = StartRoutine(HideAfter(seconds));
}

void UIDescriptor::HideInfo() {
    if (Container) Container->sceneObject()->SetActive(false);
    if (m_timer) StopRoutine(m_timer);
    m_timer = {};
}

sky::Routine UIDescriptor::HideAfter(float seconds) {
    co_await sky::Wait::RealSeconds(seconds);
    m_timer = {}; // this routine is ending: nothing left to stop
    HideInfo();
}
