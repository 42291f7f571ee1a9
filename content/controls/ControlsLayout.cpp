/*
 * Lays out the on-screen touch controls: one panel for the character and one for each kind of
 * vehicle, all under a single "Controls" object. Helpers for rectangles, sticks, pads and held
 * buttons are combined by the panel functions, and BuildControls calls those while the tree is
 * switched off. Touches leave as named virtual buttons and axes, so several panels can share names
 * such as "Fire" or "Vertical". BindVehicleButtons runs afterwards and finds its slots by path,
 * which makes the object names part of the contract.
 */
#include "content/controls/ControlsLayout.h"

#include "character/PlayerInteractionsManager.h"
#include "controls/ButtonWidgets.h"
#include "controls/ControlPanel.h"
#include "controls/ControlsPanelManager.h"
#include "controls/JoyPad.h"
#include "controls/Joystick.h"
#include "controls/LookControlsSwitcher.h"
#include "controls/TouchPad.h"
#include "controls/Wheel.h"
#include "frontend/MenuPanelManager.h"
#include "platform/input/ButtonHandler.h"
#include "platform/input/VirtualInput.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/PointerEvents.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Selectable.h"

#include <any>
#include <iterator>
#include <string>

namespace content {

namespace {

using sky::SceneObject;
using sky::Vector2;

// Holds a named virtual button down while a finger is on the image.
class HoldButton : public sky::Component, public sky::IPointerDownHandler, public sky::IPointerUpHandler {
public:
    explicit HoldButton(std::string name) : m_name(std::move(name)) {}
    void OnPointerDown(sky::PointerEventData&) override { sky::ButtonHandler::SetDownState(m_name); }
    void OnPointerUp(sky::PointerEventData&) override { sky::ButtonHandler::SetUpState(m_name); }
    // A panel can be hidden with the finger still down, and the release may then never arrive;
    // letting go here keeps the virtual button from staying pressed.
    void OnDisable() override { sky::ButtonHandler::SetUpState(m_name); }

private:
    std::string m_name;
};

// Sets the bike panel's pedal axis while held, back to 0 on release.
class PedalButton : public sky::Component, public sky::IPointerDownHandler, public sky::IPointerUpHandler {
public:
    // The value is the axis position while held: the two-wheelers pass 1 for gas and -1 for brake,
    // and both pedals write to the same manager.
    PedalButton(ControlButtonManager* pedals, float value) : m_pedals(pedals), m_value(value) {}
    void OnPointerDown(sky::PointerEventData&) override {
        // The manager is held through a reference that can come back empty, so it is checked at
        // each touch.
        if (auto* p = m_pedals.Get()) p->SetAxis(m_value);
    }
    void OnPointerUp(sky::PointerEventData&) override {
        if (auto* p = m_pedals.Get()) p->SetAxis(0.0f);
    }

private:
    sky::Ref<ControlButtonManager> m_pedals;
    float m_value;
};

// A rectangle anchored at a point of its parent (fractions), centred on `position` from there.
sky::RectTransform* Rect(const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 position,
                         Vector2 size, bool touchable) {
    auto* rt = sky::RectTransform::Create(name, parent);
    // With both anchors on one point the size is absolute: anchor {1, 0} and position {-150, 300}
    // put the centre 150 left of and 300 above the parent's bottom-right corner.
    rt->SetAnchors(anchor, anchor);
    rt->SetSizeDelta(size);
    rt->SetAnchoredPosition(position);
    // Every rectangle gets an image, including those that are mere slots; callers such as
    // ReloadIndicator and BindVehicleButtons fetch it later.
    rt->sceneObject()->AddComponent<sky::Image>()->raycastTarget = touchable;
    return rt;
}

SceneObject* Stretch(const std::string& name, SceneObject* parent, Vector2 pivot = {0.5f, 0.5f}) {
    auto* rt = sky::RectTransform::Create(name, parent);
    // Anchors on opposite corners with a zero size delta make the rectangle fill its parent at any
    // screen size. The pivot then decides where the origin for its children's local positions
    // lies.
    rt->SetAnchors({0, 0}, {1, 1});
    rt->SetPivot(pivot);
    rt->SetSizeDelta({0, 0});
    return rt->sceneObject();
}

SceneObject* Panel(const std::string& name, SceneObject* parent, bool active) {
    auto* panel = Stretch(name, parent);
    panel->SetActive(active);
    return panel;
}

// The name serves twice, as the object's name for later lookups and as the virtual button it
// presses, so renaming one changes the other.
SceneObject* Hold(const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 position,
                  float size = 150.0f) {
    auto* o = Rect(name, parent, anchor, position, {size, size}, true)->sceneObject();
    o->AddComponent<HoldButton>(name);
    return o;
}

// A stick inside a square touch area: base and thumb take no touches of their own.
Joystick* Stick(const std::string& name, SceneObject* parent, Vector2 anchor, Vector2 position,
                AxisOption axes, const std::string& horizontal, const std::string& vertical,
                bool staticPosition) {
    auto* area = Rect(name, parent, anchor, position, {420, 420}, true)->sceneObject();
    auto* stick = area->AddComponent<Joystick>();
    stick->Base = Rect("Base", area, {0.5f, 0.5f}, {0, 0}, {220, 220}, false)->sceneObject();
    stick->Thumb = Rect("Thumb", area, {0.5f, 0.5f}, {0, 0}, {90, 90}, false)->sceneObject();
    // The thumb's centre may move 100 from the middle, which keeps it inside the 420-wide touch
    // area, whose edge is 210 away.
    stick->MovementRange = 100;
    stick->StaticPosition = staticPosition;
    stick->axesToUse = axes;
    stick->horizontalAxisName = horizontal;
    stick->verticalAxisName = vertical;
    return stick;
}

Joystick* MoveStick(SceneObject* parent) {
    return Stick("MoveJoystick", parent, {0, 0}, {320, 320}, AxisOption::Both, "Horizontal", "Vertical",
                 false);
}

TouchPad* LookPad(SceneObject* parent) {
    auto* rt = sky::RectTransform::Create("RotatePad", parent);
    // Covers the right half of the parent at full height, leaving the left half to the movement
    // stick.
    rt->SetAnchors({0.5f, 0}, {1, 1});
    rt->SetSizeDelta({0, 0});
    rt->sceneObject()->AddComponent<sky::Image>();
    auto* pad = rt->sceneObject()->AddComponent<TouchPad>();
    pad->ControlType = ControlStyle::Look;
    pad->Sensitivity = 1.0f;
    pad->HorizontalAxisName = "Horizontal_R";
    pad->VerticalAxisName = "Vertical_R";
    return pad;
}

// The aim area beside the rotate pad; its floating stick lives in a frame whose origin is the screen's
// bottom-right corner, as the stick's base clamp expects. The stick starts switched off.
JoyPad* AimArea(SceneObject* parent) {
    // Base and thumb are placed in this frame, not in the touch area, but with the same anchor and
    // offset, so the stick starts out exactly over the area. Moving one means moving all three.
    auto* frame = Stretch("AimStickFrame", parent, {1, 0});
    auto* area = Rect("AimButton", parent, {1, 0}, {-560, 260}, {220, 220}, true)->sceneObject();
    auto* pad = area->AddComponent<JoyPad>();
    pad->Base = Rect("Base", frame, {1, 0}, {-560, 260}, {220, 220}, false)->sceneObject();
    pad->Thumb = Rect("Thumb", frame, {1, 0}, {-560, 260}, {90, 90}, false)->sceneObject();
    // The same axes as the rotate pad, so code that reads the look direction need not know which
    // of the two is in use.
    pad->HorizontalAxisName = "Horizontal_R";
    pad->VerticalAxisName = "Vertical_R";
    pad->PadControlStyle = ControlStyle::Look;
    pad->JoySensitivity = 0.05f;
    pad->JoySensitivityLimit = 0.2f;
    pad->SetEnabled(false);
    // The aim area also stands for the "Fire" button, the name the armed vehicles' own fire
    // buttons use.
    area->AddComponent<sky::ButtonHandler>("Fire");
    area->AddComponent<LookControlsSwitcher>();
    return pad;
}

// Panels the hero's set-up walks through carry these two, shown by the hero's kind.
void HeroSlots(SceneObject* panel) {
    Rect("Transformation", panel, {1, 1}, {-120, -120}, {150, 150}, true);
    // Starts hidden. ArmedPanel, TwoWheeler and BindVehicleButtons find it by this name, so
    // HeroSlots has to run before their lookups.
    Rect("GetOutButton", panel, {1, 1}, {-300, -120}, {150, 150}, true)->sceneObject()->SetActive(false);
}

template <class P> P* CharacterPanel(SceneObject* parent, const std::string& name, bool active, bool flying) {
    auto* o = Panel(name, parent, active);
    auto* panel = o->AddComponent<P>();
    panel->ControlsType = flying ? ControlsType::OnFly : ControlsType::OnFoot;
    panel->RotatePad = LookPad(o);
    panel->AimJoystick = AimArea(o);
    panel->MoveJoystick = MoveStick(o);
    const char* buttons[] = {"Jump",   "Sprint", "Crouch", "Walk",      "ShootRope", "Fly",
                             "Action", "Jab",    "Cross",  "SuperKick", "Reset"};
    // Two columns up the right edge, below the HUD's buttons and the hero's slots in the top-right corner.
    constexpr int perColumn = 6;
    // Fills the first column top down, then the second: Jump (0) lands at {-100, 600}, Fly (5) at
    // {-100, 150}, Action (6) at {-190, 600} and Reset (10) at {-190, 240}. A step of 90 with
    // buttons of 70 leaves gaps of 20.
    for (int i = 0; i < static_cast<int>(std::size(buttons)); ++i)
        Hold(buttons[i], o, {1, 0},
             {i < perColumn ? -100.0f : -190.0f, 600.0f - 90.0f * static_cast<float>(i % perColumn)}, 70.0f);
    return panel;
}

void Character(SceneObject* controls) {
    auto* o = Panel("Character", controls, true);
    auto* panel = o->AddComponent<SubPanelsController>();
    panel->ControlsType = ControlsType::Character;
    panel->ControlPanels = {
        CharacterPanel<SubCharacterPanel>(o, "OnFootControls", true, false)->sceneObject(),
        CharacterPanel<SubCharacterPanel>(o, "FlyControls", false, true)->sceneObject()};
    // A sibling of the foot and fly panels, not a child of either, so switching between those two
    // does not hide it by itself.
    auto* ground = Stretch("OnGroundControls", o);
    Rect("Transformation", ground, {1, 1}, {-120, -120}, {150, 150}, true);
    Rect("GetInButton", ground, {1, 1}, {-300, -120}, {150, 150}, true);
}

void Car(SceneObject* controls) {
    auto* o = Panel("Car", controls, false);
    o->AddComponent<CarControlPanel>()->ControlsType = ControlsType::Car;
    auto* wheelArea = Rect("Wheel", o, {0, 0}, {320, 320}, {420, 420}, true)->sceneObject();
    auto* wheel = wheelArea->AddComponent<Wheel>();
    wheel->WheelImage = Rect("WheelImage", wheelArea, {0.5f, 0.5f}, {0, 0}, {300, 300}, false)->sceneObject();
    // Stick takes both axis names, but this one is limited to the vertical axis; steering is left
    // to the wheel.
    Stick("Pedals", o, {1, 0}, {-320, 320}, AxisOption::OnlyVertical, "Horizontal", "Vertical", true);
    HeroSlots(o);
}

void TwoWheeler(SceneObject* controls, const std::string& name, ControlsType type) {
    auto* o = Panel(name, controls, false);
    auto* panel = o->AddComponent<BikeControlPanel>();
    panel->ControlsType = type;
    panel->GetInAnimationLength = 1.0f;
    // The touch areas are 420 wide and their centres 460 apart, so they do not overlap. Leaning
    // has an axis of its own because "Vertical" belongs to the pedals below.
    panel->Joysticks = {
        Stick("Steer", o, {0, 0}, {320, 320}, AxisOption::OnlyHorizontal, "Horizontal", "Vertical", true),
        Stick("Lean", o, {0, 0}, {780, 320}, AxisOption::OnlyVertical, "Horizontal", "Lean", true)};
    auto* pedals = o->AddComponent<ControlButtonManager>();
    pedals->AxisName = "Vertical";
    panel->ButtonManager = pedals;
    Rect("Gas", o, {1, 0}, {-150, 300}, {200, 200}, true)
        ->sceneObject()
        ->AddComponent<PedalButton>(pedals, 1.0f);
    Rect("Brake", o, {1, 0}, {-400, 200}, {200, 200}, true)
        ->sceneObject()
        ->AddComponent<PedalButton>(pedals, -1.0f);
    Hold("Jump", o, {1, 0}, {-150, 550});
    HeroSlots(o);
    panel->GetOutButton = o->FindChild("GetOutButton");
}

// The armed vehicles' panels share a fill image for the guns' reload.
sky::Image* ReloadIndicator(SceneObject* panel) {
    auto* image = Rect("ReloadIndicator", panel, {1, 0}, {-150, 520}, {180, 180}, false)
                      ->sceneObject()
                      ->GetComponent<sky::Image>();
    // A filled image can be drawn in part, which lets the panel show how far a reload has come. It
    // takes no touches.
    image->type = sky::Image::Type::Filled;
    return image;
}

template <class P> P* ArmedPanel(SceneObject* controls, const std::string& name, ControlsType type) {
    // Builds what tank, copter and mech have in common and leaves the panel hidden. The caller
    // adds movement and look controls to the returned panel.
    auto* o = Panel(name, controls, false);
    auto* panel = o->AddComponent<P>();
    panel->ControlsType = type;
    panel->ReloadIndicator = ReloadIndicator(o);
    Hold("Fire", o, {1, 0}, {-150, 300});
    HeroSlots(o);
    panel->GetOutButton = o->FindChild("GetOutButton");
    return panel;
}

template <class P> void LookAndMove(P* panel) {
    // Works for panel types that have these three fields. The tank does not use it, as it has no
    // aim area and keeps no pointers to its stick and pad.
    SceneObject* o = panel->sceneObject();
    panel->RotatePad = LookPad(o);
    panel->AimJoystick = AimArea(o);
    panel->MoveJoystick = MoveStick(o);
}

void Tank(SceneObject* controls) {
    auto* panel = ArmedPanel<TankControlPanel>(controls, "Tank", ControlsType::Tank);
    panel->GetInAnimationLength = 1.0f;
    MoveStick(panel->sceneObject());
    LookPad(panel->sceneObject());
}

void Copter(SceneObject* controls) {
    auto* panel = ArmedPanel<HelicopterControlPanel>(controls, "Copter", ControlsType::Copter);
    LookAndMove(panel);
    Hold("Fire2", panel->sceneObject(), {1, 0}, {-350, 300});
    // Climbing has its own axis name so that it does not mix with the movement stick, which
    // already drives "Vertical" on this panel.
    Stick("Climb", panel->sceneObject(), {0, 0}, {780, 320}, AxisOption::OnlyVertical, "Horizontal",
          "Vertical_Heli", true);
}

void Mech(SceneObject* controls) {
    auto* panel = ArmedPanel<MechControlPanel>(controls, "Mech", ControlsType::Mech);
    panel->GetInAnimationLength = 1.0f;
    LookAndMove(panel);
    Hold("Fire2", panel->sceneObject(), {1, 0}, {-350, 300});
    auto* left = Hold("TurnLeft", panel->sceneObject(), {0, 0}, {700, 150});
    auto* right = Hold("TurnRight", panel->sceneObject(), {0, 0}, {900, 150});
    // The turn buttons start hidden and are handed to the panel, which can then show them when
    // they are wanted.
    left->SetActive(false);
    right->SetActive(false);
    panel->RotateLeft = left;
    panel->RotateRight = right;
}

} // namespace

sky::SceneObject* BuildControls(sky::SceneObject* gameCanvas) {
    auto* controls = Stretch("Controls", gameCanvas);
    // Switched off during the build and on again at the end, so the managers become active with
    // the panels and FirstOpen already in place.
    controls->SetActive(false);
    auto* switcher = controls->AddComponent<MenuPanelManager>();
    Character(controls);
    Car(controls);
    TwoWheeler(controls, "Moto", ControlsType::Moto);
    TwoWheeler(controls, "Bike", ControlsType::Bike);
    Tank(controls);
    Copter(controls);
    Mech(controls);
    switcher->FirstOpen = controls->FindChild("Character");
    // Added after the panels, so the whole set is there by the time it arrives.
    controls->AddComponent<ControlsPanelManager>();
    controls->SetActive(true);
    return controls;
}

namespace {

// A slot's touchable button, filling the slot: the hero's set-up shows the slot by the hero's kind, the
// vehicle interactions show the button inside it.
sky::Button* SlotButton(SceneObject* slot, bool active) {
    // Slot and button are switched separately, and both have to be on for the button to show.
    SceneObject* o = Stretch("Button", slot);
    o->AddComponent<sky::Image>()->raycastTarget = true;
    o->SetActive(active);
    return o->AddComponent<sky::Button>();
}

} // namespace

// Call it once on a finished tree, since every call adds another button to each slot. A slot that
// is not found is skipped without notice.
void BindVehicleButtons(SceneObject* controls, PlayerInteractionsManager& interactions) {
    SceneObject* manager = interactions.sceneObject();
    if (SceneObject* slot = controls->FindPath("Character/OnGroundControls/GetInButton")) {
        // The slot's own image stops taking touches, so they go to the button inside it and do
        // nothing while that button is hidden.
        slot->GetComponent<sky::Image>()->raycastTarget = false;
        sky::Button* getIn = SlotButton(slot, false); // shown once a vehicle is offered
        getIn->onClick.Bind(manager, "GetIntoVehicle");
        interactions.GetInVehicleButton = getIn->sceneObject();
        interactions.m_EnterButtonIcon = getIn->sceneObject()->GetComponent<sky::Image>();
    }
    // The car panel's button is the one the interactions show 5 s after getting in; the other panels
    // show theirs after their own get-in animation.
    for (const char* panel : {"Car", "Moto", "Bike", "Tank", "Copter", "Mech"})
        if (SceneObject* slot = controls->FindPath(std::string(panel) + "/GetOutButton")) {
            slot->GetComponent<sky::Image>()->raycastTarget = false;
            const bool car = std::string(panel) == "Car";
            // Just the car's button starts hidden, because the interactions show it themselves;
            // the others start on and appear with their slot.
            sky::Button* getOut = SlotButton(slot, !car);
            // The fixed argument travels as a bool inside std::any, so the method bound by this
            // name has to accept that type.
            getOut->onClick.Bind(manager, "GetOutFromVehicle", std::any(false));
            if (!car) continue;
            // The default hero has no transformation, so his car panel's slot stays shown for him.
            slot->SetActive(true);
            interactions.GetOutVehicleButton = getOut->sceneObject();
        }
    interactions.GetInSprites = {"GetIn_Car",    "GetIn_Motorbike", "GetIn_Bicycle", "GetIn_Tank",
                                 "GetIn_Copter", "GetIn_Mech",      "GetIn_Boat"};
}

// Returns the on-foot copy of a button; the fly panel has buttons of the same names. A missing
// canvas, panel or button gives null, which the caller has to check.
SceneObject* ControlButton(SceneObject* gameCanvas, const char* name) {
    SceneObject* panel = gameCanvas ? gameCanvas->FindDeep("OnFootControls") : nullptr;
    return panel ? panel->FindChild(name) : nullptr;
}

} // namespace content
