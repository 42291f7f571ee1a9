// The shop screen half of the shop manager: the entries read from the interface, categories, selection,
// the buttons and their states, the searches and the content tool that builds the lists.

#include "combat/Weapon.h"
#include "foundation/ObjectRespawner.h"
#include "foundation/StringsUtility.h"
#include "frontend/BuyButtonView.h"
#include "items/GameItem.h"
#include "items/GarageManager.h"
#include "items/ItemsManager.h"
#include "items/PreviewManager.h"
#include "items/SalesManager.h"
#include "items/ShopElements.h"
#include "items/ShopInfoPanels.h"
#include "items/ShopManager.h"
#include "items/StuffManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/ScrollRect.h"
#include "platform/ui/Selectable.h"

#include <algorithm>
#include <any>
#include <memory>
#include <string>
#include <vector>

namespace {

// Callers pass the result of a Ref lookup straight in, so a missing image is skipped here instead
// of being tested at each call.
void Tint(sky::Image* image, const sky::Color& color) {
    if (image) image->color = color;
}

void Show(sky::SceneObject* object, bool value) {
    if (object) object->SetActive(value);
}

// The first component of the kind on an active object at or under `root`, depth first.
template <class T> T* FirstActiveUnder(sky::SceneObject* root) {
    // An inactive object ends the search for its whole branch, so a component below a hidden
    // parent is not found even if its own object is switched on.
    if (!root || !root->activeSelf()) return nullptr;
    if (T* found = root->GetComponent<T>()) return found;
    for (sky::SceneObject* child : root->children())
        if (T* found = FirstActiveUnder<T>(child)) return found;
    return nullptr;
}

// Expects the scroll layout in which the container's first child is the viewport and the
// viewport's first child holds the entries. A container without that nesting gives null, which the
// caller takes as a list with no items.
sky::SceneObject* ViewportContent(sky::SceneObject* container) {
    if (!container || container->children().empty()) return nullptr;
    sky::SceneObject* viewport = container->children().front();
    return viewport->children().empty() ? nullptr : viewport->children().front();
}

} // namespace

// ---- entries

void ShopElement::Awake() {
    SetHandler("OnClick", [this] { OnClick(); });
}

void ShopElement::SetUP() {
    if (Icon && GameItem) Icon->sprite = GameItem->ShopVariables.ItemIcon;
}

void ShopCategory::OnClick() {
    if (ShopManager* shop = ShopManager::Instance()) shop->ChangeCategory(this);
}

void ShopCategory::SetUP() {
    ShopElement::SetUP();
    // Each list starts hidden, because ChangeCategory only closes the list of the tab that was
    // active before and would never close one left open here.
    Show(Container.Get(), false);
}

void ShopItem::Awake() {
    ShopElement::Awake();
    CheckSale();
}

void ShopItem::CheckSale() {
    std::string label;
    const SalesManager* sales = SalesManager::Instance();
    // A missing sales manager or item counts as a sale of 0, which takes the branch that hides the
    // badge. GetSale also writes the badge text into label, and that text is used only when the
    // sale is at least 1.
    const int sale = sales && GameItem ? sales->GetSale(GameItem->ID, label) : 0;
    if (sale >= 1) {
        if (SaleLabel) SaleLabel->text = label;
        Show(SaleImage.Get(), true);
    } else {
        Show(SaleImage.Get(), false);
    }
}

void ShopItem::OnClick() {
    if (ShopManager* shop = ShopManager::Instance()) shop->SelectItem(this);
}

void ScrollSnapShopItems::Awake() {
    SetHandler("SelectionPageChangedHandle", [this](const std::any& arg) {
        // The pointer form of any_cast gives null for a payload of another type, so an argument
        // that is not an int is ignored instead of throwing.
        if (const int* page = std::any_cast<int>(&arg)) SelectionPageChangedHandle(*page);
    });
    sky::SceneObject* holder = m_ContentHolder.Get();
    if (!holder) return;
    const auto& pages = holder->children();
    // Each page's button is tied to the page's index at this moment. Pages added later get no
    // listener, and reordering the holder would leave the buttons pointing at their old positions.
    // The lambda keeps the Ref and resolves it at click time, so a list that is gone by then is
    // skipped.
    for (int i = 0; i < static_cast<int>(pages.size()); ++i)
        if (auto* button = pages[static_cast<size_t>(i)]->GetComponent<sky::Button>())
            button->onClick.AddListener([snap = m_ScrollSnap, i] {
                if (sky::ScrollSnap* list = snap.Get()) list->GoToPage(i);
            });
}

