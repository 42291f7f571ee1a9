#pragma once
// The virtual input layer: named float axes and named buttons, written by on-screen widgets (and the
// autoplay driver) and read by the game. One axis per name: a second registration of a taken name is
// refused. A button's went-down and went-up states are visible in exactly the frame after the one in which
// they were set, so every reader of a frame sees the same edge whatever its update order.

#include "platform/core/Engine.h"

#include <memory>
#include <string>
#include <unordered_map>

namespace sky {

class VirtualAxis {
public:
    explicit VirtualAxis(std::string name) : m_name(std::move(name)) {}
    const std::string& name() const { return m_name; }
    float GetValue() const { return m_value; }
    float GetValueRaw() const { return m_value; }
    void Update(float value) { m_value = value; }
    // Unregisters this axis; an axis that was refused leaves the one registered under its name alone.
    void Remove();

private:
    std::string m_name;
    float m_value = 0.0f;
};

class VirtualButton {
public:
    explicit VirtualButton(std::string name) : m_name(std::move(name)) {}
    const std::string& name() const { return m_name; }
    // A press while held and a release while up change nothing.
    void Pressed();
    void Released();
    void Remove();
    bool GetButton() const { return m_pressed; }
    bool GetButtonDown() const;
    bool GetButtonUp() const;

private:
    std::string m_name;
    bool m_pressed = false;
    int m_pressedFrame = -5, m_releasedFrame = -5;
};

class VirtualInput {
public:
    static bool AxisExists(const std::string& name);
    static bool ButtonExists(const std::string& name);

    // False, with the error log "There is already a virtual axis named <name> registered.", when taken.
    static bool RegisterVirtualAxis(std::shared_ptr<VirtualAxis> axis);
    static bool RegisterVirtualButton(std::shared_ptr<VirtualButton> button);
    // A new axis registered under `name`, or none (with the error log) when the name is taken.
    static std::shared_ptr<VirtualAxis> CreateAxis(const std::string& name);
    static void UnRegisterVirtualAxis(const std::string& name);
    static void UnRegisterVirtualButton(const std::string& name);
    static std::shared_ptr<VirtualAxis> VirtualAxisReference(const std::string& name);

    // Unknown names read 0 and false and are not registered by reading.
    static float GetAxis(const std::string& name);
    static float GetAxisRaw(const std::string& name);
    static bool GetButton(const std::string& name);
    static bool GetButtonDown(const std::string& name);
    static bool GetButtonUp(const std::string& name);

    // Writers create the named button or axis on first use.
    static void SetButtonDown(const std::string& name);
    static void SetButtonUp(const std::string& name);
    static void SetAxis(const std::string& name, float value);
    static void SetAxisPositive(const std::string& name) { SetAxis(name, 1.0f); }
    static void SetAxisNegative(const std::string& name) { SetAxis(name, -1.0f); }
    static void SetAxisZero(const std::string& name) { SetAxis(name, 0.0f); }
};

// Per-engine registry behind `VirtualInput`.
class VirtualInputSystem : public EngineSystem {
public:
    std::unordered_map<std::string, std::shared_ptr<VirtualAxis>> axes;
    std::unordered_map<std::string, std::shared_ptr<VirtualButton>> buttons;
};

} // namespace sky
