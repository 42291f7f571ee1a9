#include "quests/ReachPointTask.h"

#include "foundation/PoolManager.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "quests/GameEventManager.h"
#include "quests/Qwest.h"
#include "quests/QwestPoints.h"

void ReachPointTask::TaskStart() {
    BaseTask::TaskStart();
    GameEventManager& manager = GameEventManager::Instance();
    PoolManager& pool = PoolManager::Instance();
    QwestPoint* placed = pool.GetFromPool<QwestPoint>(manager.QwestPointPrefab);
    if (!placed) {
        sky::Log::Error("ReachPointTask: the template " + manager.QwestPointPrefab + " makes no QwestPoint");
        return;
    }
    // The tasks live as long as their manager; a point returned after it is gone touches nothing.
    pool.AddBeforeReturnEvent(placed,
                              PoolEventProcessor::PoolEvent(
                                  [this, owner = sky::Ref<GameEventManager>(&manager)](sky::SceneObject* o) {
                                      if (!owner) return;
                                      Target.Reset();
                                      auto* returned = o->GetComponent<QwestPoint>();
                                      if (returned && point.Get() == returned) {
                                          returned->Task = nullptr;
                                          point.Reset();
                                      }
                                  }));
    placed->transform().SetLocalScale(sky::Vector3(AdditionalPointRadius + 1.0f));
    placed->Task = this;
    placed->transform().SetParent(&manager.transform());
    placed->transform().SetPosition(PointPosition);
    point = placed;
    Target = placed->sceneObject();
}

void ReachPointTask::Finished() {
    if (QwestPoint* held = point.Get()) PoolManager::Instance().ReturnToPool(held);
    BaseTask::Finished();
}

void ReachPointTask::PointReachedEvent(const sky::Vector3&, BaseTask* task) {
    if (task != this) return;
    point.Reset();
    CurrentQwest->MoveToTask(NextTask);
}