// Settling on a page counts as clicking its entry, so the selection follows the list. The sound
// plays first and does not depend on the page holding an item; a page without a ShopItem leaves
// the selection as it was.
void ScrollSnapShopItems::SelectionPageChangedHandle(int value) {
    if (sky::AudioSource* audio = m_AudioClipSnap.Get()) audio->Play();
    sky::ScrollSnap* list = m_ScrollSnap.Get();
    sky::SceneObject* page = list ? list->GetPage(value) : nullptr;
    if (ShopItem* entry = page ? page->GetComponent<ShopItem>() : nullptr) entry->OnClick();
}

// ---- tutorial marks

void UIHighlightsManager::SetTargetItem(GameItem* gameItem) {
    // With an item, this narrows the tabs to the one that leads to it; with null, it brings all
    // listed tabs back and forgets the target.
    ShopManager* shop = ShopManager::Instance();
    if (gameItem) {
        if (!shop) return;
        ShopItem* item = nullptr;
        ShopCategory* category = nullptr;
        // GetShopItem clears both outputs when the ID is not listed. The target then becomes empty
        // and only the Bonus and Money tabs stay visible.
        shop->GetShopItem(gameItem->ID, item, category);
        m_TargetShopItem = item;
        m_TargetShopCategory = category;
        for (ShopCategory* tab : shop->GetShopCategores()) {
            // A tab without a GameItem gets type None, so it is hidden unless it is the target's
            // own tab.
            const ItemsTypes type = tab->GameItem ? tab->GameItem->Type : ItemsTypes::None;
            tab->sceneObject()->SetActive(type == ItemsTypes::Bonus || type == ItemsTypes::Money ||
                                          tab == category);
            // Every list is closed, since the open one may belong to a tab that has just been
            // hidden. ActiveCategory is not touched, so a list appears again only through
            // ChangeCategory.
            Show(tab->Container.Get(), false);
        }
        return;
    }
    if (shop)
        for (ShopCategory* tab : shop->GetShopCategores())
            tab->sceneObject()->SetActive(true);
    m_TargetShopItem.Reset();
    m_TargetShopCategory.Reset();
}

void UIHighlightsManager::ActivateShopButtonsHighlights(bool value) {
    for (const auto& mark : m_ShopButtons)
        Show(mark.Get(), value);
}

void UIHighlightsManager::ActivateExitShopButtonsHighlights(bool value) {
    Show(m_ExitShopButton.Get(), value);
}

void UIHighlightsManager::ActivateBuyShopButtonsHighlights(bool value) {
    Show(m_BuyShopButton.Get(), value);
}

void UIHighlightsManager::ActivateDinamicHighLight(bool value) {
    Show(m_DinamicHighLights.Get(), value);
}

void UIHighlightsManager::SetPositionDinamicHighLight(const sky::Vector3& position) {
    if (sky::SceneObject* mark = m_DinamicHighLights.Get()) mark->transform().SetPosition(position);
}

void UIHighlightsManager::Update() {
    ShopManager* shop = ShopManager::Instance();
    ShopItem* target = m_TargetShopItem.Get();
    ShopItem* selection = shop ? shop->CurrentSelectedItem.Get() : nullptr;
    // Guides the player in stages: first to the target's tab, then to its entry, then to the buy
    // button. Without a target, a selection or an open shop, both marks are switched off.
    if (target && selection && ShopManager::IsOpen()) {
        // Items are compared by ID and not by entry, so another entry that offers the same item
        // also counts as reaching the target. The early return keeps the buy mark on; the other
        // paths reach the last line, which turns it off.
        if (selection->GameItem && target->GameItem && selection->GameItem->ID == target->GameItem->ID) {
            ActivateDinamicHighLight(false);
            ActivateBuyShopButtonsHighlights(true);
            return;
        }
        if (shop->ActiveCategory.Get() != m_TargetShopCategory.Get()) {
            if (ShopCategory* tab = m_TargetShopCategory.Get()) {
                ActivateDinamicHighLight(true);
                SetPositionDinamicHighLight(tab->transform().position());
            }
        } else if (selection != target) {
            sky::SceneObject* entry = target->sceneObject();
            ActivateDinamicHighLight(true);
            // The mark sits on the entry's first child when there is one, and on the entry itself
            // otherwise.
            SetPositionDinamicHighLight(entry->children().empty()
                                            ? entry->transform().position()
                                            : entry->children().front()->transform().position());
        } else {
            // Reached when the target entry itself is selected but has no GameItem to compare, so
            // there is nothing left to point at.
            ActivateDinamicHighLight(false);
        }
    } else {
        ActivateDinamicHighLight(false);
    }
    ActivateBuyShopButtonsHighlights(false);
}

