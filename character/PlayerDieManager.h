#pragma once
// The hero's death: the death screen (a black screen typing a message in real time), clearing the enemies
// around the body, choosing where and at what price the hero comes back, and reporting the death.

#include "character/Defence.h"
#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Event.h"
#include "platform/core/Object.h"
#include "platform/core/Routine.h"

#include <memory>
#include <string>
#include <vector>

class GameEvent;
class HitEntity;
class MenuPanelManager;
enum class DethType : int;
namespace sky {
class Image;
class Text;
} // namespace sky

class PlayerDieManager : public sky::Component {
public:
    static constexpr float DeadEventDelay = 2.0f;
    static constexpr float ClearAroundRadius = 160.0f;

    struct UILinks {
        sky::Ref<MenuPanelManager> MenuManager;
        sky::Ref<sky::SceneObject> DeadPanel;
        sky::Ref<sky::Image> BlackScreen;
        sky::Ref<sky::Text> DeadMessageText;
    };
    struct RessurectInfo {
        sky::Ref<sky::SceneObject> RessurectTransform;
        int RessurectCost = 0;
        bool WeaponLost = false;
    };
    struct RagdolChanger {
        DamageType LastHitDamageType = DamageType::Instant;
        std::string ChangedRagdoll; // template
    };

    UILinks Links;
    float BlackScreenLevel = 1.0f;
    float FadeSpeed = 0.1f;
    std::string DeadMessage;
    float TextTypingDelay = 0.2f;
    float WaitingTime = 1.0f;
    bool LostWeaponAfterDead = true;
    int HospitalRessurectCost = 500;
    sky::Ref<sky::SceneObject> HospitalRessurectPoint;
    int PoliceRessurectCost = 1000;
    sky::Ref<sky::SceneObject> PoliceRessurectPoint;
    std::vector<sky::Ref<sky::SceneObject>> Ports;
    bool dieInCar = false;
    std::vector<sky::Ref<sky::SceneObject>> buttons;
    std::vector<RagdolChanger> RagdolChangers;
    sky::Event<float> PlayerDiedEvent;      // time of death
    sky::Event<float> PlayerResurrectEvent; // time of resurrection
    std::shared_ptr<GameEvent> OnPlayerDieEvent;

    // The registered manager, else the first one in the scene; none when there is none.
    static PlayerDieManager* Instance();

    // The hero died. A death that comes while the death routine still runs is handled when it ends.
    void OnPlayerDie();
    void ActivButton(bool activ);
    void ResetPanel();
    // The ragdoll template for a death by this damage; empty for the body's normal one.
    std::string GetSpecificRagdoll(DamageType lastDamageType) const;
    void ChangeRessurectInfo();
    void RessurectPlayer();
    void PayRessurectCost(bool answer);
    HitEntity* player() const;

    bool DeadEventTriggered() const { return deadEventTriggered; }
    bool Running() const { return routineRunning; }
    const RessurectInfo& CurrentRessurectInfo() const { return currentRessurectInfo; }
    // The kind of death reported for the hero's last damage (and the seated mark).
    DethType DeathKind();

    void Awake() override { instance.Register(this); }
    void OnDestroy() override { instance.Unregister(this); }

private:
    sky::Routine DeathRoutine();
    void SetBlack(float alpha);
    float Black() const;

    static inline SceneInstance<PlayerDieManager> instance;
    bool deadEventTriggered = false;
    bool routineRunning = false;
    bool deathPending = false;
    RessurectInfo currentRessurectInfo;
};
