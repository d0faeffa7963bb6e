#pragma once
// The privacy-policy link: opens the page in the system browser.

#include <string>

#include "engine/core/component.h"

class PrivacyPolicy : public engine::Component {
    ENGINE_COMPONENT(PrivacyPolicy)
public:
    // The page's address (a setting).
    std::string PrivacyPolicyLink;

    void PP__PrivacyPolicy();
};
