/*
 * Init derives the batch size from the time and object count, FixedUpdate creates batches until
 * enough tries are made, and EndTesting passes on the score. Nothing is created before Init has
 * run.
 */
#include "foundation/InstantiateTest.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/Random.h"
#include "platform/core/Time.h"

#include <stdexcept>

void InstantiateTest::Init() {
    IsEnd = false;
    timer = DetectingTime / InstantiateObjectsCount;
    Counter = 1.0f;
    count = 0;
    const float step = sky::Time::fixedDeltaTime();
    // When one object's share of time is shorter than a physics step, several are due per step. A
    // time of 0.8 s for 100 objects is 0.008 s each; with a 0.02 s step that is 2.5, which the
    // cast in FixedUpdate cuts to 2.
    if (timer < step) Counter = step / timer;
    isInit = true;
}

void InstantiateTest::EndTesting() {
    CallEndTestingEvent(Result, this);
    sky::Log::Info(name() + " " + fmt::format("{}", Result));
}

void InstantiateTest::FixedUpdate() {
    // Idle until its group starts it.
    if (!isInit || IsEnd) return;
    if (timer <= 0.0f) {
        const int batch = static_cast<int>(Counter);
        for (int i = 0; i < batch; ++i)
            CreateObject();
    }
    timer -= sky::Time::fixedDeltaTime();
    // Checked after a whole batch, so the total can pass the target: 100 objects at 3 per step end
    // at 102.
    if (static_cast<float>(count) >= InstantiateObjectsCount) {
        // Cleared first, so later steps stay idle and the end is announced once per Init.
        isInit = false;
        EndTesting();
    }
}

void InstantiateTest::CreateObject() {
    try {
        if (InstantiatePoints.empty() || InstantiateObjects.empty())
            throw std::runtime_error("nothing to create or nowhere to put it");
        const Point& at =
            InstantiatePoints[sky::Random::Range(0, static_cast<int>(InstantiatePoints.size()))];
        const std::string& templateName =
            InstantiateObjects[sky::Random::Range(0, static_cast<int>(InstantiateObjects.size()))];
        sky::SceneObject* made = sky::Instantiate(templateName, at.position, at.rotation);
        if (!made) throw std::runtime_error("template " + templateName + " is not registered");
        made->SetName(std::to_string(count));
        ObjectsInScene.emplace_back(made);
        // With a limit of 50, the 51st copy pushes out the first. An entry whose object is already
        // gone is dropped without a destroy call.
        if (static_cast<float>(ObjectsInScene.size()) > MaxObjectOnScene) {
            if (sky::SceneObject* oldest = ObjectsInScene.front().Get()) sky::Destroy(oldest);
            ObjectsInScene.erase(ObjectsInScene.begin());
        }
    } catch (const std::exception&) {
        // The exception stops here, so the rest of the batch is still tried.
        Result -= 10.0f;
    }
    // A failed try counts too, so a broken template ends the test with its penalty instead of never.
    ++count;
}
