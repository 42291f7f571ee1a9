/*
 * Builds the advertising objects of a scene in code: the ads controller with its main-thread
 * queue, the banner strip, the rewarded offers and the free-money button. The functions share no
 * state here; three of them attach to objects the caller has already made. Objects built inactive
 * get their components and fields first and SetActive(true) last, so nothing starts half
 * configured. The offers are instead gathered under one object, which gets its manager component
 * at the end.
 */
#include "content/ads/AdsContent.h"

#include "content/scenes/SceneKit.h"
#include "foundation/MainThreadExecuter.h"
#include "frontend/AdsController.h"
#include "frontend/AdsManager.h"
#include "frontend/AdsPrefabController.h"
#include "frontend/FreeMoneyManager.h"
#include "frontend/HelpfulAds.h"
#include "frontend/HelpfullAdsManager.h"

namespace content {

using namespace Game::GlobalComponent::HelpfulAds;

namespace {

// Gives the offer a child object of its own and returns it by its concrete type, so the caller can
// set more than the message, as the money offers do.
template <class T> T* Offer(sky::SceneObject* manager, const char* name, const char* message) {
    auto* help = sky::SceneObject::Create(name, manager)->AddComponent<T>();
    help->Message = message;
    return help;
}

} // namespace

void AddAdsPrefab() {
    auto* prefab = InactiveRoot("AdsPrefab");
    prefab->AddComponent<AdsPrefabController>();
    auto* ads = prefab->AddComponent<UITemplate::AdsController>();
    // Both id lists keep the same order: banner, interstitial, rewarded.
    ads->AndroidIds = {"skyline-android-banner", "skyline-android-interstitial", "skyline-android-rewarded"};
    ads->IosIds = {"skyline-ios-banner", "skyline-ios-interstitial", "skyline-ios-rewarded"};
    prefab->SetActive(true);

    auto* executer = InactiveRoot("MainThreadExecuter");
    executer->AddComponent<MainThreadExecuter>();
    executer->SetActive(true);
}

void AddBannerStrip(sky::SceneObject* canvas, sky::SceneObject* mainPanel) {
    auto* stripObject = sky::RectTransform::Create("AdsManager", canvas)->sceneObject();
    stripObject->SetActive(false);
    auto* strip = stripObject->AddComponent<AdsManager>();
    auto* banner = sky::RectTransform::Create("BannerPanel", stripObject);
    // Anchors and pivot lie on the bottom edge, so the strip spans the full width and any height
    // it gets grows upwards.
    banner->SetAnchors({0.0f, 0.0f}, {1.0f, 0.0f});
    banner->SetPivot({0.5f, 0.0f});
    strip->BannerPanel = banner;
    // Stretched over the canvas and hung from the top, so a smaller height frees the bottom.
    auto* main = mainPanel->GetComponent<sky::RectTransform>();
    main->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    // On a canvas 1000 units high, a panel height of 900 keeps the top in place and clears the
    // lowest 100.
    main->SetPivot({0.5f, 1.0f});
    main->SetAnchoredPosition({0.0f, 0.0f});
    strip->MainPanel = main;
    stripObject->SetActive(true);
}

void AddRewardedHelp(sky::SceneObject* root) {
    auto* manager = sky::SceneObject::Create("HelpfullAdsManager", root);
    Offer<SecondBreathAds>(manager, "SecondBreathAds",
                           "Out of breath? Watch a short video to get half of it back.");
    Offer<AmmoAds>(manager, "AmmoAds", "Out of ammo? Watch a short video for a fresh clip.");
    Offer<TimeAds>(manager, "TimeAds", "Running out of time? Watch a short video for a quarter more.");
    Offer<HealingAds>(manager, "HealingAds", "Badly hurt? Watch a short video to heal a quarter.");
    Offer<RepairAds>(manager, "RepairAds", "Wrecked ride? Watch a short video to fix half of it.");
    Offer<RessurectAds>(manager, "RessurectAds", "Watch a short video and get back on your feet for free?");
    // MoneyAds serves three offers told apart by AdsType; this one keeps the class defaults. The
    // 300 is only wording here, so changing it does not change the payout.
    Offer<MoneyAds>(manager, "MoneyAds", "Short on cash? Watch a short video for 300 money.");
    Offer<MoneyAds>(manager, "FreeMoneyAds", "Watch a short video for 300 free money?")->AdsType =
        HelpfullAdsType::FreeMoney;
    auto* gems = Offer<MoneyAds>(manager, "FreeGemsAds", "Watch a short video for 2 free gems?");
    gems->AdsType = HelpfullAdsType::FreeGems;
    gems->ByGems = true;
    // Must match the 2 promised in the message above.
    gems->AddedMoney = 2;
    // Added last, when all nine offers already hang under this object.
    manager->AddComponent<HelpfullAdsManager>();
}

void AddFreeMoneyButton(sky::SceneObject* hud) {
    auto* rect = sky::RectTransform::Create("FreeMoney", hud);
    rect->SetAnchors({1.0f, 1.0f}, {1.0f, 1.0f});
    rect->SetPivot({1.0f, 1.0f});
    // Measured from the HUD's top right corner: 40 units left and 40 down.
    rect->SetAnchoredPosition({-40.0f, -40.0f});
    auto* o = rect->sceneObject();
    o->SetActive(false);
    auto* freeMoney = o->AddComponent<Game::GlobalComponent::FreeMoneyManagerImproved>();
    freeMoney->HideOnDeactivate = true;
    auto* button = BoundButton("MoneyButton", o, "FREE $", o, "ButtonClick");
    freeMoney->MoneyButton = button->sceneObject();
    o->SetActive(true);
}

} // namespace content
