/*
 * Keeps named axes and buttons in maps that belong to the running engine. The Set calls create a
 * missing entry and update it; the Get calls look a name up without adding it. Axis values and a
 * button's held state change at once, while button edges are worked out from stored frame numbers
 * and show one frame later. Entries are shared pointers, so an object outlives its removal from
 * the map while someone holds it.
 */
#include "platform/input/VirtualInput.h"

#include "platform/core/Log.h"

namespace sky {

namespace {
VirtualInputSystem& Layer() {
    return Engine::Get().System<VirtualInputSystem>();
}

// Without a current engine the frame counts as 0, so a button object can be pressed and released
// on its own.
int FrameNow() {
    Engine* e = Engine::Current();
    return e ? e->time().frameCount : 0;
}

VirtualButton& ButtonFor(const std::string& name) {
    auto& slot = Layer().buttons[name];
    if (!slot) slot = std::make_shared<VirtualButton>(name);
    return *slot;
}

template <class Map> typename Map::mapped_type::element_type* Find(Map& map, const std::string& name) {
    auto it = map.find(name);
    return it == map.end() ? nullptr : it->second.get();
}
// One entry per name; a taken name refuses the newcomer.
template <class Map> bool Register(Map& map, typename Map::mapped_type entry, const char* kind) {
    if (!entry) return false;
    if (map.count(entry->name())) {
        Log::Error(std::string("There is already a virtual ") + kind + " named " + entry->name() +
                   " registered.");
        return false;
    }
    // The key is copied out because the entry itself is moved into the map.
    auto name = entry->name();
    map.emplace(std::move(name), std::move(entry));
    return true;
}
} // namespace

void VirtualAxis::Remove() {
    auto& axes = Layer().axes;
    auto it = axes.find(m_name);
    // Erasing can destroy this object if the map held the last reference, so nothing may touch a
    // member afterwards.
    if (it != axes.end() && it->second.get() == this) axes.erase(it);
}

void VirtualButton::Pressed() {
    // Keeps the frame of the first press, so repeating the call while held doesn't show the edge
    // again.
    if (m_pressed) return;
    m_pressed = true;
    m_pressedFrame = FrameNow();
}

void VirtualButton::Released() {
    if (!m_pressed) return;
    m_pressed = false;
    m_releasedFrame = FrameNow();
}

void VirtualButton::Remove() {
    auto& buttons = Layer().buttons;
    auto it = buttons.find(m_name);
    if (it != buttons.end() && it->second.get() == this) buttons.erase(it);
}

// A press in frame 10 reads true in frame 11 only. If the release also came in frame 10, both
// edges show in 11 although GetButton is already false. The initial -5 matches no frame from 0 up.
bool VirtualButton::GetButtonDown() const {
    return m_pressedFrame == FrameNow() - 1;
}

bool VirtualButton::GetButtonUp() const {
    return m_releasedFrame == FrameNow() - 1;
}

bool VirtualInput::AxisExists(const std::string& name) {
    return Layer().axes.count(name) > 0;
}

bool VirtualInput::ButtonExists(const std::string& name) {
    return Layer().buttons.count(name) > 0;
}

bool VirtualInput::RegisterVirtualAxis(std::shared_ptr<VirtualAxis> axis) {
    return Register(Layer().axes, std::move(axis), "axis");
}

bool VirtualInput::RegisterVirtualButton(std::shared_ptr<VirtualButton> button) {
    return Register(Layer().buttons, std::move(button), "button");
}

std::shared_ptr<VirtualAxis> VirtualInput::CreateAxis(const std::string& name) {
    auto axis = std::make_shared<VirtualAxis>(name);
    return RegisterVirtualAxis(axis) ? axis : nullptr;
}

// Erases whatever axis holds the name. A holder can still update that object, but GetAxis no
// longer sees it.
void VirtualInput::UnRegisterVirtualAxis(const std::string& name) {
    Layer().axes.erase(name);
}

void VirtualInput::UnRegisterVirtualButton(const std::string& name) {
    Layer().buttons.erase(name);
}

std::shared_ptr<VirtualAxis> VirtualInput::VirtualAxisReference(const std::string& name) {
    auto& axes = Layer().axes;
    auto it = axes.find(name);
    return it == axes.end() ? nullptr : it->second;
}

float VirtualInput::GetAxis(const std::string& name) {
    auto* a = Find(Layer().axes, name);
    return a ? a->GetValue() : 0.0f;
}

float VirtualInput::GetAxisRaw(const std::string& name) {
    auto* a = Find(Layer().axes, name);
    return a ? a->GetValueRaw() : 0.0f;
}

bool VirtualInput::GetButton(const std::string& name) {
    auto* b = Find(Layer().buttons, name);
    return b && b->GetButton();
}

bool VirtualInput::GetButtonDown(const std::string& name) {
    auto* b = Find(Layer().buttons, name);
    return b && b->GetButtonDown();
}

bool VirtualInput::GetButtonUp(const std::string& name) {
    auto* b = Find(Layer().buttons, name);
    return b && b->GetButtonUp();
}

void VirtualInput::SetButtonDown(const std::string& name) {
    ButtonFor(name).Pressed();
}

// An unknown name gets a new, unpressed button, on which the release does nothing.
void VirtualInput::SetButtonUp(const std::string& name) {
    ButtonFor(name).Released();
}

void VirtualInput::SetAxis(const std::string& name, float value) {
    // The lookup leaves a null pointer for a new name, which must be filled before anything reads
    // it.
    auto& slot = Layer().axes[name];
    if (!slot) slot = std::make_shared<VirtualAxis>(name);
    slot->Update(value);
}

} // namespace sky
