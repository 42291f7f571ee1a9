/*
 * Keeps the quest state in BaseProfile, each value filed under the text of its enum member, so
 * renaming a member loses what is stored under the old name.
 */
#include "quests/QwestProfile.h"

#include "foundation/BaseProfile.h"
#include "quests/QwestProfileList.h"

namespace {

std::string Key(QwestProfileList member) {
    return sky::EnumName(member);
}

} // namespace

QwestProfile::StatusTable QwestProfile::QwestStatus() {
    return BaseProfile::ResolveValue(Key(QwestProfileList::QwestStatus), StatusTable{});
}

void QwestProfile::SetQwestStatus(const StatusTable& status) {
    BaseProfile::StoreValue(status, Key(QwestProfileList::QwestStatus));
}

void QwestProfile::AddCompleted(const std::string& name) {
    // The table is a copy, so an added name is kept only once SetQwestStatus writes the whole
    // table back.
    StatusTable status = QwestStatus();
    if (status.Find(name)) return;
    status.Set(name, true);
    SetQwestStatus(status);
}

bool QwestProfile::QwestArrow() {
    return BaseProfile::ResolveValue(Key(QwestProfileList::QwestArrow), true);
}

void QwestProfile::SetQwestArrow(bool show) {
    BaseProfile::StoreValue(show, Key(QwestProfileList::QwestArrow));
}
