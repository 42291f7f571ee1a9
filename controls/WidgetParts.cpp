/*
 * Carries a widget's input from finger to virtual axis. PointerPosition finds the finger, PadDelta
 * or ClampTwoSided shapes the movement into a value, and AxisPair or WidgetAxis passes it on. The
 * axis and part wrappers check for a null target first, so a widget with a refused axis or no
 * image still runs.
 */
#include "controls/WidgetParts.h"

#include "platform/device/Application.h"
#include "platform/graphics/Screen.h"
#include "platform/input/VirtualInput.h"
#include "platform/ui/EventSystem.h"
#include "platform/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

void WidgetAxis::Create(const std::string& name) {
    // Frees the axis held so far; otherwise creating again under the same name would meet the
    // widget's own registration.
    Remove();
    m_axis = sky::VirtualInput::CreateAxis(name);
}

void WidgetAxis::UseOrCreate(const std::string& name) {
    m_axis = sky::VirtualInput::VirtualAxisReference(name);
    if (!m_axis) m_axis = sky::VirtualInput::CreateAxis(name);
}

void WidgetAxis::Remove() {
    if (m_axis) m_axis->Remove();
    m_axis.reset();
}

void WidgetAxis::Set(float value) {
    if (m_axis) m_axis->Update(value);
}

float WidgetAxis::Get() const {
    return m_axis ? m_axis->GetValue() : 0.0f;
}

void AxisPair::Create(AxisOption option, const std::string& horizontal, const std::string& vertical) {
    // Write tests these same flags, so an axis left out by the option is neither created nor
    // written.
    useX = option == AxisOption::Both || option == AxisOption::OnlyHorizontal;
    useY = option == AxisOption::Both || option == AxisOption::OnlyVertical;
    if (useX) x.Create(horizontal);
    if (useY) y.Create(vertical);
}

void AxisPair::Remove() {
    x.Remove();
    y.Remove();
}

void AxisPair::Write(const sky::Vector2& value) {
    if (useX) x.Set(value.x);
    if (useY) y.Set(value.y);
}

void WidgetPart::Remember() {
    auto* o = object.Get();
    // Only the first successful call counts: a later one could take a part already moved by the
    // finger as its rest position.
    if (!o || m_remembered) return;
    auto* rt = o->GetComponent<sky::RectTransform>();
    m_start = rt ? rt->anchoredPosition() : sky::Vector2(o->transform().localPosition());
    m_remembered = true;
}

void WidgetPart::Restore() const {
    auto* o = object.Get();
    if (!o) return;
    // Must choose as Remember did, since m_start holds an anchored position with a RectTransform
    // and a local one without.
    if (auto* rt = o->GetComponent<sky::RectTransform>())
        rt->SetAnchoredPosition(m_start);
    else
        SetLocal(m_start);
}

sky::Vector2 WidgetPart::local() const {
    auto* o = object.Get();
    return o ? sky::Vector2(o->transform().localPosition()) : sky::Vector2(0.0f);
}

void WidgetPart::SetLocal(const sky::Vector2& p) const {
    if (auto* o = object.Get()) {
        auto& t = o->transform();
        // Keeps the depth, as p carries only x and y.
        t.SetLocalPosition(sky::Vector3(p, t.localPosition().z));
    }
}

sky::Vector2 WidgetPart::world() const {
    auto* o = object.Get();
    return o ? sky::Vector2(o->transform().position()) : sky::Vector2(0.0f);
}

void WidgetPart::SetWorld(const sky::Vector2& p) const {
    if (auto* o = object.Get()) {
        auto& t = o->transform();
        t.SetPosition(sky::Vector3(p, t.position().z));
    }
}

sky::Vector2 PointerPosition(int pointerId, const sky::Vector2& last) {
    const auto* data = sky::EventSystem::current().GetPointerData(pointerId);
    return data ? data->position : last;
}

namespace {
sky::Vector2 Direction(const sky::Vector2& v) {
    float length = glm::length(v);
    // A finger that has hardly moved gives zero instead of a division by zero.
    return length < 0.00001f ? sky::Vector2(0.0f) : v / length;
}
} // namespace

sky::Vector2 PadDelta(ControlStyle style, const sky::Vector2& p, sky::Vector2& onDownPosition,
                      const sky::Vector2& previousTouchPos, float maxScreenSide) {
    switch (style) {
    case ControlStyle::Look:
        onDownPosition = previousTouchPos;
        // On a longer side of 2000 pixels, a move from x 400 to 500 gives 0.05, so the result
        // doesn't depend on the resolution.
        return maxScreenSide > 0.0f ? (p - onDownPosition) / maxScreenSide : sky::Vector2(0.0f);
    case ControlStyle::Swipe:
        onDownPosition = previousTouchPos;
        return Direction(p - onDownPosition);
    case ControlStyle::Absolute:
    case ControlStyle::Relative:
        break;
    }
    return Direction(p - onDownPosition);
}

float ClampTwoSided(float subject, float maxVal, float minLimit) {
    if (minLimit >= 1.0f || minLimit < 0.0f || maxVal <= 0.0f) return 0.0f;
    // With maxVal 100 and minLimit 0.2, a subject of -60 leaves 60 - 20 = 40 of the usable 80,
    // which the next line turns into -0.5. The check above keeps both divisors positive.
    float magnitude = std::clamp(std::fabs(subject) - minLimit * maxVal, 0.0f, (1.0f - minLimit) * maxVal);
    return std::copysign(magnitude / (1.0f - minLimit) / maxVal, subject);
}

float MaxScreenSide() {
    return static_cast<float>(std::max(sky::Screen::width(), sky::Screen::height()));
}

void FocusWatch::Watch(const sky::Object* owner, std::function<void()> onChange) {
    // Drops the earlier listener first, so one watch holds at most one registration.
    Stop();
    m_id = sky::Application::focusChanged().Add(owner, [fn = std::move(onChange)](bool) { fn(); });
    m_watching = true;
}

void FocusWatch::Stop() {
    if (m_watching) sky::Application::focusChanged().Remove(m_id);
    m_watching = false;
}
