#pragma once
// A parameterless event whose listeners the scene builders bind: a body's
// death, a trigger volume's enter and exit. Components nest their own named
// event type on it (DamageManager::CustomEventClass,
// EnterExitScrpt::TriggerEvents).

#include <functional>
#include <utility>
#include <vector>

class SceneEvent {
public:
    void AddListener(std::function<void()> listener) { listeners.push_back(std::move(listener)); }
    // Calls every bound listener, in the order they were bound.
    void Invoke() const {
        for (const auto& listener : listeners) listener();
    }

private:
    std::vector<std::function<void()>> listeners;
};
