/*
 * Turns pointer events into widget state and change notifications. Toggle and Slider send their
 * changes through their own Set, which ignores an unchanged value and updates the visuals before
 * calling listeners. Toggles and their group call each other: a toggle switched on tells the
 * group, which calls Set on the other members, so the order of steps in Toggle::Set matters.
 */
#include "platform/ui/Selectable.h"

#include "platform/core/SceneObject.h"
#include "platform/ui/CanvasGroup.h"
#include "platform/ui/EventSystem.h"

namespace sky {

// ---------------------------------------------------------------- Selectable

bool Selectable::IsInteractable() const {
    return m_interactable && CanvasGroup::AllowsInteraction(sceneObject());
}

void Selectable::Select() {
    EventSystem::current().SetSelectedObject(sceneObject());
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsInteractable()) return;
    Select();
    m_pointerDown = true;
}

void Selectable::OnPointerUp(PointerEventData&) {
    // Cleared without asking IsInteractable, so a widget locked during a press doesn't stay
    // pressed.
    m_pointerDown = false;
}

void Selectable::OnPointerEnter(PointerEventData&) {
    m_pointerInside = true;
}

void Selectable::OnPointerExit(PointerEventData&) {
    m_pointerInside = false;
}

void Selectable::OnDisable() {
    // A widget enabled again must not start out pressed or hovered.
    m_pointerDown = m_pointerInside = false;
}

// ---------------------------------------------------------------- Button

void Button::Press() {
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    Press();
}

// ---------------------------------------------------------------- ToggleGroup

std::vector<Toggle*> ToggleGroup::Members() const {
    // Callers loop over this copy, so a callback that registers or unregisters a toggle doesn't
    // invalidate their iteration.
    std::vector<Toggle*> out;
    for (auto& r : m_toggles)
        if (auto* t = r.Get()) out.push_back(t);
    return out;
}

void ToggleGroup::RegisterToggle(Toggle* toggle) {
    for (auto* t : Members())
        if (t == toggle) return;
    m_toggles.emplace_back(toggle);
}

void ToggleGroup::UnregisterToggle(Toggle* toggle) {
    // Entries whose toggle is gone are dropped in the same pass.
    std::erase_if(m_toggles, [&](const Ref<Toggle>& r) { return !r || r.Get() == toggle; });
}

void ToggleGroup::NotifyToggleOn(Toggle* toggle, bool sendCallback) {
    for (auto* t : Members())
        if (t != toggle) t->Set(false, sendCallback);
}

bool ToggleGroup::AnyTogglesOn() const {
    return GetFirstActiveToggle() != nullptr;
}

std::vector<Toggle*> ToggleGroup::ActiveToggles() const {
    std::vector<Toggle*> out;
    for (auto* t : Members())
        if (t->isOn()) out.push_back(t);
    return out;
}

Toggle* ToggleGroup::GetFirstActiveToggle() const {
    for (auto* t : Members())
        if (t->isOn()) return t;
    return nullptr;
}

void ToggleGroup::SetAllTogglesOff(bool sendCallback) {
    bool old = allowSwitchOff;
    // Without this the last toggle still on would refuse to switch off.
    allowSwitchOff = true;
    for (auto* t : Members())
        t->Set(false, sendCallback);
    allowSwitchOff = old;
}

// ---------------------------------------------------------------- Toggle

void Toggle::SetGroup(ToggleGroup* group) {
    if (auto* old = m_group.Get()) old->UnregisterToggle(this);
    m_group.Reset(group);
    if (group) {
        group->RegisterToggle(this);
        // A toggle that joins while on wins over the members already on.
        if (m_isOn) group->NotifyToggleOn(this);
    }
}

void Toggle::Set(bool value, bool sendCallback) {
    ToggleGroup* g = m_group.Get();
    // The last toggle on in a group that can't be empty stays on.
    if (!value && m_isOn && g && g->isActiveAndEnabled() && !g->allowSwitchOff &&
        g->ActiveToggles().size() == 1)
        return;
    if (m_isOn == value) return;
    // The flag must change before the group is told. When B is switched on while A is on, A then
    // counts two active toggles and may go off; the other way round A would be the only one and
    // would refuse.
    m_isOn = value;
    if (value && g && g->isActiveAndEnabled()) g->NotifyToggleOn(this, sendCallback);
    ShowGraphic();
    if (sendCallback) onValueChanged.Invoke(m_isOn);
}

void Toggle::ShowGraphic() {
    if (auto* g = graphic.Get()) g->SetEnabled(m_isOn);
}

