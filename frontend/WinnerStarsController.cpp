/*
 * Hides the win panel's stars on waking, then shows a leading run clipped to the list size.
 */
#include "frontend/WinnerStarsController.h"

void WinnerStarsController::Awake() {
    for (auto& star : Stars)
        if (star) star->SetActive(false);
}

void WinnerStarsController::SetStarts(int starsCount) {
    for (int i = 0; i < starsCount && i < static_cast<int>(Stars.size()); ++i)
        if (auto* star = Stars[i].Get()) star->SetActive(true);
}
