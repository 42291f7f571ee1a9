/*
 * Wires two named handlers to whichever PlayerManager is found at the moment of the call, and does
 * nothing when there is none.
 */
#include "character/PlayerSwitchTest.h"

#include "character/PlayerManager.h"

void PlayerSwitchTest::Awake() {
    SetHandler("StartTest", [this] { StartTest(); });
    SetHandler("StopTest", [this] { StopTest(); });
}

void PlayerSwitchTest::StartTest() {
    if (PlayerManager* players = PlayerManager::Find()) players->SwitchPlayer(NewPlayerPref);
}

void PlayerSwitchTest::StopTest() {
    if (PlayerManager* players = PlayerManager::Find()) players->ResetPlayer();
}
