/*
 * Reads the named axes and buttons through Controls and stores them in the slots on each update.
 * Look and buttons are stored as read, while movement goes through padFilter first.
 */
#include "controls/ThirdPersonInput.h"

#include "controls/Controls.h"

#include "platform/core/Math.h"

void ThirdPersonInput::UpdateInput(InputArray& inputs) {
    auto button = [&](InputType type, const char* name) {
        SetInput(inputs, type, Controls::GetButton(name));
    };

    sky::Vector2 look(Controls::GetAxis(HorizontalRName), Controls::GetAxis(VerticalRName));
    SetInput(inputs, InputType::Rotate, look);
    // The squared length is compared, which needs no root. A look this close to zero is
    // overwritten by the mouse axes, but only while the cursor is locked.
    if (look.x * look.x + look.y * look.y < sky::Mathf::Epsilon && CursorLocking::IsLocked)
        SetInput(inputs, InputType::Rotate,
                 sky::Vector2(Controls::GetAxis(MouseXName), Controls::GetAxis(MouseYName)));

    button(InputType::Reset, ResetName);
    // Zeros are sampled too, so movement fades out after release. With 10 samples and a
    // coefficient of 0.6, a jump from 0 to 1 reads about 0.40 on the first update and 0.65 on the
    // second.
    padFilter.AddSample(sky::Vector2(Controls::GetAxis(HorizontalName), Controls::GetAxis(VerticalName)));
    SetInput(inputs, InputType::Move, padFilter.GetValue());
    button(InputType::Aim, AimName);
    button(InputType::Fire, FireName);
    button(InputType::Crouch, CrouchName);
    button(InputType::Walk, WalkName);
    button(InputType::Jump, JumpName);
    button(InputType::Sprint, SprintName);
    button(InputType::MeleeArm, JabName);
    button(InputType::MeleeFoot, CrossName);
    button(InputType::ShootRope, ShootRopeName);
    button(InputType::Fly, FlyName);
    button(InputType::Action, ActionName);
}
