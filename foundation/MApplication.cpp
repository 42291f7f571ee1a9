/*
 * All accessors go through one state object, built on the first call to any of them and kept until
 * the process ends.
 */
#include "foundation/MApplication.h"

#include "platform/graphics/Screen.h"

namespace {

struct State {
    int currentLevel = 1;
    Constants::MenuState menuState = Constants::MenuState::None;
    // Sits in the constructor so that it runs once, with that first call.
    State() { sky::Screen::SetSleepTimeout(sky::SleepTimeout::NeverSleep); }
};

State& Get() {
    static State state;
    return state;
}

} // namespace

int MApplication::CurrentLevel() {
    return Get().currentLevel;
}

void MApplication::SetCurrentLevel(int level) {
    Get().currentLevel = level;
}

Constants::MenuState MApplication::MenuState() {
    return Get().menuState;
}

void MApplication::SetMenuState(Constants::MenuState state) {
    Get().menuState = state;
}
