#include "content/character/DeathScreen.h"

#include "character/PlayerDieManager.h"
#include "city/GameEvent.h"
#include "content/city/CityBuilder.h"
#include "content/scenes/SceneKit.h"
#include "frontend/MenuPanelManager.h"
#include "platform/core/SceneObject.h"

#include <memory>
#include <string>

using sky::SceneObject;
using sky::Vector3;

namespace content {

namespace {

SceneObject* Point(const std::string& name, SceneObject* parent, const Vector3& at, float yaw) {
    SceneObject* o = SceneObject::Create(name, parent);
    o->transform().SetPosition(at);
    o->transform().SetRotation(sky::Quat::Euler(0, yaw, 0));
    return o;
}

} // namespace

void AddDeathScreen(SceneObject* root, MenuPanelManager* panels) {
    SceneObject* o = SceneObject::Create("PlayerDieManager", root);
    auto* deaths = o->AddComponent<PlayerDieManager>();
    deaths->BlackScreenLevel = 1.0f;
    deaths->DeadMessage = "WASTED";
    deaths->OnPlayerDieEvent = std::make_shared<GameEvent>();

    // A panel of the interface that a death opens over the HUD; its black screen starts see-through.
    SceneObject* panel = Panel("DeadPanel", panels->sceneObject(), false);
    auto* black = panel->GetComponent<sky::Image>();
    black->color = sky::Color(0, 0, 0, 0);
    deaths->Links.MenuManager = panels;
    deaths->Links.DeadPanel = panel;
    deaths->Links.BlackScreen = black;
    deaths->Links.DeadMessageText = Label("DeadMessage", panel, "");

    // Respawn points on the streets: the hospital at the centre crossing, the police a block east, and
    // the ports on the streets around the lake.
    SceneObject* points = SceneObject::Create("RespawnPoints", root);
    deaths->HospitalRessurectPoint = Point("Hospital", points, {0, 0, 0}, 0);
    deaths->PoliceRessurectPoint = Point("PoliceStation", points, {CityPlan::BlockPitch, 0, 0}, 270);
    const Vector3 lake = CityPlan::BlockCenter(CityPlan::LakeBlockX, CityPlan::LakeBlockZ);
    const float shore = CityPlan::BlockPitch / 2;
    deaths->Ports = {Point("Port_North", points, lake + Vector3(0, 0, shore), 0),
                     Point("Port_East", points, lake + Vector3(shore, 0, 0), 90),
                     Point("Port_South", points, lake + Vector3(0, 0, -shore), 180)};
}

} // namespace content
