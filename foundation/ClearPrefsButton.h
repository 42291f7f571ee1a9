#pragma once
// Developer button: a click wipes the whole preferences store.

#include "platform/core/Component.h"

class ClearPrefsButton : public sky::Component {
public:
    void Click();
};
