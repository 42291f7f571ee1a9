/*
 * Picks one of two authored sprite names by orientation and puts it on this object's image, if
 * present.
 */
#include "frontend/OfflineAdsBanner.h"

#include "platform/ui/Graphic.h"

void OfflineAdsBanner::SetOrientation(ScreenOrientation orientation) {
    auto* image = GetComponent<sky::Image>();
    if (!image) return;
    if (orientation == ScreenOrientation::Landscape)
        image->sprite = Land;
    else if (orientation == ScreenOrientation::Portrait)
        image->sprite = Port;
}