// ---- the shop manager's screen

void ShopManager::Awake() {
    SetHandler("Enable", [this] { Enable(); });
    SetHandler("Disable", [this] { Disable(); });
    SetHandler("Equip", [this] { Equip(); });
    SetHandler("BuySelectedItem", [this] { BuySelectedItem(); });
    SetHandler("BuyWeaponAmmoItem", [this] { BuyWeaponAmmoItem(); });
    // The panel handlers take a bool payload. As with the page handler above, a payload of another
    // type is dropped without a call.
    SetHandler("ActivateVipPanel", [this](const std::any& arg) {
        if (const bool* value = std::any_cast<bool>(&arg)) ActivateVipPanel(*value);
    });
    SetHandler("ActivateLevelPanel", [this](const std::any& arg) {
        if (const bool* value = std::any_cast<bool>(&arg)) ActivateLevelPanel(*value);
    });
    SetHandler("ActivateGemsPanel", [this](const std::any& arg) {
        if (const bool* value = std::any_cast<bool>(&arg)) ActivateGemsPanel(*value);
    });
    Init();
}

sky::Routine ShopManager::LoadShopRoom() {
    // Additive loading keeps the current scene in place beside the shop room.
    std::shared_ptr<sky::AsyncOperation> op =
        sky::Engine::Get().LoadSceneAsync(ShopRoomScene, sky::LoadSceneMode::Additive);
    // A null operation counts as finished, otherwise the wait would never end. The lambda holds
    // its own shared pointer, which keeps the operation alive while it is polled.
    auto loaded = sky::Wait::Until([op] { return !op || op->isDone; });
    co_await loaded;
}

// Builds the index that the searches below read: kind, then tabs of that kind, then the entries in
// each tab's list. Only direct children of the tab holder are considered, and their order decides
// which match a search returns first.
void ShopManager::FillShopStuffDictionary() {
    sky::SceneObject* tabs = Links.Categories.Get();
    if (!tabs) return;
    for (sky::SceneObject* child : tabs->children()) {
        auto* category = child->GetComponent<ShopCategory>();
        if (!category || !category->GameItem) continue;
        const ItemsTypes key = category->GameItem->Type;
        // The kinds are kept in order of first appearance and found by a linear scan. Tabs of
        // kinds Vehicle, Bonus, Vehicle give two kinds, the first holding two tabs.
        auto kind =
            std::find_if(ShopStuff.begin(), ShopStuff.end(), [key](auto& e) { return e.first == key; });
        if (kind == ShopStuff.end()) kind = ShopStuff.insert(ShopStuff.end(), {key, {}});
        auto entry = std::find_if(kind->second.begin(), kind->second.end(),
                                  [category](auto& e) { return e.category.Get() == category; });
        if (entry == kind->second.end())
            entry = kind->second.insert(kind->second.end(), CategoryEntries{category, {}});
        // A tab already in the index is reused, but its items are appended without a duplicate
        // check, so filling again from the same lists needs an emptied ShopStuff.
        if (sky::SceneObject* content = ViewportContent(category->Container.Get()))
            for (sky::SceneObject* item : content->children())
                if (auto* shopItem = item->GetComponent<ShopItem>()) entry->items.emplace_back(shopItem);
    }
}

void ShopManager::Enable() {
    // The event goes out before a tab is chosen, so tabs that a listener hides are already passed
    // over by GetFirstCategory.
    ShopOpeningEvent.Invoke();
    ChangeCategory(GetFirstCategory());
}

void ShopManager::Disable() {
    ShopCloseningEvent.Invoke();
}

