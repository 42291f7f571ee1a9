// The first scene: the privacy consent.

#include "content/Content.h"
#include "content/scenes/SceneKit.h"
#include "content/scenes/SceneNames.h"
#include "foundation/PrivacyPolicyManager.h"
#include "platform/core/Engine.h"

CONTENT_REGISTER {
    sky::Engine::RegisterScene(content::FirstSceneName, [] {
        auto* root = content::InactiveRoot("Consent");
        // The manager has an object of its own because the three buttons below find their handlers
        // on it by name. Renaming a handler means changing its string here too, as the compiler
        // does not check it.
        auto* manager = sky::SceneObject::Create("PrivacyPolicyManager", root);
        manager->AddComponent<PrivacyPolicyManager>();

        auto* canvas = content::Canvas(root);
        auto* screen = content::Panel("ConsentScreen", canvas);
        content::Label("Message", screen,
                       "Please read and accept the privacy policy to play. It tells what the game stores.");
        content::BoundButton("AcceptButton", screen, "ACCEPT", manager, "AcceptButtonClicked");
        content::BoundButton("PolicyButton", screen, "PRIVACY POLICY", manager, "ShowPrivatePolicyClicked");
        content::BoundButton("CloseButton", screen, "CLOSE", manager, "CloseButtonClicked");
        // Comes last, so the manager wakes with the whole screen and its buttons in place.
        root->SetActive(true);
    });
}
