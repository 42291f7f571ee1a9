/*
 * Holds the player's counters, such as money, gems, level and the running totals, and mirrors them
 * in the stored profile. Awake hooks the engine's events and loads the counters through
 * InitInfoDictionary. Later changes pass through InfoItem::ChangeCurrentValue, which adds the VIP
 * bonus and clamps, and then CallChangeEvents, which stores the value if it is due and tells the
 * listeners. Because single changes may stay unsaved for a while, everything is also written on
 * pause, on quitting and when a scene is unloaded. Listeners last for one scene, while the manager
 * itself outlives scene loads.
 */
#include "character/PlayerInfoManager.h"

#include "character/PlayerManager.h"
#include "combat/WeaponController.h"
#include "foundation/BaseProfile.h"
#include "frontend/UIGame.h"
#include "platform/core/Engine.h"
#include "platform/core/Log.h"
#include "platform/device/Application.h"

#include <algorithm>
#include <cmath>

// The copy takes its current value as already saved and has no last change, so it starts with
// nothing waiting to be stored.
PlayerInfoManager::InfoItem PlayerInfoManager::InfoItem::CopyOf(const InfoItem& other) {
    InfoItem c = other;
    c.lastSavedValue = other.currentValue;
    c.lastValueChange = 0;
    return c;
}

// A percentage: users of it divide by 100.
float PlayerInfoManager::InfoItem::GetVipMult() const {
    return vipMultipler * static_cast<float>(PlayerInfoManager::VipLevel());
}

void PlayerInfoManager::InfoItem::ChangeCurrentValue(int amount, bool useVipMultipler) {
    // With a multiplier of 10, VIP level 3 and an amount of 250, vip is 30, the bonus 75 and the
    // total 325. A negative amount grows in the same way, so a loss that should stay exact must
    // pass false.
    if (useVipMultipler) {
        // Single precision, left to right, truncated toward zero.
        float vip = vipMultipler * static_cast<float>(PlayerInfoManager::VipLevel());
        float bonus = vip * static_cast<float>(amount);
        bonus = bonus / 100.0f;
        float total = bonus + static_cast<float>(amount);
        amount = static_cast<int>(std::trunc(total));
    }
    // Records the amount before clamping. Taking 500 from 300 leaves the value at 0 but
    // lastValueChange at -500, and the saving rule and the received totals read this field.
    lastValueChange = amount;
    // Summed in 64 bits, so an amount near the int limit is clamped and does not wrap around.
    long long sum = static_cast<long long>(currentValue) + amount;
    currentValue = static_cast<int>(std::clamp<long long>(sum, minValue, maxValue));
}

const std::map<PlayerInfoType, PlayerInfoManager::InfoItem>& PlayerInfoManager::ItemDefaultValues() {
    // Types without an entry get a default-constructed InfoItem in InitInfoDictionary.
    static const std::map<PlayerInfoType, InfoItem> table = {
        {PlayerInfoType::VipLvL, InfoItem(0, 0, VipLvLmaxValue, 1, 1)},
        {PlayerInfoType::LvL, InfoItem(1, 1, LevelMaxValue, 1, 1)},
        {PlayerInfoType::Money, InfoItem(0, 0, MoneyMaxValue, MoneyVipMultipler, 1000)},
        {PlayerInfoType::Experience, InfoItem(0, 0, UniversalMaxValue, ExpVipMultipler, 1000)},
        {PlayerInfoType::TotalSpentMoney, InfoItem(0, -UniversalMaxValue, UniversalMaxValue, 0, 1000)},
    };
    return table;
}

const std::vector<PlayerInfoType>& PlayerInfoManager::NotClearedInfo() {
    // These types survive ClearPlayerInfo.
    static const std::vector<PlayerInfoType> list = {
        PlayerInfoType::AllReceivedGems, PlayerInfoType::TotalReceivedMoney, PlayerInfoType::TotalSpentMoney,
        PlayerInfoType::TotalTimeInGame};
    return list;
}

std::string PlayerInfoManager::Key(PlayerInfoType type) {
    // The storage key is built from the enum member's name, so renaming a member cuts it off from
    // the values already stored.
    return sky::EnumName(type) + SavedInfoSubstring;
}

int PlayerInfoManager::Get(PlayerInfoType t) {
    // Without a live manager a read gives 0, and the matching Set is dropped silently.
    PlayerInfoManager* live = Instance();
    return live ? live->GetInfoValue(t) : 0;
}

void PlayerInfoManager::Set(PlayerInfoType t, int v) {
    if (PlayerInfoManager* live = Instance()) live->SetInfoValue(t, v);
}

