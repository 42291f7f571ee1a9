#pragma once
// A level card of the progression screens: the level, its money and experience bonuses and the icons of
// the items it unlocks.

#include "platform/core/Component.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/Graphic.h"

#include <string>

class VipLevelView : public sky::Component {
public:
    sky::Ref<sky::Text> m_VipLevelLabel;
    sky::Ref<sky::Text> m_MoneyBonusLabel;
    sky::Ref<sky::Text> m_ExpBonusLabel;
    sky::Ref<sky::SceneObject> m_UnlockedItemsHolder;  // shown when the level unlocks items
    sky::Ref<sky::SceneObject> m_UnlockedItemsContent; // parent of the item icons

    void SetVipLevel(const std::string& text) { Set(m_VipLevelLabel, text); }
    void SetMoneyBonus(const std::string& text) { Set(m_MoneyBonusLabel, text); }
    void SetExpBonus(const std::string& text) { Set(m_ExpBonusLabel, text); }
    void ActivateUnlockItem(bool active) {
        if (m_UnlockedItemsHolder) m_UnlockedItemsHolder->SetActive(active);
    }
    sky::SceneObject* GetUnlockItemsContent() const { return m_UnlockedItemsContent.Get(); }

private:
    static void Set(const sky::Ref<sky::Text>& label, const std::string& text) {
        if (label) label->text = text;
    }
};
