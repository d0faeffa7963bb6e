#pragma once
// The star-rating prompt: choosing a star unlights the stars after it, and
// half a second later thanks the player (4 or 5 stars) or asks what to
// improve (1 to 3), closes the prompt and reports the rating.

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/time/routine.h"

namespace engine {
class Image;
}

class StarsPanel : public engine::Component {
    ENGINE_COMPONENT(StarsPanel)
public:
    // The star images, first star first.
    std::vector<engine::Handle<engine::Image>> totalStars;
    // The sprite of an unlit star.
    std::string starEmptyImage;
    // Shown after 4 or 5 stars.
    engine::Handle<engine::Object> feedBack;
    // Shown after 1 to 3 stars.
    engine::Handle<engine::Object> valuableFeedBack;
    // Set in the scene; the prompt does not use it.
    engine::Handle<engine::Object> mainRate;

    // `starsno`: the 0-based index of the chosen star.
    void starClicked(int starsno);

private:
    engine::Routine ShowFeedback(int starsno);
};