int PlayerInfoManager::GetInfoValue(PlayerInfoType type) const {
    auto it = InfoItems.find(type);
    return it == InfoItems.end() ? 0 : it->second.currentValue;
}

void PlayerInfoManager::SetInfoValue(PlayerInfoType type, int value) {
    auto& item = InfoItems[type];
    // Expressed as a change so that clamping and lastValueChange work as for any other update:
    // setting 1000 over 300 records +700. The difference is taken in 64 bits, and no VIP bonus
    // applies.
    item.ChangeCurrentValue(static_cast<int>(static_cast<long long>(value) - item.currentValue), false);
    CallChangeEvents(type);
}

void PlayerInfoManager::ChangeInfoValue(PlayerInfoType type, int amount, bool useVipMultipler) {
    // A type not seen before gets an item here. Listeners are called even if clamping left the
    // value as it was.
    InfoItems[type].ChangeCurrentValue(amount, useVipMultipler);
    CallChangeEvents(type);
}

int PlayerInfoManager::GetMaxValue(PlayerInfoType type) const {
    auto it = InfoItems.find(type);
    return it == InfoItems.end() ? UniversalMaxValue : it->second.maxValue;
}

float PlayerInfoManager::GetVipMult(PlayerInfoType type) const {
    return GetVipMult(type, GetInfoValue(PlayerInfoType::VipLvL));
}

float PlayerInfoManager::GetVipMult(PlayerInfoType type, int vipLevel) const {
    auto it = InfoItems.find(type);
    return it == InfoItems.end() ? 0.0f : it->second.vipMultipler * static_cast<float>(vipLevel);
}

int PlayerInfoManager::GetVipAmount(PlayerInfoType type, int amount) const {
    // Only the bonus, not the total: multiplier 10, level 3 and an amount of 250 give 75. Nothing
    // is changed.
    float v = GetVipMult(type) * static_cast<float>(amount);
    return static_cast<int>(std::trunc(v / 100.0f));
}

void PlayerInfoManager::AddSpendMoney(int money) {
    SetTotalSpentMoney(TotalSpentMoney() + money);
}

PlayerInfoManager::ListenerId PlayerInfoManager::AddOnValueChangedEvent(PlayerInfoType type,
                                                                        OnInfoValueChanged listener) {
    // One counter serves all types, so ids do not repeat between them, but an id can only be
    // removed under the type it was added for.
    infoEvents[type].push_back({++m_nextListener, std::move(listener)});
    return m_nextListener;
}

void PlayerInfoManager::RemoveOnValueChangedEvent(PlayerInfoType type, ListenerId id) {
    // An unknown type or id is ignored, so removing twice does no harm.
    auto it = infoEvents.find(type);
    if (it == infoEvents.end()) return;
    auto& v = it->second;
    auto pos = std::find_if(v.begin(), v.end(), [id](const Listener& l) { return l.id == id; });
    if (pos != v.end()) v.erase(pos);
}

void PlayerInfoManager::SaveItemInfoValue(PlayerInfoType type) {
    auto& item = InfoItems[type];
    // A fall of a currency pays for something already stored (an item, a fee): store it at once so a crash
    // cannot keep the purchase and refund its price.
    bool currencyFall =
        (type == PlayerInfoType::Money || type == PlayerInfoType::Gems) && item.lastValueChange < 0;
    // Other changes wait until the item says it is due, so the stored value can lag behind the one
    // in memory until SaveAllInfoValues runs.
    if (item.AvaibleToSave() || currencyFall) {
        BaseProfile::StoreValue<int>(item.currentValue, Key(type));
        item.OnValueSave();
    }
}

void PlayerInfoManager::CallChangeEvents(PlayerInfoType type) {
    // Stored before the listeners run, so the saving rule sees this change's lastValueChange and
    // not one made by a listener.
    SaveItemInfoValue(type);
    auto it = infoEvents.find(type);
    if (it == infoEvents.end()) return;
    // A copy, because a listener may add or remove listeners while the loop runs. One that is
    // removed during the round is therefore still called in it. The value is read again for each
    // call, so later listeners see what earlier ones changed.
    auto snapshot = it->second;
    for (auto& l : snapshot)
        l.fn(GetInfoValue(type));
}

void PlayerInfoManager::SaveAllInfoValues() {
    // Only the registered manager may write: a duplicate holds no items, reads 0 for every type
    // and would overwrite the stored counters with zeros.
    if (Instance() != this) return;
    for (auto& [type, name] : sky::EnumAll<PlayerInfoType>()) {
        (void)name;
        BaseProfile::StoreValue<int>(GetInfoValue(type), Key(type));
    }
}

