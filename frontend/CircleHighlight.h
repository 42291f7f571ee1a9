#pragma once
// A pulsing ring under a highlighted map icon: drives the "_Progress" of its renderer's shader in real time
// and, when told to, takes the colour of the sprite it rings.

#include "platform/core/Component.h"
#include "platform/graphics/Material.h"
#include "platform/graphics/Renderer.h"

class CircleHighlight : public sky::Component {
public:
    sky::Ref<sky::Renderer> m_Renderer;
    sky::Ref<sky::SpriteRenderer> m_ControlSpriteRender;
    sky::MaterialOverrides m_PropertyBlock;
    float m_Speed = 1.0f;

    void Update() override;
};
