#pragma once
// The pointer-lock flag shared by everything that shows or hides the mouse
// pointer; true makes the pointer visible.

class MouseLock {
public:
    static inline bool MouseLocked = false;
};
