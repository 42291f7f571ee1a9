#pragma once
// Short scripted sequences played over the game: frames of steps that run together (fades, a held camera,
// the hero walking somewhere on his own). A frame ends when its steps have stopped or, when it says so, as
// soon as its main step ends; the sequence ends after the last frame, or is cut short by a frame's time
// limit or the hero's death. While it plays, the cutscene panel is the interface's open panel.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"

#include <functional>
#include <string>
#include <vector>

class MenuPanelManager;
class Player;

namespace Game::GlobalComponent {

class CutsceneManager;

// One step of a frame; the steps derive from it.
class Cutscene : public sky::Component {
public:
    std::string Name;
    // Ending this step may end its frame.
    bool IsMainAction = false;
    bool IsPlaying = false;
    sky::Ref<CutsceneManager> mainManager;

    virtual void Init(CutsceneManager* manager);
    virtual void StartScene();
    // With `isCheck` the manager checks whether the frame is over.
    virtual void EndScene(bool isCheck);

    // The player manager's hero, else the interactions manager's.
    static ::Player* CurrentHero();
};

class CutsceneManager : public sky::Component {
public:
    using Callback = std::function<void()>;

    struct Frame {
        std::string Name;
        std::vector<sky::Ref<Cutscene>> Scenes;
        float Time = 10.0f; // the frame's time limit, seconds
        // The frame ends as soon as a main step ends.
        bool EndMainAction = false;
    };

    std::vector<Frame> Scenes;
    Callback callback;  // the cutscene ended normally
    Callback fCallback; // it was cut short
    int sceneIndex = 0;
    bool init = false;
    sky::Ref<::Player> player;
    float timer = 0.0f;

    bool Inited() const { return init; }
    int CurrentIndex() const { return sceneIndex; }

    // Plays the cutscene from its first frame.
    void Init(Callback cb, Callback forcedCallback);
    void CheckFrame(Cutscene* scene);
    void StopFrame();
    void StopScene();
    // The time-out and the hero's death.
    void StopAllFrame();

    void Update() override;
    void OnDestroy() override;

private:
    void StartMove();
    void Unsubscribe();
    void OnHeroDied(float time);
    Frame* CurrentFrame();
    // The death this cutscene listens to while it plays: the death manager's, else the hero's own.
    sky::Ref<::Player> subscribed;
    bool subscribedToDeaths = false;
};

// The cutscene panel of the game interface and the panel to return to.
class CutscenePanel : public sky::Component {
public:
    sky::Ref<sky::SceneObject> CutsceneAnimator;
    sky::Ref<sky::SceneObject> mainAnimator;
    sky::Ref<::MenuPanelManager> MenuManager;

    static CutscenePanel* Instance() { return s_instance.Get(); }

    void Open();
    void Close();

    void Awake() override { s_instance.Register(this); }
    void OnDestroy() override { s_instance.Unregister(this); }

private:
    static inline SceneInstance<CutscenePanel> s_instance;
};

} // namespace Game::GlobalComponent
