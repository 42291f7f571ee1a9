/*
 * Declares one set of events twice with matching signatures: as a pure interface for code that
 * raises them, and as a base with empty bodies for code that receives them. The bus implements the
 * first and passes its arguments on to the second. The two classes share no base, so the compiler
 * does not keep them in step: a new or changed event must be edited in both and in the bus.
 */
#pragma once
// The twelve game events every subsystem raises through GameEventManager::Instance().Event.

#include "platform/core/Math.h"

#include <string>

class HitEntity;
class BaseTask;
class DrivableVehicle;
class GameItem;
// The underlying type lets signatures here take it by value without its enumerators; the full
// definition must also use int.
enum class Faction : int;

enum class DethType : int {
    None = 0,
    Drowing = 1,
    Falling = 2,
    Explosion = 3,
    CarAccident = 4,
    Shooting = 5
};

enum class QwestPickupType : int {
    Phone = 0,
    Drug = 1,
    Alcohol = 2,
    Ball = 3,
    Book = 4,
    CameraItem = 5,
    Case = 6,
    Cigars = 7,
    CrossItem = 8,
    DocumentsFolder = 9,
    Dynamics = 10,
    FlashCard = 11,
    Hamster = 12,
    KeyCard = 13,
    Nipple = 14,
    Note_book = 15,
    Paper = 16,
};

class IEvent {
public:
    virtual ~IEvent() = default;
    virtual void PlayerDeadEvent(DethType type) = 0;
    virtual void NpcKilledEvent(const sky::Vector3& position, Faction npcFaction, HitEntity* victim,
                                HitEntity* killer) = 0;
    virtual void PickedQwestItemEvent(const sky::Vector3& position, QwestPickupType pickupType,
                                      BaseTask* relatedTask) = 0;
    // The bus can offer this to the current tasks of several quests, so a task may see a point
    // raised for another one; `task` tells them apart.
    virtual void PointReachedEvent(const sky::Vector3& position, BaseTask* task) = 0;
    virtual void PointReachedByVehicleEvent(const sky::Vector3& position, BaseTask* task,
                                            DrivableVehicle* vehicle) = 0;
    virtual void GetIntoVehicleEvent(DrivableVehicle* vehicle) = 0;
    virtual void GetOutVehicleEvent(DrivableVehicle* vehicle) = 0;
    virtual void PickUpCollectionEvent(const std::string& collectionName) = 0;
    virtual void GetLevelEvent(int level) = 0;
    virtual void GetShopEvent() = 0;
    virtual void VehicleDrawingEvent(DrivableVehicle* vehicle) = 0;
    virtual void BuyItemEvent(GameItem* item) = 0;
};

// Handlers shared by quest tasks and achievements, in the order of IEvent; each does nothing by default.
class GameEventHandlers {
public:
    virtual ~GameEventHandlers() = default;
    // An override must match these parameters exactly. A mismatch not marked `override` only hides
    // the empty body, and the event is lost silently.
    virtual void PlayerDeadEvent(DethType) {}
    virtual void NpcKilledEvent(const sky::Vector3&, Faction, HitEntity*, HitEntity*) {}
    virtual void PickedQwestItemEvent(const sky::Vector3&, QwestPickupType, BaseTask*) {}
    virtual void PointReachedEvent(const sky::Vector3&, BaseTask*) {}
    virtual void PointReachedByVehicleEvent(const sky::Vector3&, BaseTask*, DrivableVehicle*) {}
    virtual void GetIntoVehicleEvent(DrivableVehicle*) {}
    virtual void GetOutVehicleEvent(DrivableVehicle*) {}
    virtual void PickUpCollectionEvent(const std::string&) {}
    virtual void GetLevelEvent(int) {}
    virtual void GetShopEvent() {}
    virtual void VehicleDrawingEvent(DrivableVehicle*) {}
    virtual void BuyItemEvent(GameItem*) {}
};