void ShopManager::ChangeCategory(ShopCategory* category) {
    // The old tab is closed before the new one is opened, so choosing the active tab again still
    // ends with its list visible. A null category closes the old list and leaves none active.
    if (ShopCategory* active = ActiveCategory.Get()) {
        Show(active->Container.Get(), false);
        Tint(active->Back.Get(), ShopIcons.ShopCategoryOff);
    }
    ActiveCategory = category;
    if (!category) return;
    Show(category->Container.Get(), true);
    Tint(category->Back.Get(), ShopIcons.ShopCategoryOn);
}

void ShopManager::SelectItem(ShopItem* item) {
    if (!item || !item->GameItem) return;
    // Must be read before CurrentSelectedItem is overwritten below, or every click would look like
    // a repeated one.
    const bool sameItem = CurrentSelectedItem.Get() == item;
    // The previous entry loses its highlight before the new one gets it; in the other order, a
    // second click on the same entry would leave it unmarked.
    if (ShopItem* previous = CurrentSelectedItem.Get()) {
        Tint(previous->Back.Get(), ShopIcons.ShopItemOff);
        if (previous->Back) previous->Back->transform().SetLocalScale(ShopIcons.ShopItemBackScaleOff);
    }
    CurrentSelectedItem = item;
    Tint(item->Back.Get(), ShopIcons.ShopItemOn);
    if (item->Back) item->Back->transform().SetLocalScale(ShopIcons.ShopItemBackScaleOn);
    GameItem* gameItem = item->GameItem.Get();
    gameItem->UpdateItem();

    Game::Shop::PreviewManager* preview = Game::Shop::PreviewManager::Instance();
    // Repeated clicks on a skin alternate the preview flag: the first click passes false, the
    // second true, the third false again. For other kinds of item, and on a change of entry, the
    // flag is false and the alternation starts over.
    if (sameItem && selected && dynamic_cast<GameItemSkin*>(gameItem)) {
        if (preview) preview->ShowItem(item, true);
        selected = false;
    } else {
        if (preview) preview->ShowItem(item, false);
        selected = true;
    }

    // Cleared for every selection, so ammunition found for an earlier weapon cannot stay behind
    // the ammo buy button once something else is chosen.
    CurrentSelectedAmmoItem.Reset();
    if (auto* weaponItem = dynamic_cast<GameItemWeapon*>(gameItem)) {
        const Weapon* weapon = weaponItem->WeaponPrefab();
        if (weapon && weapon->AmmoType != AmmoTypes::None) {
            ShopCategory* category = nullptr;
            ShopItem* ammo = nullptr;
            // Looks for the first ammo entry whose parameters match the weapon's ammo type. If the
            // shop lists none, the reference stays empty and UpdateInfo hides the ammo button. The
            // category output is required by the search but not used here.
            GetShopItemByType<GameItemAmmo>(ItemsTypes::PatronContainer, {weapon->AmmoType}, category, ammo);
            if (ammo) CurrentSelectedAmmoItem = ammo;
        }
    }
    if (ShowDebug) sky::Log::InfoFormat("item selected {0}", item->sceneObject()->name());
    // A price of 0 needs no purchase step: selecting such an item while it is available hands it
    // over at once. In the other cases the click only refreshes the buttons and panels.
    if (gameItem->ShopVariables.price == 0 && ItemAvailableForBuy(gameItem))
        Give(gameItem, false);
    else
        UpdateInfo();
}

void ShopManager::BuySelectedItem() {
    if (ShopItem* item = CurrentSelectedItem.Get()) Buy(item->GameItem.Get());
}

void ShopManager::BuyWeaponAmmoItem() {
    if (ShopItem* item = CurrentSelectedAmmoItem.Get()) Buy(item->GameItem.Get());
}

