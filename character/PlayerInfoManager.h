/*
 * Holds the player's progress counters and the rules for changing, saving and watching them. Each
 * counter is an InfoItem with its own limits, bonus factor and saving threshold, and InfoItems
 * finds it by type. Static accessors such as Money and SetMoney go through the private Get and
 * Set, so their callers need no pointer to the manager, while the instance methods take the type
 * as a parameter. Listeners are kept beside the items under the same type and are removed by the
 * id handed out for them.
 */
#pragma once
// The player's ten counters (money, gems, experience, level, VIP level, upgrade points and four lifetime
// totals): clamped, raised with a VIP bonus, stored in the profile under their own keys, each with its own
// listener list. Survives every scene load.

#include "foundation/SceneInstance.h"
#include "platform/core/Component.h"
#include "platform/core/EnumNames.h"

#include <functional>
#include <map>
#include <memory>
#include <vector>

// The numbers are written out, so moving an entry does not renumber the others. A new type also
// needs its row in the table of names below.
enum class PlayerInfoType : int {
    Money = 0,
    Gems = 1,
    Experience = 2,
    LvL = 3,
    VipLvL = 4,
    UpgradePoints = 5,
    AllReceivedGems = 6,
    TotalReceivedMoney = 7,
    TotalSpentMoney = 8,
    TotalTimeInGame = 9,
};

// Values and texts are paired by hand: renaming a value leaves its text as it was until the string
// is changed too.
template <> struct sky::EnumMembers<PlayerInfoType> {
    using E = PlayerInfoType;
    static constexpr std::pair<E, std::string_view> list[] = {
        {E::Money, "Money"},
        {E::Gems, "Gems"},
        {E::Experience, "Experience"},
        {E::LvL, "LvL"},
        {E::VipLvL, "VipLvL"},
        {E::UpgradePoints, "UpgradePoints"},
        {E::AllReceivedGems, "AllReceivedGems"},
        {E::TotalReceivedMoney, "TotalReceivedMoney"},
        {E::TotalSpentMoney, "TotalSpentMoney"},
        {E::TotalTimeInGame, "TotalTimeInGame"},
    };
};

class PlayerInfoManager : public sky::Component {
public:
    static constexpr int UniversalMaxValue = 1000000;
    // Just under the largest 32-bit int, 2147483647, which leaves 483647 of room above the cap.
    static constexpr int MoneyMaxValue = 2147000000;
    static constexpr int VipLvLmaxValue = 5;
    static constexpr int LevelMaxValue = 50;
    static constexpr float MoneyVipMultipler = 10;
    static constexpr float ExpVipMultipler = 20;
    static constexpr const char* SavedInfoSubstring = "PlayerInfo";

    // One counter's value, limits and saving state. It stores neither its type nor its listeners,
    // so an item alone cannot tell which counter it is; the manager's maps supply that.
    class InfoItem {
    public:
        int minValue = 0;
        int maxValue = UniversalMaxValue;
        float vipMultipler = 1;
        // Smallest rise since the last save that AvaibleToSave accepts.
        int changeToSave = 1;
        int currentValue = 0;
        int lastSavedValue = 0;
        int lastValueChange = 0;

        InfoItem() = default;
        // The saved value starts equal to the current one, so with a positive threshold a new item
        // has nothing to save yet.
        InfoItem(int startValue, int min, int max, float vipMult, int changeToSaveValue)
            : minValue(min), maxValue(max), vipMultipler(vipMult), changeToSave(changeToSaveValue),
              currentValue(startValue), lastSavedValue(startValue) {}
        // A copy that starts a new saving period at the other's current value.
        static InfoItem CopyOf(const InfoItem& other);

        int Value() const { return currentValue; }
        // Turned into a difference so that setting and changing share one path: from 300,
        // SetValue(500) passes 200. The false leaves the VIP factor out, since the caller names a
        // final value and not a gain.
        void SetValue(int value) { ChangeCurrentValue(value - currentValue, false); }
        void ChangeCurrentValue(int amount, bool useVipMultipler);
        float GetVipMult() const;
        int GetMaxValue() const { return maxValue; }
        int GetLastValueChange() const { return lastValueChange; }
        // With a threshold of 100 and 500 last saved, 599 gives 99 and fails, while 600 passes; a
        // value below 500 gives a negative difference and fails too. The widening keeps the
        // subtraction from overflowing when one value is near the int maximum and the other is
        // negative.
        bool AvaibleToSave() const {
            return static_cast<long long>(currentValue) - lastSavedValue >= changeToSave;
        }
        // Makes the current value the base that the next AvaibleToSave measures from.
        void OnValueSave() { lastSavedValue = currentValue; }
    };

