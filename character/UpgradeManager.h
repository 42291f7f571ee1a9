#pragma once
// The upgrade screen: tabs of stat groups, one row per stat with its progress and a raise button that
// spends an upgrade point.

#include "character/StatsList.h"
#include "character/StatsManager.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Object.h"

#include <memory>
#include <string>
#include <vector>

namespace sky {
class Button;
class Image;
class Slider;
class Text;
class SceneObject;
} // namespace sky
class TabViewController;
class PlayerInteractionsManager;

class UpgradeGroup : public BaseListScriptable<StatsList> {
public:
    std::string m_Icon;
};

struct StatIcon {
    std::string icon;
    StatsList statType = StatsList::none;
    std::string statShowName;
    float statMinBonusValue = 0.0f;
    float statMaxBonusValue = 0.0f;
};

class StatIconList : public BaseListScriptable<StatIcon> {
public:
    // The first definition of the stat, or an empty record.
    StatIcon GetDefinition(StatsList stat) const;
};

class StatGroupButton : public sky::Component {
public:
    sky::Ref<sky::Image> m_Icon;
    sky::Ref<sky::Button> m_Button;
    sky::Ref<sky::Image> m_Background;
    void SetIcon(const std::string& icon);
};

class StatItemView : public sky::Component {
public:
    sky::Ref<sky::Image> m_Icon;
    sky::Ref<sky::Slider> m_ProgressBar;
    sky::Ref<sky::Text> m_NameLabel;
    sky::Ref<sky::SceneObject> m_PlusBackground;
    sky::Ref<sky::Button> m_RaiseButton;
    void SetIcon(const std::string& icon);
    void SetName(const std::string& name);
    void SetColorPlus(const sky::Color& color);
    void SetMaxProgress(float value);
    void SetProgress(float value);
    void SetActivePlus(bool active);
};

class UpgradeManager : public sky::Component {
public:
    sky::Color m_ColorCanRaise = sky::Color::Green();
    sky::Color m_ColorCanNotRaise = sky::Color::Gray();
    std::vector<std::shared_ptr<UpgradeGroup>> m_StatGroups;
    std::shared_ptr<StatIconList> m_StatDefenition = std::make_shared<StatIconList>();
    std::shared_ptr<UpgradeList> m_StatList = std::make_shared<UpgradeList>();
    sky::Ref<TabViewController> m_TabController;
    std::string m_StatGroupButtonObject; // templates
    std::string m_StatItemViewObject;
    sky::Ref<sky::SceneObject> m_TabButtonHolder;
    sky::Ref<sky::SceneObject> m_ContentHolder;

    // A row: its view (made from a template, so it may be destroyed first) and its entry of `m_StatList`.
    struct Record {
        sky::Ref<StatItemView> view;
        StatsMas* stat;
    };
    const std::vector<Record>& Records() const { return m_Records; }
    int CurrentGroup() const { return m_CurrentGroup; }

    void OnEnable() override;
    bool CanRaiseStat(const StatsMas& stat) const;
    void RaiseStat(StatsMas& stat);
    void SetGroup(int index);

private:
    void BuildTabs();
    void BuildRows();
    void RefreshRows();

    sky::Ref<PlayerInteractionsManager> m_PlayerInteractionsManager;
    std::vector<Record> m_Records;
    int m_CurrentGroup = 0;
};