void Toggle::OnPointerClick(PointerEventData& eventData) {
    if (eventData.button != PointerEventData::InputButton::Left) return;
    if (!isActiveAndEnabled() || !IsInteractable()) return;
    SetIsOn(!m_isOn);
}

void Toggle::OnEnable() {
    // Brings the graphic in line with a state it may not have shown yet.
    ShowGraphic();
}

void Toggle::OnDestroy() {
    if (auto* g = m_group.Get()) g->UnregisterToggle(this);
}

// ---------------------------------------------------------------- Slider

float Slider::Clamp(float v) const {
    // The range may run backwards: with min 10 and max 0, a value of 12 becomes 10.
    float lo = std::min(m_min, m_max), hi = std::max(m_min, m_max);
    v = Mathf::Clamp(v, lo, hi);
    return m_wholeNumbers ? static_cast<float>(Mathf::RoundToInt(v)) : v;
}

void Slider::Set(float v, bool sendCallback) {
    float nv = Clamp(v);
    if (nv == m_value) return;
    m_value = nv;
    UpdateVisuals();
    if (sendCallback) onValueChanged.Invoke(nv);
}

void Slider::SetMinValue(float v) {
    m_min = v;
    Set(m_value, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    m_max = v;
    Set(m_value, true);
    // Set returns early when the value is unchanged, yet its place in the range has moved: 5 in
    // 0..10 sits at 0.5, in 0..20 at 0.25.
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool v) {
    m_wholeNumbers = v;
    Set(m_value, true);
    UpdateVisuals();
}

float Slider::normalizedValue() const {
    // A range of no length has no fraction to compute, so it counts as 0.
    return m_min == m_max ? 0.0f : Mathf::InverseLerp(m_min, m_max, m_value);
}

void Slider::SetNormalizedValue(float v) {
    // Passing through SetValue applies the limits and rounding and notifies listeners.
    SetValue(Mathf::Lerp(m_min, m_max, v));
}

void Slider::UpdateVisuals() {
    int a = axis();
    float n = normalizedValue();
    if (auto* fill = fillRect.Get()) {
        Vector2 mn = fill->anchorMin(), mx = fill->anchorMax();
        // Only the anchors along the slider's axis change. At 0.3 a reversed fill spans 0.7..1 and
        // the handle sits at 0.7; otherwise the fill spans 0..0.3.
        if (reversed()) {
            mn[a] = 1.0f - n;
            mx[a] = 1.0f;
        } else {
            mn[a] = 0.0f;
            mx[a] = n;
        }
        fill->SetAnchors(mn, mx);
    }
    if (auto* handle = handleRect.Get()) {
        Vector2 mn = handle->anchorMin(), mx = handle->anchorMax();
        mn[a] = mx[a] = reversed() ? 1.0f - n : n;
        handle->SetAnchors(mn, mx);
    }
}

void Slider::UpdateDrag(const PointerEventData& eventData) {
    // The track is the handle's (or the fill's) parent, or the slider itself.
    RectTransform* track = nullptr;
    if (auto* h = handleRect.Get()) track = h->parentRect();
    if (!track)
        if (auto* f = fillRect.Get()) track = f->parentRect();
    if (!track) track = GetComponent<RectTransform>();
    if (!track) return;
    Vector2 local;
    if (!track->ScreenPointToLocalPoint(eventData.position, local)) return;
    Rect r = track->rect();
    int a = axis();
    if (r.size()[a] <= 0.0f) return;
    // On a track from -100 with size 200, a pointer at 50 gives 150/200 = 0.75, or 0.25 when
    // reversed. A pointer beyond the ends is held at 0 or 1.
    float n = Mathf::Clamp01((local[a] - r.position()[a]) / r.size()[a]);
    SetNormalizedValue(reversed() ? 1.0f - n : n);
}

void Slider::OnPointerDown(PointerEventData& eventData) {
    Selectable::OnPointerDown(eventData);
    // The value jumps to the pressed point without waiting for a drag. Interactability is tested
    // again because the base handler's early return doesn't end this one.
    if (IsInteractable() && eventData.button == PointerEventData::InputButton::Left) UpdateDrag(eventData);
}

void Slider::OnDrag(PointerEventData& eventData) {
    if (isActiveAndEnabled() && IsInteractable() && eventData.button == PointerEventData::InputButton::Left)
        UpdateDrag(eventData);
}

void Slider::OnInitializePotentialDrag(PointerEventData& eventData) {
    // Even the smallest movement should move the handle, so the drag starts without a threshold.
    eventData.useDragThreshold = false;
}

} // namespace sky
