#pragma once
// A quest manager over a small asset, with what its quests reach: the pool, the counters and levels, the
// message log, the countdown and the dialog-less interface; and a stand-in for the hero's trigger.

#include "character/CharacterSensor.h"
#include "character/LevelManager.h"
#include "character/PlayerInfoManager.h"
#include "content/Content.h"
#include "content/quests/CityQuests.h"
#include "content/ui/GameInterface.h"
#include "foundation/BaseProfile.h"
#include "foundation/PoolManager.h"
#include "frontend/InGameLogManager.h"
#include "platform/core/Assets.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"
#include "platform/physics/Collider.h"
#include "platform/prefs/Prefs.h"
#include "quests/BaseTask.h"
#include "quests/GameEventManager.h"
#include "quests/Qwest.h"
#include "quests/QwestPoints.h"
#include "quests/QwestProfile.h"
#include "quests/QwestTimerManager.h"
#include "quests/ReachPointTask.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace queststest {

// Four quests: "Walk" (two points, the second task written inside the first's NextTask) with its
// follow-up "WalkMore"; "Rush", timed, whose second point adds 20 s; "Laps", repeatable, whose counter
// sends it back to its point once.
inline const char* kSampleAsset = R"([
{"$id":"1","Name":"Walk","QwestTitle":"Walk","Rewards":{"ExperienceReward":0,"MoneyReward":100,
 "RewardInGems":false,"ItemRewardID":0,"RelationRewards":null},"MMMarkId":0,"MarkForMiniMap":null,
 "TasksList":[{"$id":"2","$type":"Game.GlobalComponent.Qwest.ReachPointTask","TaskText":"Go east",
   "NextTask":{"$id":"3","$type":"Game.GlobalComponent.Qwest.ReachPointTask","TaskText":"Go north",
     "NextTask":null,"PrevTask":{"$ref":"2"},"PointPosition":{"x":10.0,"y":0.0,"z":10.0},
     "AdditionalPointRadius":0.0},
   "PrevTask":null,"PointPosition":{"x":10.0,"y":0.0,"z":0.0},"AdditionalPointRadius":1.0},{"$ref":"3"}],
 "ParentQwest":null,
 "QwestTree":[{"$id":"4","Name":"WalkMore","QwestTitle":"Walk more","MMMarkId":-1,
   "TasksList":[{"$id":"5","$type":"Game.GlobalComponent.Qwest.ReachPointTask","TaskText":"Go far",
     "PointPosition":{"x":50.0,"y":0.0,"z":50.0}}],
   "ParentQwest":{"$ref":"1"},"QwestTree":[],"StartPosition":{"x":10.0,"y":0.0,"z":12.0}}],
 "StartPosition":{"x":0.0,"y":0.0,"z":5.0},"AdditionalStartPointRadius":1.0,"StartDialog":"",
 "EndDialog":""},
{"$ref":"4"},
{"$id":"6","Name":"Rush","QwestTitle":"Rush","TimerValue":60.0,"MMMarkId":-1,
 "TasksList":[{"$id":"7","$type":"Game.GlobalComponent.Qwest.ReachPointTask","TaskText":"Run",
   "NextTask":{"$id":"8","$type":"Game.GlobalComponent.Qwest.ReachPointTask","TaskText":"Run on",
     "AdditionalTimer":20.5,"PointPosition":{"x":-40.0,"y":0.0,"z":0.0}},
   "PointPosition":{"x":-20.0,"y":0.0,"z":0.0}},{"$ref":"8"}],
 "StartPosition":{"x":-5.0,"y":0.0,"z":0.0}},
{"$id":"9","Name":"Laps","QwestTitle":"Laps","RepeatableQuest":true,"MMMarkId":-1,
 "Rewards":{"MoneyReward":10},
 "TasksList":[{"$id":"10","$type":"Game.GlobalComponent.Qwest.ReachPointTask","TaskText":"Lap",
   "NextTask":{"$id":"11","$type":"Game.GlobalComponent.Qwest.CounterTask","TaskText":"Again",
     "TaskChecksCount":2,"ReturnTask":{"$ref":"10"},"PrevTask":{"$ref":"10"}},
   "PointPosition":{"x":0.0,"y":0.0,"z":-30.0}},{"$ref":"11"}],
 "StartPosition":{"x":0.0,"y":0.0,"z":-5.0}}
])";

inline const char* kAssetName = "Test/Quests";