    using OnInfoValueChanged = std::function<void(int)>;
    using ListenerId = uint64_t;

    static const std::map<PlayerInfoType, InfoItem>& ItemDefaultValues();
    static const std::vector<PlayerInfoType>& NotClearedInfo();
    static PlayerInfoManager* Instance() { return s_instance.Get(); }
    static std::string Key(PlayerInfoType type);

    std::map<PlayerInfoType, InfoItem> InfoItems;

    // Static counters over the registered instance.
    static int Money() { return Get(PlayerInfoType::Money); }
    static void SetMoney(int v) { Set(PlayerInfoType::Money, v); }
    static int Gems() { return Get(PlayerInfoType::Gems); }
    static void SetGems(int v) { Set(PlayerInfoType::Gems, v); }
    // Spelled differently from the enum value AllReceivedGems, but the same counter.
    static int AllRecievedGems() { return Get(PlayerInfoType::AllReceivedGems); }
    static void SetAllRecievedGems(int v) { Set(PlayerInfoType::AllReceivedGems, v); }
    static int Experience() { return Get(PlayerInfoType::Experience); }
    static void SetExperience(int v) { Set(PlayerInfoType::Experience, v); }
    static int Level() { return Get(PlayerInfoType::LvL); }
    static void SetLevel(int v) { Set(PlayerInfoType::LvL, v); }
    static int VipLevel() { return Get(PlayerInfoType::VipLvL); }
    static void SetVipLevel(int v) { Set(PlayerInfoType::VipLvL, v); }
    static int UpgradePoints() { return Get(PlayerInfoType::UpgradePoints); }
    static void SetUpgradePoints(int v) { Set(PlayerInfoType::UpgradePoints, v); }
    static int TotalReceivedMoney() { return Get(PlayerInfoType::TotalReceivedMoney); }
    static void SetTotalReceivedMoney(int v) { Set(PlayerInfoType::TotalReceivedMoney, v); }
    static int TotalSpentMoney() { return Get(PlayerInfoType::TotalSpentMoney); }
    static void SetTotalSpentMoney(int v) { Set(PlayerInfoType::TotalSpentMoney, v); }
    static int TotalTimeInGame() { return Get(PlayerInfoType::TotalTimeInGame); }
    static void SetTotalTimeInGame(int v) { Set(PlayerInfoType::TotalTimeInGame, v); }

    int GetInfoValue(PlayerInfoType type) const;
    void SetInfoValue(PlayerInfoType type, int value);
    void ChangeInfoValue(PlayerInfoType type, int amount, bool useVipMultipler);
    int GetMaxValue(PlayerInfoType type) const;
    float GetVipMult(PlayerInfoType type) const;
    float GetVipMult(PlayerInfoType type, int vipLevel) const;
    int GetVipAmount(PlayerInfoType type, int amount) const;
    void AddSpendMoney(int money);
    // Keep the returned id: two std::function objects cannot be compared with each other, so a
    // listener is taken off by its type and id.
    ListenerId AddOnValueChangedEvent(PlayerInfoType type, OnInfoValueChanged listener);
    void RemoveOnValueChangedEvent(PlayerInfoType type, ListenerId id);
    void SaveAllInfoValues();
    static void ClearPlayerInfo();
    void InitInfoDictionary();

    void Awake() override;
    void OnDestroy() override;

private:
    static int Get(PlayerInfoType t);
    static void Set(PlayerInfoType t, int v);
    void CallChangeEvents(PlayerInfoType type);
    void SaveItemInfoValue(PlayerInfoType type);
    void OnSceneLoaded(const std::string& name);
    void OnSceneUnloaded(const std::string& name);

    struct Listener {
        ListenerId id;
        OnInfoValueChanged fn;
    };
    // inline lets the member be defined here in the header, with one object shared by all files
    // that include it.
    static inline SceneInstance<PlayerInfoManager> s_instance;
    std::map<PlayerInfoType, std::vector<Listener>> infoEvents;
    ListenerId m_nextListener = 0;
};
