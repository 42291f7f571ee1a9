#pragma once
// The entries of the shop screen's lists (category tabs and item entries), the paged item list, and the
// tutorial marks that lead the player through a purchase.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <vector>

class GameItem;
namespace sky {
class AudioSource;
class Image;
class SceneObject;
class ScrollSnap;
class Text;
class Transform;
} // namespace sky

class ShopElement : public sky::Component {
public:
    sky::Ref<::GameItem> GameItem; // the item this entry stands for
    sky::Ref<sky::Image> Back;
    sky::Ref<sky::Image> Icon;

    virtual void OnClick() {}
    // The icon shows the item's.
    virtual void SetUP();

    void Awake() override;
};

class ShopCategory : public ShopElement {
public:
    sky::Ref<sky::SceneObject> Container; // the tab's list: a viewport whose content holds the entries

    void OnClick() override;
    void SetUP() override;
};

class ShopItem : public ShopElement {
public:
    sky::Ref<sky::SceneObject> SaleImage;
    sky::Ref<sky::Text> SaleLabel;

    void OnClick() override;
    void Awake() override;

private:
    // The badge of the item's sale, read once as the entry wakes.
    void CheckSale();
};

// Page buttons over a paged list of entries; turning to a page selects its entry.
class ScrollSnapShopItems : public sky::Component {
public:
    sky::Ref<sky::SceneObject> m_ContentHolder; // its children are the page buttons
    sky::Ref<sky::ScrollSnap> m_ScrollSnap;
    sky::Ref<sky::AudioSource> m_AudioClipSnap;

    void SelectionPageChangedHandle(int value);

    void Awake() override;
};

class UIHighlightsManager : public sky::Component {
public:
    std::vector<sky::Ref<sky::SceneObject>> m_ShopButtons;
    sky::Ref<sky::SceneObject> m_ExitShopButton;
    sky::Ref<sky::SceneObject> m_BuyShopButton;
    sky::Ref<sky::SceneObject> m_DinamicHighLights;
    sky::Ref<ShopCategory> m_TargetShopCategory;
    sky::Ref<ShopItem> m_TargetShopItem;

    static UIHighlightsManager* Instance() { return instance.Get(); }
    static bool InstanceExist() { return instance.Get() != nullptr; }

    // Leaves only the target's tab (and the Bonus and Money tabs) in the shop; none shows every tab again.
    void SetTargetItem(GameItem* gameItem);
    void ActivateShopButtonsHighlights(bool value);
    void ActivateExitShopButtonsHighlights(bool value);
    void ActivateBuyShopButtonsHighlights(bool value);
    void ActivateDinamicHighLight(bool value);
    void SetPositionDinamicHighLight(const sky::Vector3& position);

    void Awake() override { instance.Register(this); }
    void OnDestroy() override { instance.Unregister(this); }
    void Update() override;

private:
    static inline SceneInstance<UIHighlightsManager> instance;
};
