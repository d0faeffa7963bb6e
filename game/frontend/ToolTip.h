#pragma once
// A hint that the scene decides to show or not: when it starts, the object
// hides itself if m_disableOnStart is set and shows itself otherwise.

#include "engine/core/component.h"

class ToolTip : public engine::Component {
    ENGINE_COMPONENT(ToolTip)
public:
    bool m_disableOnStart = true;

private:
    void on_start() override;
};