void ShopManager::UpdateInfo() {
    // Hidden before the early return, so the button does not linger when nothing is selected; the
    // vehicle branch below may show it again.
    Show(Links.ResetVehicleButton.Get(), false);
    ShopItem* selection = CurrentSelectedItem.Get();
    GameItem* item = selection ? selection->GameItem.Get() : nullptr;
    if (!item) return;
    const bool availableForBuy = ItemAvailableForBuy(item);
    const bool equipped = StuffManager::AlredyEquiped(item);
    ManageBuyButton(Links.BuySelectedItemButton.Get(), selection);

    ShopItem* ammo = CurrentSelectedAmmoItem.Get();
    // Ammunition is offered only beside a weapon the player already owns, so for a weapon not yet
    // bought the only buy button is its own.
    if (ammo && ItemAvailableForBuy(ammo->GameItem.Get()) && BoughtAlredy(item))
        ManageBuyButton(Links.BuySelectedItemAmmoButton.Get(), ammo);
    else if (BuyButtonView* button = Links.BuySelectedItemAmmoButton.Get())
        button->sceneObject()->SetActive(false);

    // An item that can still be bought is not offered for equipping, even if the equip check alone
    // would pass.
    const bool canEquip = ItemAvailableForEquip(item) && !availableForBuy;
    if (item->Type == ItemsTypes::Vehicle) {
        // A vehicle in use cannot be taken off here: its equip button disappears and the label
        // never reads Unequip. Other items keep the button while equipped, and its label switches
        // to Unequip.
        ManageEquipButton(canEquip && !equipped, false);
        const GarageManager* garage = GarageManager::Instance();
        const ControlableObjectRespawner* respawner = garage ? garage->MainRespawner.Get() : nullptr;
        // The reset is offered only for the equipped vehicle, and only while the main respawner
        // exists and controls no object.
        Show(Links.ResetVehicleButton.Get(), equipped && respawner && !respawner->GetControlledObject());
    } else {
        ManageEquipButton(canEquip, equipped);
    }
    if (auto* info = Links.InfoPanelManager.Get()) info->ShowItemInfo(item, false);
    if (auto* requirement = Links.InfoRequirementPanel.Get())
        requirement->ShowItemRequirement(item, BoughtAlredy(item));
}

void ShopManager::ManageBuyButton(BuyButtonView* buyButton, ShopItem* shopItem) {
    if (!buyButton) return;
    GameItem* item = shopItem ? shopItem->GameItem.Get() : nullptr;
    // This check also stands in for a null test: item is dereferenced right after it, so
    // ItemAvailableForBuy has to refuse null.
    if (!ItemAvailableForBuy(item)) {
        buyButton->sceneObject()->SetActive(false);
        return;
    }
    buyButton->sceneObject()->SetActive(true);
    const ::ShopVariables& v = item->ShopVariables;
    // The stack mark appears from two pieces up: an amount of 5 shows +5, while 1 shows no mark.
    buyButton->SetActiveStack(v.PerStackAmount > 1);
    if (v.PerStackAmount > 1) buyButton->SetStack("+" + StringsUtility::FormatNumber(v.PerStackAmount));
    buyButton->SetIcon(v.ItemIcon);
    // The label cuts the sale price in single precision (a purchase rounds it instead).
    const float price = static_cast<float>(v.price);
    const float sale = SalesManager::GetSale(item->ID);
    // The sale is a percentage. A price of 95 with a sale of 15 gives 95 - 14.25 = 80.75, and the
    // cast to an integer shows 80.
    const float shown = price - sale * price / 100.0f;
    buyButton->SetPrice(StringsUtility::FormatNumber(static_cast<int64_t>(shown)));
    // Too little money changes only the colour of the price; the button stays visible.
    buyButton->SetPriceColor(EnoughMoneyToBuyItem(item) ? ShopIcons.AvailablePriceColor
                                                        : ShopIcons.NotAvailablePriceColor);
    buyButton->SetCurrencyIcon(v.gemPrice ? ShopIcons.Gems : ShopIcons.Money);
    buyButton->SetCurrencyColor(v.gemPrice ? ShopIcons.GemColor : ShopIcons.MoneyColor);
}

// Despite its name, interactable decides whether the button is shown at all. The label is set in
// either case, so it is already right when the button next appears.
void ShopManager::ManageEquipButton(bool interactable, bool alreadyEquiped) {
    if (sky::Text* label = Links.EquipButtonLabel.Get())
        label->text = alreadyEquiped ? ShopIcons.Unequip : ShopIcons.Equip;
    Show(Links.EquipButton.Get(), interactable);
}

// ---- searches

GameItem* ShopManager::FindShopItem(ItemsTypes itemType, const ItemParametrs& parametrs,
                                    ShopCategory*& category, ShopItem*& item,
                                    bool (*isKind)(GameItem*)) const {
    // Both outputs are cleared first, so after a failed search the caller finds them null together
    // with the result, whatever they held before.
    category = nullptr;
    item = nullptr;
    for (const auto& [type, categories] : ShopStuff) {
        if (type != itemType) continue;
        for (const CategoryEntries& entries : categories)
            for (const auto& entry : entries.items) {
                GameItem* candidate = entry ? entry->GameItem.Get() : nullptr;
                // Entries whose reference has expired are skipped. isKind runs before the
                // parameter comparison, so only items of the requested class are compared, and the
                // first match in tab order wins.
                if (!candidate || !isKind(candidate) || !candidate->SameParametrWithOther(parametrs))
                    continue;
                category = entries.category.Get();
                item = entry.Get();
                return candidate;
            }
    }
    return nullptr;
}

