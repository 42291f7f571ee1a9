#pragma once
// For single-instance components that survive scene loads: a later copy removes its own object.

#include "platform/core/Component.h"

// Destroys the copy's object. Outside a frame the engine frees a destroyed object at once, which would
// pull it away under the creation hook still running, so there the removal waits for the next frame.
void DestroyDuplicateObject(sky::Component& copy);
