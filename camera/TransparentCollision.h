#pragma once
// Marks an object as see-through for the camera: it is faded instead of pulling the camera in.

#include "platform/core/Component.h"

class TransparentCollision : public sky::Component {};