class QuestTest : public ::testing::Test {
protected:
    void SetUp() override {
        sky::Prefs::Use(std::make_unique<sky::MemoryPrefsStore>());
        content::RegisterAll();
        log = std::make_unique<sky::LogCapture>();
        engine = std::make_unique<sky::Engine>();
        MakeServices();
    }
    void MakeServices() {
        auto* services = sky::SceneObject::Create("Services");
        services->AddComponent<PoolManager>();
        services->AddComponent<PlayerInfoManager>();
        services->AddComponent<LevelManager>();
        messages = content::BuildMessageLog(services);
        timer = services->AddComponent<QwestTimerManager>();
        // The hero's trigger, as the start points and quest points see it.
        auto* heroObject = sky::SceneObject::Create("HeroSensor");
        hero = heroObject->AddComponent<sky::SphereCollider>();
        hero->SetTrigger(true);
        heroObject->AddComponent<CharacterSensor>();
    }
    void TearDown() override {
        engine.reset();
        log.reset();
        sky::Assets::ClearTexts();
        sky::Device::Reset();
        sky::Prefs::Use(nullptr);
    }

    // The scene's quest manager over `asset`; it reads the asset as it wakes, after `author` has set it up.
    GameEventManager* StartManager(const std::string& asset = kSampleAsset,
                                   const std::function<void(GameEventManager&)>& author = {}) {
        sky::Assets::SetText(kAssetName, asset);
        auto* parent = sky::SceneObject::Create("Scene");
        parent->SetActive(false);
        manager = content::AddQuests(parent);
        manager->SerializedQwests = kAssetName;
        if (author) author(*manager);
        parent->SetActive(true);
        return manager;
    }
    // A new scene over the same profile, as after a restart.
    void Restart() {
        engine.reset();
        log->Clear();
        engine = std::make_unique<sky::Engine>();
        MakeServices();
        StartManager();
    }

    Qwest* Find(const std::string& name) const {
        for (Qwest* q : manager->AllQwests())
            if (q->Name == name) return q;
        return nullptr;
    }
    // The start points in the world, by the quest each starts.
    std::vector<QwestStart*> Starts() const {
        std::vector<QwestStart*> out;
        for (QwestStart* s : manager->sceneObject()->GetComponentsInChildren<QwestStart>())
            if (s->Qwest) out.push_back(s);
        return out;
    }
    QwestStart* StartOf(const Qwest* q) const {
        for (QwestStart* s : Starts())
            if (s->Qwest == q) return s;
        return nullptr;
    }
    // The hero walks into the start point of the quest; false when it has none.
    bool Enter(const Qwest* q) {
        QwestStart* start = StartOf(q);
        if (!start) return false;
        start->OnTriggerEnter(hero);
        return true;
    }
    // The hero walks into the on-foot point of the quest's current task.
    void ReachCurrent(const Qwest* q) {
        auto* task = dynamic_cast<ReachPointTask*>(q->GetCurrentTask());
        ASSERT_NE(task, nullptr);
        ASSERT_NE(task->Point(), nullptr);
        task->Point()->OnTriggerEnter(hero);
    }
    bool Completed(const std::string& name) const {
        const QwestProfile::StatusTable status = QwestProfile::QwestStatus();
        const bool* done = status.Find(name);
        return done && *done;
    }
    bool Active(const Qwest* q) const {
        return std::find(manager->ActiveQwests.begin(), manager->ActiveQwests.end(), q) !=
               manager->ActiveQwests.end();
    }
    bool Available(const Qwest* q) const {
        const auto& list = manager->AvailableQwests();
        return std::find(list.begin(), list.end(), q) != list.end();
    }
    std::vector<std::string> LogLines() const {
        std::vector<std::string> out;
        for (const auto* lines : {&messages->showedMessage(), &messages->messageStack()})
            for (const auto& line : *lines)
                if (line) out.push_back(line->text);
        return out;
    }
    int Errors() const { return log->Count(sky::LogLevel::Error) + log->Count(sky::LogLevel::Exception); }
    void Steps(int n) {
        for (int i = 0; i < n; ++i)
            engine->Frame(0.02f);
    }

    std::unique_ptr<sky::LogCapture> log;
    std::unique_ptr<sky::Engine> engine;
    InGameLogManager* messages = nullptr;
    QwestTimerManager* timer = nullptr;
    sky::SphereCollider* hero = nullptr;
    GameEventManager* manager = nullptr;
};

} // namespace queststest
