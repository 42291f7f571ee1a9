#pragma once
// Makes a map icon tappable: a tap on its collider reaches its mark.

#include "platform/core/Component.h"

class MarkForMiniMap;

class MarkButton : public sky::Component {
public:
    sky::Ref<MarkForMiniMap> mark;

    void Init(MarkForMiniMap* owner) { mark = owner; }
    void OnMarkClick();
};