// Searches across all kinds, unlike FindShopItem, and stops at the first entry with the ID. An
// item listed under two tabs therefore reports the tab indexed first.
bool ShopManager::GetShopItem(int id, ShopItem*& item, ShopCategory*& category) const {
    item = nullptr;
    category = nullptr;
    for (const auto& kind : ShopStuff)
        for (const CategoryEntries& entries : kind.second)
            for (const auto& entry : entries.items)
                if (entry && entry->GameItem && entry->GameItem->ID == id) {
                    item = entry.Get();
                    category = entries.category.Get();
                    return true;
                }
    return false;
}

// Matches are added to the end of items without clearing it, so a caller can collect several
// searches in one vector. The predicate is a plain function pointer and cannot capture, which is
// why the compared value travels as its own argument.
void ShopManager::GetShopItemsWhere(std::vector<ShopItem*>& items, bool (*match)(const GameItem*, int),
                                    int value) const {
    for (const auto& kind : ShopStuff)
        for (const CategoryEntries& entries : kind.second)
            for (const auto& entry : entries.items)
                if (entry && entry->GameItem && match(entry->GameItem.Get(), value))
                    items.push_back(entry.Get());
}

void ShopManager::GetShopItemsByVip(std::vector<ShopItem*>& items, int vipLevel) const {
    // The level must be equal, not merely reached: asking for 3 leaves out items of levels 2 and
    // 4. The player level search below compares in the same way.
    GetShopItemsWhere(
        items, [](const GameItem* g, int v) { return g->ShopVariables.VipLvl == v; }, vipLevel);
}

void ShopManager::GetShopItemsByLevel(std::vector<ShopItem*>& items, int playerLvl) const {
    GetShopItemsWhere(
        items, [](const GameItem* g, int v) { return g->ShopVariables.playerLvl == v; }, playerLvl);
}

std::vector<ShopCategory*> ShopManager::GetShopCategores() const {
    std::vector<ShopCategory*> out;
    for (const auto& kind : ShopStuff)
        for (const CategoryEntries& entries : kind.second)
            if (ShopCategory* category = entries.category.Get()) out.push_back(category);
    return out;
}

// Hidden tabs are passed over. With no visible tab the result is null, and ChangeCategory then
// leaves no list open.
ShopCategory* ShopManager::GetFirstCategory() const {
    return FirstActiveUnder<ShopCategory>(Links.Categories.Get());
}

ShopItem* ShopManager::GetFirstItemInCategory(ShopCategory* category) {
    sky::SceneObject* container = category ? category->Container.Get() : nullptr;
    if (!container) return nullptr;
    // The search starts at the children because the container itself is inactive until its tab is
    // opened; starting at the container would find nothing in a closed list. Inactive children are
    // still skipped.
    for (sky::SceneObject* child : container->children())
        if (ShopItem* found = FirstActiveUnder<ShopItem>(child)) return found;
    return nullptr;
}

// ---- the content tool

void ShopManager::ClearPlaceholder(sky::Transform* placeholder) {
    if (!placeholder) return;
    // Works on a copy, because destroying a child at once changes the parent's own list and would
    // upset a loop running over it.
    const std::vector<sky::SceneObject*> children = placeholder->sceneObject()->children();
    for (sky::SceneObject* child : children)
        sky::Engine::Get().DestroyImmediate(child);
}

void ShopManager::ClearCategories() {
    if (sky::SceneObject* tabs = Links.Categories.Get()) ClearPlaceholder(&tabs->transform());
}

void ShopManager::ClearElements() {
    if (sky::SceneObject* lists = Links.Elements.Get()) ClearPlaceholder(&lists->transform());
}

