#pragma once
// Where text sits inside its rectangle, shared by Text widgets and immediate labels.

namespace engine {

enum class TextAlign {
    upper_left,
    upper_center,
    upper_right,
    middle_left,
    middle_center,
    middle_right,
    lower_left,
    lower_center,
    lower_right,
};

}  // namespace engine