void PlayerInfoManager::ClearPlayerInfo() {
    const auto& keep = NotClearedInfo();
    for (auto& [type, name] : sky::EnumAll<PlayerInfoType>()) {
        (void)name;
        if (std::find(keep.begin(), keep.end(), type) == keep.end()) BaseProfile::ClearValue(Key(type));
    }
    // Gems come back as everything ever received: with 120 received and 45 left, the player starts
    // again with 120.
    int received = BaseProfile::ResolveValue<int>(Key(PlayerInfoType::AllReceivedGems), 0);
    BaseProfile::StoreValue<int>(received, Key(PlayerInfoType::Gems));
    // The live counters are read anew, or the next full save would write the old values back over
    // the cleared ones.
    if (PlayerInfoManager* live = Instance()) live->InitInfoDictionary();
}

void PlayerInfoManager::InitInfoDictionary() {
    const auto& defaults = ItemDefaultValues();
    for (auto& [type, name] : sky::EnumAll<PlayerInfoType>()) {
        (void)name;
        auto d = defaults.find(type);
        InfoItem item = d != defaults.end() ? InfoItem::CopyOf(d->second) : InfoItem::CopyOf(InfoItem());
        int start = item.currentValue;
        // The default serves as the fallback, so a type that was never stored gives a change of 0.
        // Going through ChangeCurrentValue also clamps a stored value that lies outside the item's
        // range.
        int stored = BaseProfile::ResolveValue<int>(Key(type), start);
        item.ChangeCurrentValue(static_cast<int>(static_cast<long long>(stored) - start), false);
        // Loading is not a gain or a loss; a leftover change could later pass for a currency fall
        // or a received amount.
        item.lastValueChange = 0;
        InfoItems[type] = item;
    }
}

void PlayerInfoManager::Awake() {
    // A second manager removes its object and returns before it hooks any event or loads a
    // counter.
    if (!s_instance.Register(this)) {
        sky::Destroy(sceneObject());
        return;
    }
    // Owned listeners: dropped by the engine once this manager is gone.
    auto& engine = sky::Engine::Get();
    engine.sceneLoaded.Add(this, [this](const sky::Scene& s, sky::LoadSceneMode) { OnSceneLoaded(s.name); });
    engine.sceneUnloaded.Add(this, [this](const sky::Scene& s) { OnSceneUnloaded(s.name); });
    // Sent to the background: everything is written, as the process may never come back.
    sky::Application::pauseChanged().Add(this, [this](bool paused) {
        if (paused) SaveAllInfoValues();
    });
    sky::Application::quitting().Add(this, [this] {
        // The hero's gun gives its cartridge back to the stored reserve before everything is written.
        const PlayerManager* players = PlayerManager::Find();
        if (WeaponController* weapons = players ? players->DefaultWeaponController() : nullptr)
            weapons->Deinitialization();
        SaveAllInfoValues();
    });
    InitInfoDictionary();
    sky::KeepAcrossLoads(sceneObject());
}

void PlayerInfoManager::OnDestroy() {
    s_instance.Unregister(this);
}

void PlayerInfoManager::OnSceneLoaded(const std::string& name) {
    if (name != "Game" && name != "Menu") return;
    // Adds each gain to the lifetime total. This relies on OnSceneUnloaded emptying the lists: a
    // listener left over from an earlier scene would count every gain twice.
    AddOnValueChangedEvent(PlayerInfoType::Gems, [this](int) {
        int change = InfoItems[PlayerInfoType::Gems].lastValueChange;
        if (change > 0) SetAllRecievedGems(AllRecievedGems() + change);
    });
    AddOnValueChangedEvent(PlayerInfoType::Money, [this](int) {
        int change = InfoItems[PlayerInfoType::Money].lastValueChange;
        // Spending is left out of the total; a change of 0 leaves it as it is.
        if (change >= 0) SetTotalReceivedMoney(TotalReceivedMoney() + change);
    });
    // Opening the pause panel writes every counter back: the player may leave the game from there.
    if (name == "Game") {
        if (auto* ui = Game::UI::UIGame::Instance())
            ui->OnPausePanelOpen.Add(this, &PlayerInfoManager::SaveAllInfoValues);
        else
            sky::Log::Error("PlayerInfoManager: no game interface to save the counters on pause");
    }
}

void PlayerInfoManager::OnSceneUnloaded(const std::string& name) {
    if (name != "Game" && name != "Menu") return;
    // Drops the listeners of every type, whoever added them, so other code has to register again
    // after the next load.
    infoEvents.clear();
    SaveAllInfoValues();
}