// Makes the panel fill its parent: the anchors go to opposite corners and the zero offsets leave
// no margin. Objects without a RectTransform are left alone.
void ShopManager::FixPanelRect(sky::Transform* targetTransform) {
    auto* rect =
        targetTransform ? targetTransform->sceneObject()->GetComponent<sky::RectTransform>() : nullptr;
    if (!rect) return;
    targetTransform->SetLocalScale(sky::Vector3(1.0f));
    rect->SetPivot({0.5f, 0.5f});
    rect->SetAnchors({0.0f, 0.0f}, {1.0f, 1.0f});
    rect->SetOffsetMin({0.0f, 0.0f});
    rect->SetOffsetMax({0.0f, 0.0f});
}

sky::Transform* ShopManager::getProtoParent(sky::Transform* incTransform) {
    if (!incTransform) return nullptr;
    // This is the topmost object of the hierarchy, not the direct parent; an object with no parent
    // gives its own transform.
    return &incTransform->sceneObject()->root()->transform();
}

ShopCategory* ShopManager::CreateShopCategory(GameItem* item) {
    sky::Engine& engine = sky::Engine::Get();
    // A category is a pair of objects, a tab among the categories and a separate list among the
    // elements. Both take the header item's name, and the tab's Container reference is what ties
    // them together.
    sky::SceneObject* tab =
        engine.Instantiate(BlankCategory, sky::Vec3::zero, sky::Quat::Identity(), Links.Categories.Get());
    sky::SceneObject* list =
        engine.Instantiate(BlankContainer, sky::Vec3::zero, sky::Quat::Identity(), Links.Elements.Get());
    auto* category = tab ? tab->GetComponent<ShopCategory>() : nullptr;
    if (!category || !list) {
        sky::Log::Error("ShopManager: the category template has no category entry");
        return nullptr;
    }
    const std::string& name = item->sceneObject()->name();
    tab->SetName(name);
    list->SetName(name);
    tab->transform().SetLocalScale(sky::Vector3(1.0f));
    list->transform().SetLocalScale(sky::Vector3(1.0f));
    Tint(category->Back.Get(), ShopIcons.ShopCategoryOff);
    category->GameItem = item;
    category->Container = list;
    // Has to follow the two assignments above: SetUP takes the icon from GameItem and hides
    // Container, and it would skip both if they were still empty.
    category->SetUP();
    return category;
}

ShopItem* ShopManager::CreateShopItem(GameItem* item, sky::SceneObject* container) {
    // The container template must have this path, since new entries are placed under the object it
    // leads to.
    sky::SceneObject* content = container ? container->FindPath("Viewport/Content") : nullptr;
    sky::SceneObject* object =
        sky::Engine::Get().Instantiate(BlankElement, sky::Vec3::zero, sky::Quat::Identity(), content);
    auto* entry = object ? object->GetComponent<ShopItem>() : nullptr;
    if (!entry) {
        sky::Log::Error("ShopManager: the entry template has no item entry");
        return nullptr;
    }
    object->SetName(item->sceneObject()->name());
    object->transform().SetLocalScale(sky::Vector3(1.0f));
    Tint(entry->Back.Get(), ShopIcons.ShopItemOff);
    if (entry->Back) entry->Back->transform().SetLocalScale(ShopIcons.ShopItemBackScaleOff);
    // Set before SetUP, which reads the icon from it.
    entry->GameItem = item;
    entry->SetUP();
    return entry;
}

void ShopManager::GenerateUI() {
    // The old objects are removed before the registry is looked up, so without a registry the shop
    // is left empty. ShopStuff is not filled here; FillShopStuffDictionary reads the finished
    // objects.
    ClearCategories();
    ClearElements();
    ItemsManager* registry = ItemsManager::Instance();
    if (!registry) return;
    for (const auto& [id, ref] : registry->AssembleGameitems()) {
        GameItem* header = ref.Get();
        // Only division items become tabs. Hiding a division drops its tab, and no list is built
        // from it.
        if (!header || !header->ShopVariables.isDivision || header->ShopVariables.HideInShop) continue;
        ShopCategory* category = CreateShopCategory(header);
        if (!category) continue;
        for (GameItem* child : header->sceneObject()->GetComponentsInChildren<GameItem>()) {
            // Skipping divisions also keeps the header out of its own list, as the component
            // search can return the object it starts from.
            if (child->ShopVariables.isDivision || child->ShopVariables.HideInShop) continue;
            CreateShopItem(child, category->Container.Get());
        }
    }
    sky::Log::Info("Shop UI is generated");
}
