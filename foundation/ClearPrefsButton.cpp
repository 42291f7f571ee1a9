/*
 * A click deletes the entire preferences store, without asking for confirmation.
 */
#include "foundation/ClearPrefsButton.h"

#include "foundation/BaseProfile.h"

void ClearPrefsButton::Click() {
    BaseProfile::ClearProfile();
}
