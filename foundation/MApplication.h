#pragma once
// Application state that lives for the whole process and survives every scene load. Its first use keeps
// the screen awake.

#include "foundation/Constants.h"

class MApplication {
public:
    static int CurrentLevel();
    static void SetCurrentLevel(int level);
    static Constants::MenuState MenuState();
    static void SetMenuState(Constants::MenuState state);
};
