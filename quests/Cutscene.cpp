/*
 * Plays a list of frames one after another, each a group of steps that start together. Init opens
 * the panel and starts the first frame; a step that ends with isCheck reports to CheckFrame, which
 * decides whether StopFrame moves on to the next frame or, after the last, to StopScene. Update
 * counts down the frame's time, and when it runs out, or the hero dies, StopAllFrame ends
 * everything instead. The init flag says whether a sequence is running, and CheckFrame and Update
 * do nothing without it.
 */
#include "quests/Cutscene.h"

#include "character/Player.h"
#include "character/PlayerDieManager.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerManager.h"
#include "frontend/MenuPanelManager.h"
#include "platform/core/Time.h"

namespace Game::GlobalComponent {

// ---------------------------------------------------------------- a step

::Player* Cutscene::CurrentHero() {
    if (PlayerManager* players = PlayerManager::Find())
        if (::Player* hero = players->Hero()) return hero;
    PlayerInteractionsManager* interactions = PlayerInteractionsManager::Find();
    return interactions ? interactions->Hero() : nullptr;
}

void Cutscene::Init(CutsceneManager* manager) {
    mainManager = manager;
}

void Cutscene::StartScene() {
    IsPlaying = true;
}

// The manager passes false when it stops steps itself, so ending them does not call back into
// CheckFrame in the middle of a frame change.
void Cutscene::EndScene(bool isCheck) {
    IsPlaying = false;
    if (isCheck)
        if (CutsceneManager* manager = mainManager.Get()) manager->CheckFrame(this);
}

// ---------------------------------------------------------------- the manager

void CutsceneManager::Init(Callback cb, Callback forcedCallback) {
    player = Cutscene::CurrentHero();
    if (CutscenePanel* panel = CutscenePanel::Instance()) panel->Open();
    sceneIndex = 0;
    callback = std::move(cb);
    fCallback = std::move(forcedCallback);
    init = true;
    StartMove();
    // The hero's death is reported by the death manager; his own death listeners never hear it.
    Unsubscribe();
    if (PlayerDieManager* deaths = PlayerDieManager::Instance())
        deaths->PlayerDiedEvent.Add(this, &CutsceneManager::OnHeroDied);
    else if (::Player* hero = player.Get())
        hero->DiedEvent.Add(this, &CutsceneManager::StopAllFrame);
    subscribed = player;
    subscribedToDeaths = PlayerDieManager::Instance() != nullptr;
}

CutsceneManager::Frame* CutsceneManager::CurrentFrame() {
    if (sceneIndex < 0 || sceneIndex >= static_cast<int>(Scenes.size())) return nullptr;
    return &Scenes[static_cast<size_t>(sceneIndex)];
}

void CutsceneManager::StartMove() {
    Frame* frame = CurrentFrame();
    if (!frame) {
        // With no frame to play, as with an empty list, the next Update finds the timer spent and
        // ends through StopAllFrame and fCallback.
        timer = 0.0f;
        return;
    }
    // A step may end (and so move the cutscene on) while it starts: walk a copy of this frame's steps.
    const std::vector<sky::Ref<Cutscene>> steps = frame->Scenes;
    timer = frame->Time;
    // Every step gets its manager before the first one starts, so a step that ends during
    // StartScene can already report to it.
    for (const auto& ref : steps)
        if (Cutscene* step = ref.Get()) step->Init(this);
    for (const auto& ref : steps)
        if (Cutscene* step = ref.Get()) step->StartScene();
}

void CutsceneManager::Update() {
    if (!init) return;
    timer -= sky::Time::deltaTime();
    if (timer <= 0.0f) StopAllFrame();
}

void CutsceneManager::CheckFrame(Cutscene* scene) {
    if (!init) return;
    Frame* frame = CurrentFrame();
    if (!frame) return;
    if (scene && scene->IsMainAction && frame->EndMainAction) StopFrame();
    // StopFrame may have finished the sequence or moved on to another frame, so the state is read
    // again before the steps are checked.
    if (!init) return;
    frame = CurrentFrame();
    if (!frame) return;
    for (const auto& ref : frame->Scenes)
        if (const Cutscene* step = ref.Get(); step && step->IsPlaying) return;
    StopFrame();
}

void CutsceneManager::StopFrame() {
    if (Frame* frame = CurrentFrame()) {
        const std::vector<sky::Ref<Cutscene>> steps = frame->Scenes;
        for (const auto& ref : steps)
            if (Cutscene* step = ref.Get(); step && step->IsPlaying) step->EndScene(false);
    }
    // With three frames, index 1 goes on to 2, and from 2 the sequence ends normally.
    if (sceneIndex + 1 < static_cast<int>(Scenes.size())) {
        ++sceneIndex;
        StartMove();
    } else {
        StopScene();
    }
}

void CutsceneManager::StopScene() {
    Unsubscribe();
    if (init) {
        if (CutscenePanel* panel = CutscenePanel::Instance()) panel->Close();
        // A copy: the callback may start this cutscene again, which replaces it.
        if (Callback done = callback) done();
    }
    init = false;
}

void CutsceneManager::StopAllFrame() {
    Unsubscribe();
    if (init)
        if (CutscenePanel* panel = CutscenePanel::Instance()) panel->Close();
    // Cleared before the steps end: a step can then see through Inited that the sequence was cut,
    // as the held camera does to reset its mode.
    init = false;
    if (Callback cut = fCallback) cut();
    for (Frame& frame : Scenes) {
        const std::vector<sky::Ref<Cutscene>> steps = frame.Scenes;
        for (const auto& ref : steps)
            if (Cutscene* step = ref.Get(); step && step->IsPlaying) step->EndScene(false);
    }
}

void CutsceneManager::OnHeroDied(float) {
    StopAllFrame();
}

// Goes by what was recorded when subscribing. Both fields are cleared at the end, so a second call
// finds nothing to remove.
void CutsceneManager::Unsubscribe() {
    if (subscribedToDeaths)
        if (PlayerDieManager* deaths = PlayerDieManager::Instance())
            deaths->PlayerDiedEvent.Remove(this, &CutsceneManager::OnHeroDied);
    if (::Player* hero = subscribed.Get()) hero->DiedEvent.Remove(this, &CutsceneManager::StopAllFrame);
    subscribed = nullptr;
    subscribedToDeaths = false;
}

void CutsceneManager::OnDestroy() {
    Unsubscribe();
}

// ---------------------------------------------------------------- the panel

void CutscenePanel::Open() {
    if (MenuPanelManager* menu = MenuManager.Get()) menu->OpenPanel(CutsceneAnimator.Get());
}

void CutscenePanel::Close() {
    // There is no separate closing: the main panel is opened in place of the cutscene's.
    if (MenuPanelManager* menu = MenuManager.Get()) menu->OpenPanel(mainAnimator.Get());
}

} // namespace Game::GlobalComponent
