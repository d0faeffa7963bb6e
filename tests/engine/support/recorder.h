#pragma once
// A component that writes every hook it receives into a shared journal, so a
// test can assert on the exact order of calls.

#include <memory>
#include <string>
#include <vector>

#include "engine/core/world.h"

namespace test {

using Journal = std::shared_ptr<std::vector<std::string>>;

inline Journal make_journal() { return std::make_shared<std::vector<std::string>>(); }

class Recorder : public engine::Component {
    ENGINE_COMPONENT(Recorder)
public:
    Recorder(Journal j, std::string label) : journal(std::move(j)), label(std::move(label)) {}
    Journal journal;
    std::string label;

private:
    void note(const char* hook) { journal->push_back(label + "." + hook); }
    void on_create() override { note("create"); }
    void on_enable() override { note("enable"); }
    void on_start() override { note("start"); }
    void update() override { note("update"); }
    void fixed_update() override { note("fixed"); }
    void late_update() override { note("late"); }
    void on_disable() override { note("disable"); }
    void on_destroy() override { note("destroy"); }
};

}  // namespace test
