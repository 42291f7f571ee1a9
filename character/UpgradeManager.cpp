/*
 * Shows stat levels and trades upgrade points for raises. Enabling the screen builds the tabs and
 * opens the first group; choosing a tab rebuilds the rows as records that pair a view with its
 * stat entry. A raise button leads to RaiseStat, which spends a point, saves the level, updates
 * the hero and refreshes the rows in place. Levels and points are read from StatsManager and
 * PlayerInfoManager each time, so the records hold no progress of their own.
 */
#include "character/UpgradeManager.h"

#include "character/PlayerInfoManager.h"
#include "character/PlayerInteractionsManager.h"
#include "character/PlayerManager.h"
#include "character/Player.h"
#include "foundation/ExtensionMethods.h"
#include "frontend/TabViewController.h"
#include "platform/core/Engine.h"
#include "platform/ui/Graphic.h"
#include "platform/ui/Selectable.h"

#include <algorithm>
#include <cctype>

StatIcon StatIconList::GetDefinition(StatsList stat) const {
    if (m_Details)
        for (auto& d : *m_Details)
            if (d.statType == stat) return d;
    return {};
}

void StatGroupButton::SetIcon(const std::string& icon) {
    if (m_Icon) m_Icon->sprite = icon;
}

void StatItemView::SetIcon(const std::string& icon) {
    if (m_Icon) m_Icon->sprite = icon;
}
void StatItemView::SetName(const std::string& name) {
    if (m_NameLabel) m_NameLabel->text = name;
}
void StatItemView::SetColorPlus(const sky::Color& color) {
    if (m_RaiseButton)
        if (auto* g = m_RaiseButton->targetGraphic.Get()) g->color = color;
}
void StatItemView::SetMaxProgress(float value) {
    if (!m_ProgressBar) return;
    m_ProgressBar->SetMinValue(0);
    m_ProgressBar->SetMaxValue(value);
}
void StatItemView::SetProgress(float value) {
    if (m_ProgressBar) m_ProgressBar->SetValue(value);
}
void StatItemView::SetActivePlus(bool active) {
    if (m_PlusBackground) m_PlusBackground->SetActive(active);
}

void UpgradeManager::OnEnable() {
    m_PlayerInteractionsManager = PlayerInteractionsManager::Find();
    m_CurrentGroup = 0;
    if (!m_PlayerInteractionsManager) return; // without a hero the screen stays empty
    BuildTabs();
    SetGroup(0);
}

// The level is an index into the stat's values, so the last index is the ceiling. With 5 values a
// level of 3 can rise and 4 can't; an empty list gives -1, which no level from zero up is below.
bool UpgradeManager::CanRaiseStat(const StatsMas& stat) const {
    int last = static_cast<int>(stat.values.size()) - 1;
    return StatsManager::GetStat(stat.stat) < last && PlayerInfoManager::UpgradePoints() > 0;
}

void UpgradeManager::RaiseStat(StatsMas& stat) {
    // Tested again here, since this public method can be called without going through a button
    // that RefreshRows has locked.
    if (!CanRaiseStat(stat)) return;
    PlayerInfoManager::SetUpgradePoints(PlayerInfoManager::UpgradePoints() - 1);
    StatsManager::SaveStat(stat.stat, StatsManager::GetStat(stat.stat) + 1);
    // The hero's maxima follow the new value, and raising any stat refills his health.
    if (PlayerManager* players = PlayerManager::Find())
        if (Player* hero = players->Hero()) hero->UpdateStats(true);
    // Refreshes all rows, not just the raised one: spending the last point locks the others too.
    RefreshRows();
}

void UpgradeManager::BuildTabs() {
    // The screen can be enabled many times, so the old buttons and tab entries go first or they
    // would pile up.
    if (m_TabButtonHolder) ExtensionMethods::DestroyChildrens(m_TabButtonHolder->transform());
    if (m_TabController) m_TabController->Clear();
    for (size_t i = 0; i < m_StatGroups.size(); ++i) {
        if (!m_TabButtonHolder || m_StatGroupButtonObject.empty()) break;
        auto* o = sky::Instantiate(m_StatGroupButtonObject, sky::Vec3::zero, sky::Quat::Identity(),
                                   m_TabButtonHolder.Get());
        auto* button = o ? o->GetComponent<StatGroupButton>() : nullptr;
        if (!button) continue;
        button->SetIcon(m_StatGroups[i]->m_Icon);
        // The listener copies this index, so each button keeps its own group after the loop has
        // moved on.
        int index = static_cast<int>(i);
        if (button->m_Button) button->m_Button->onClick.AddListener(this, [this, index] { SetGroup(index); });
        // The screen selects its tabs by index (`m_CurrentTab`), so a tab observes nothing.
        if (m_TabController) m_TabController->AddTabObserver(button->m_Background.Get(), o, nullptr);
    }
}

void UpgradeManager::SetGroup(int index) {
    m_CurrentGroup = index;
    if (m_TabController) m_TabController->m_CurrentTab = index;
    BuildRows();
    RefreshRows();
}

void UpgradeManager::BuildRows() {
    if (m_ContentHolder) ExtensionMethods::DestroyChildrens(m_ContentHolder->transform());
    // Dropped together with the views they name, and before the range check, so an index out of
    // range leaves an empty list.
    m_Records.clear();
    if (m_CurrentGroup < 0 || m_CurrentGroup >= static_cast<int>(m_StatGroups.size())) return;
    auto& group = *m_StatGroups[static_cast<size_t>(m_CurrentGroup)];
    for (int i = 0; i < group.Count(); ++i) {
        StatsList stat = group.Item(i);
        StatIcon def = m_StatDefenition->GetDefinition(stat);
        StatsMas* mas = m_StatList->GetStatMas(stat);
        if (!mas) continue;
        StatItemView* view = nullptr;
        if (m_ContentHolder && !m_StatItemViewObject.empty())
            if (auto* o = sky::Instantiate(m_StatItemViewObject, sky::Vec3::zero, sky::Quat::Identity(),
                                           m_ContentHolder.Get()))
                view = o->GetComponent<StatItemView>();
        if (view) {
            view->SetIcon(def.icon);
            std::string upper = def.statShowName;
            // The lambda takes an unsigned char because toupper is undefined for most negative
            // values, which a plain char may hold.
            std::transform(upper.begin(), upper.end(), upper.begin(),
                           [](unsigned char c) { return std::toupper(c); });
            view->SetName(upper);
            if (view->m_RaiseButton)
                view->m_RaiseButton->onClick.AddListener(this, [this, mas] { RaiseStat(*mas); });
        }
        // A row without a view is still recorded; RefreshRows skips it.
        m_Records.push_back({view, mas});
    }
}

void UpgradeManager::RefreshRows() {
    for (auto& r : m_Records) {
        bool can = CanRaiseStat(*r.stat);
        StatItemView* view = r.view.Get();
        if (!view) continue;
        // Matches the level index: 5 values make a bar from 0 to 4.
        view->SetMaxProgress(static_cast<float>(r.stat->values.size()) - 1.0f);
        view->SetProgress(static_cast<float>(StatsManager::GetStat(r.stat->stat)));
        view->SetActivePlus(can);
        if (view->m_RaiseButton) view->m_RaiseButton->SetInteractable(can);
        view->SetColorPlus(can ? m_ColorCanRaise : m_ColorCanNotRaise);
    }
}
