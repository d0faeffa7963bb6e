// Activation order, the frame order, error boundaries and searches.

#include <gtest/gtest.h>

#include "engine/core/world.h"
#include "engine/runner/headless_runner.h"
#include "support/recorder.h"

using engine::Object;
using engine::World;
using test::Recorder;

namespace {

// Stands in for the level manager: the value it holds when it starts is what
// the chosen level wrote while the scene was being enabled.
class Manager : public engine::Component {
    ENGINE_COMPONENT(Manager)
public:
    int level = 0;
    // Starts at -1, a value the tests never write to level, so a 0 found here later means on_start
    // ran and read the untouched default.
    int level_seen_at_start = -1;

private:
    void on_start() override { level_seen_at_start = level; }
};

// Stands in for a level's configuration: writes its number when enabled.
class LevelConfig : public engine::Component {
    ENGINE_COMPONENT(LevelConfig)
public:
    engine::Handle<Manager> manager;
    int number = 0;

private:
    void on_enable() override { manager->level = number; }
};

// Stands in for the level selector: turns the chosen level on from its own enabled hook.
class Selector : public engine::Component {
    ENGINE_COMPONENT(Selector)
public:
    std::vector<engine::Handle<Object>> levels;
    int chosen = 0;

private:
    // Activates the level from inside the selector's own enable hook, so one activation runs
    // nested in another. The index counts from zero: with Level1 to Level3 added in order, 1 picks
    // Level2. at() throws std::out_of_range on a bad index.
    void on_enable() override { levels.at(static_cast<std::size_t>(chosen))->set_active(true); }
};

// The count goes up before the throw, so it shows how often the hook was entered although it never
// returns normally.
class Thrower : public engine::Component {
    ENGINE_COMPONENT(Thrower)
public:
    int updates = 0;

private:
    void update() override {
        ++updates;
        throw std::runtime_error("boom");
    }
};

// Writes only its update hook into the journal; the other hooks are the base's.
class UpdatesOnly : public engine::Component {
    ENGINE_COMPONENT(UpdatesOnly)
public:
    UpdatesOnly(test::Journal j, std::string label) : journal(std::move(j)), label(std::move(label)) {}
    test::Journal journal;
    std::string label;

private:
    void update() override { journal->push_back(label + ".update"); }
};

// The test that uses this leaves the handle unset, so dereferencing it in the start hook throws
// and the assignment is not reached.
class Reaches : public engine::Component {
    ENGINE_COMPONENT(Reaches)
public:
    engine::Handle<Manager> target;

private:
    void on_start() override { target->level = 1; }
};

// The builder only sets the scene up; the hooks run once it returns. Create and enable come as a
// pair per component, a1 before a2, and a parent's components before its child's, while the starts
// wait for the first tick. The inactive object leaves no entry, not even a create.
TEST(Lifecycle, SceneLoadRunsEveryCreateAndEnableBeforeAnyStartInHierarchyOrder) {
    World world;
    auto journal = test::make_journal();
    world.load_scene_now("test", [&](engine::Scene& s) {
        Object& a = s.create_object("a");
        a.add_component<Recorder>(journal, "a1");
        a.add_component<Recorder>(journal, "a2");
        Object& child = s.create_object("child", &a);
        child.add_component<Recorder>(journal, "c");
        Object& off = s.create_object("off");
        off.set_active(false);
        off.add_component<Recorder>(journal, "off");
        s.create_object("b").add_component<Recorder>(journal, "b");
    });
    EXPECT_EQ(*journal, (std::vector<std::string>{"a1.create", "a1.enable", "a2.create", "a2.enable", "c.create",
                                                  "c.enable", "b.create", "b.enable"}));
    journal->clear();
    world.tick(0.01f);  // no physics step yet at 0.01 s
    EXPECT_EQ(*journal, (std::vector<std::string>{"a1.start", "a2.start", "c.start", "b.start", "a1.update",
                                                  "a2.update", "c.update", "b.update", "a1.late", "a2.late",
                                                  "c.late", "b.late"}));
}

// The selector's enable hook turns Level2 on, that level's enable hook writes 2 into the manager,
// and the manager's start reads it in the first tick. The selector's object is created before the
// manager's, so the write lands before the manager's own turn in hierarchy order.
TEST(Lifecycle, NestedActivationWritesBeforeTheManagerStarts) {
    World world;
    Manager* manager = nullptr;
    world.load_scene_now("level", [&](engine::Scene& s) {
        Object& selector_object = s.create_object("LevelSelector");
        Object& manager_object = s.create_object("LevelManager");
        manager = &manager_object.add_component<Manager>();
        auto& selector = selector_object.add_component<Selector>();
        for (int n = 1; n <= 3; ++n) {
            Object& level = s.create_object("Level" + std::to_string(n));
            // Inactive from the start, so a level's enable hook stays silent until the selector
            // turns it on. Were all three active, each would write its number during the load.
            level.set_active(false);
            auto& config = level.add_component<LevelConfig>();
            config.manager = *manager;
            config.number = n;
            selector.levels.emplace_back(level);
        }
        selector.chosen = 1;
    });
    world.tick(0.016f);
    // -1 would mean no start at all, 0 a start before the level's write.
    EXPECT_EQ(manager->level_seen_at_start, 2);
    EXPECT_TRUE(world.scene().find("Level2")->active_in_hierarchy());
    EXPECT_EQ(world.scene().find("Level3"), nullptr);  // inactive objects are not found
}

TEST(Lifecycle, PhysicsStepsRunBeforeUpdatesAndAStartPrecedesTheFirstStep) {
    World world;
    auto journal = test::make_journal();
    world.load_scene_now("test", [](engine::Scene&) {});
    world.scene().create_object("late").add_component<Recorder>(journal, "r");
    // Drops the create and enable entries, which adding a component to a loaded scene has already
    // written before any tick.
    journal->clear();
    world.tick(0.02f);
    EXPECT_EQ(*journal, (std::vector<std::string>{"r.start", "r.fixed", "r.update", "r.late"}));
}

TEST(Lifecycle, EachHookRunsInTheOrderComponentsBeganRunningAndSkipsThoseWithoutIt) {
    World world;
    auto journal = test::make_journal();
    Recorder* first = nullptr;
    world.load_scene_now("test", [&](engine::Scene& s) {
        first = &s.create_object("a").add_component<Recorder>(journal, "a");
        s.create_object("b").add_component<UpdatesOnly>(journal, "b");
        s.create_object("c").add_component<Recorder>(journal, "c");
    });
    world.tick(0.005f);
    journal->clear();
    world.tick(0.005f);
    EXPECT_EQ(*journal, (std::vector<std::string>{"a.update", "b.update", "c.update", "a.late", "c.late"}));

    // Enabled again, it runs after the others in every hook.
    journal->clear();
    // Disabling and enabling takes a out of the running order and puts it back at the end, with no
    // second start. The ticks so far add up to 0.01 s, so 0.02 s more brings one physics step,
    // seen as one fixed entry each for c and a.
    first->set_enabled(false);
    first->set_enabled(true);
    world.tick(0.02f);
    EXPECT_EQ(*journal, (std::vector<std::string>{"a.disable", "a.enable", "c.fixed", "a.fixed", "b.update",
                                                  "c.update", "a.update", "c.late", "a.late"}));
}

TEST(Lifecycle, DeactivationDisablesTheSubtreeAndReactivationDoesNotStartAgain) {
    World world;
    auto journal = test::make_journal();
    Object* parent = nullptr;
    world.load_scene_now("test", [&](engine::Scene& s) {
        parent = &s.create_object("p");
        parent->add_component<Recorder>(journal, "p");
        s.create_object("c", parent).add_component<Recorder>(journal, "c");
    });
    world.tick(0.01f);
    journal->clear();
    // One call on the parent disables the child's component too, parent first. The tick that
    // follows adds nothing to the journal, and after reactivation the entries go from enable
    // straight to update, without a create or a start.
    parent->set_active(false);
    world.tick(0.01f);
    parent->set_active(true);
    world.tick(0.01f);
    EXPECT_EQ(*journal, (std::vector<std::string>{"p.disable", "c.disable", "p.enable", "c.enable", "p.update",
                                                  "c.update", "p.late", "c.late"}));
}

TEST(Lifecycle, DisabledComponentIsCreatedButNotEnabledOrUpdated) {
    World world;
    auto journal = test::make_journal();
    Recorder* r = nullptr;
    world.load_scene_now("test", [&](engine::Scene& s) {
        r = &s.create_object("o").add_component<Recorder>(journal, "r");
        // Set inside the builder, before the hooks run, so the load calls create but not enable.
        // An inactive object differs: its components do not get create either. The start waits as
        // well and comes in the first tick after enabling.
        r->set_enabled(false);
    });
    world.tick(0.005f);
    EXPECT_EQ(*journal, (std::vector<std::string>{"r.create"}));
    r->set_enabled(true);
    world.tick(0.005f);
    EXPECT_EQ(*journal, (std::vector<std::string>{"r.create", "r.enable", "r.start", "r.update", "r.late"}));
}

TEST(Lifecycle, AThrowingHookIsLoggedWithComponentAndHookAndTheFrameGoesOn) {
    World world;
    auto journal = test::make_journal();
    Thrower* thrower = nullptr;
    world.load_scene_now("test", [&](engine::Scene& s) {
        // Created before the recorder, so its update throws ahead of g.update in each frame;
        // eleven g.update entries show that the exception stops neither the rest of the frame nor
        // the later frames.
        thrower = &s.create_object("bad").add_component<Thrower>();
        s.create_object("good").add_component<Recorder>(journal, "g");
    });
    engine::LogCapture log;
    for (int frame = 0; frame < 11; ++frame) world.tick(0.01f);
    EXPECT_EQ(thrower->updates, 11);
    EXPECT_EQ(std::count(journal->begin(), journal->end(), "g.update"), 11);
    // Written once, and the repeats counted rather than flooding the log.
    const std::string line = "Exception in Thrower.update on 'bad': boom";
    // Eleven identical exceptions make two lines: the first in full, then one counting the other
    // ten. ASSERT stops on a wrong count before the lines are indexed.
    ASSERT_EQ(log.lines().size(), 2u);
    EXPECT_EQ(log.lines()[0].text, line);
    EXPECT_EQ(log.lines()[1].text, line + " (repeated 10 times)");
}

TEST(Lifecycle, AWorldHoldsOneSystemOfEachType) {
    World world;
    struct Pass : engine::System {};
    // The world takes ownership; the reference is kept to compare addresses. The refused second
    // add must leave this instance in place, and ensure_system must return it rather than build
    // another.
    Pass& pass = world.add_system(std::make_unique<Pass>());
    EXPECT_THROW(world.add_system(std::make_unique<Pass>()), std::logic_error);
    EXPECT_EQ(world.system<Pass>(), &pass);
    EXPECT_EQ(&world.ensure_system<Pass>(), &pass);
}

TEST(Lifecycle, AMissingReferenceEndsOnlyTheHookThatNeededIt) {
    World world;
    Manager* manager = nullptr;
    world.load_scene_now("test", [&](engine::Scene& s) {
        s.create_object("r").add_component<Reaches>();  // target never set
        // Starts in the same tick as the failing component and after it, so a 0 in
        // level_seen_at_start, not -1, shows that the failed hook did not hold this one up.
        manager = &s.create_object("m").add_component<Manager>();
    });
    engine::LogCapture log;
    world.tick(0.01f);
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_NE(log.lines()[0].text.find("Exception in Reaches.on_start on 'r': missing reference to"),
              std::string::npos);
    EXPECT_NE(log.lines()[0].text.find("Manager"), std::string::npos);
    EXPECT_EQ(manager->level_seen_at_start, 0);
}

TEST(Lifecycle, SearchesByTypeTagAndNameSkipInactiveObjectsAndTemplates) {
    World world;
    // Three managers exist, but only the one on b counts: this one belongs to a template and the
    // one on off is inactive. Likewise three objects carry the tag and two are found, a ahead of
    // its child b.
    world.templates().create_object("hidden").add_component<Manager>();
    world.load_scene_now("test", [&](engine::Scene& s) {
        Object& off = s.create_object("off");
        off.set_active(false);
        off.set_tag("Enemy");
        off.add_component<Manager>().level = 1;
        Object& a = s.create_object("a");
        a.set_tag("Enemy");
        Object& b = s.create_object("b", &a);
        b.set_tag("Enemy");
        b.add_component<Manager>().level = 2;
    });
    ASSERT_NE(world.find_first<Manager>(), nullptr);
    EXPECT_EQ(world.find_first<Manager>()->level, 2);
    EXPECT_EQ(world.find_all_with_tag("Enemy").size(), 2u);
    EXPECT_EQ(world.find_with_tag("Enemy")->name(), "a");
    EXPECT_EQ(world.find("hidden"), nullptr);
    EXPECT_EQ(world.find("b")->get_component_in_parent<Manager>()->level, 2);
}

TEST(Lifecycle, MessagesGoUpwardsAndNeedNoReceiver) {
    class Hit : public engine::Component {
        ENGINE_COMPONENT(Hit)
    public:
        float total = 0.0f;
        // The name is checked before the cast, so a message without an argument, like the second
        // one sent below, is turned away before any_cast could throw. The cast needs exactly a
        // float, which is why the sender passes 12.5f.
        bool on_message(std::string_view name, const std::any& argument) override {
            if (name != "ApplyDamage") return false;
            total += std::any_cast<float>(argument);
            return true;
        }
    };
    World world;
    Hit* root_hit = nullptr;
    Object* leaf = nullptr;
    world.load_scene_now("test", [&](engine::Scene& s) {
        Object& root = s.create_object("root");
        root_hit = &root.add_component<Hit>();
        leaf = &s.create_object("leaf", &s.create_object("mid", &root));
    });
    leaf->send_message_upwards("ApplyDamage", 12.5f);
    leaf->send_message_upwards("NobodyListens");
    EXPECT_FLOAT_EQ(root_hit->total, 12.5f);
}

TEST(Lifecycle, QuitRunsTheQuitHooks) {
    class Saver : public engine::Component {
        ENGINE_COMPONENT(Saver)
    public:
        bool saved = false;

    private:
        void on_application_quit() override { saved = true; }
    };
    World world;
    Saver* saver = nullptr;
    world.load_scene_now("test", [&](engine::Scene& s) { saver = &s.create_object("s").add_component<Saver>(); });
    world.tick(0.01f);
    world.quit();
    EXPECT_TRUE(saver->saved);
    EXPECT_TRUE(world.quit_requested());
}

}  // namespace

// A final type is looked up in the world's index instead of a walk; the index
// must answer as the walk does whatever happens to the objects. Each object
// carries both kinds, so the two searches must land on the same object.
class Indexed final : public engine::Component {
    ENGINE_COMPONENT(Indexed)
};
class Walked : public engine::Component {
    ENGINE_COMPONENT(Walked)
};

// The stages share one world: each changes what is active or alive, then asks both searches again.
// Their order matters, as later stages rely on what earlier ones left.
TEST(Lifecycle, AFinalTypeFoundThroughTheIndexIsTheOneTheWalkFinds) {
    World world;
    auto both = [](Object& o) -> Object& {
        o.add_component<Indexed>();
        o.add_component<Walked>();
        return o;
    };
    Object& prefab = both(world.templates().create_object("prefab"));
    Object* first = nullptr;
    Object* second = nullptr;
    world.load_scene_now("one", [&](engine::Scene& s) {
        s.create_object("empty");
        first = &both(s.create_object("first"));
        // Nested under holder so that a later stage can turn off the parent and leave second
        // itself untouched.
        second = &both(s.create_object("second", &s.create_object("holder")));
    });
    // Runs both searches, fails the test if they disagree, and returns the index's answer, null
    // when nothing is found. The callers then check that the shared answer is also the right one.
    auto found = [&] {
        Indexed* i = world.find_first<Indexed>();
        Walked* w = world.find_first<Walked>();
        EXPECT_EQ(i ? &i->object() : nullptr, w ? &w->object() : nullptr);
        return i ? &i->object() : nullptr;
    };
    EXPECT_EQ(found(), first) << "several: the first in hierarchy order";
    first->set_active(false);
    EXPECT_EQ(found(), second);
    second->transform().parent()->object().set_active(false);
    EXPECT_EQ(found(), nullptr) << "under an inactive parent";
    Object& clone = world.instantiate(prefab);
    EXPECT_EQ(found(), &clone) << "a copy of a template, never the template";
    world.destroy(clone);
    world.tick(1.0f / 60.0f);
    EXPECT_EQ(found(), nullptr) << "destroyed";
    // Made active again and marked as surviving before the load, or it would go away with scene
    // one.
    first->set_active(true);
    world.dont_destroy_on_load(*first);
    world.load_scene_now("two", [&](engine::Scene& s) { both(s.create_object("third")); });
    EXPECT_EQ(found()->name(), "third") << "the active scene before the surviving objects";
    world.destroy(*world.find("third"));
    world.tick(1.0f / 60.0f);
    EXPECT_EQ(found(), first) << "the surviving object";
    // Only the components go; the object stays, so the index has to drop an entry without its
    // object being destroyed.
    world.destroy(*first->get_component<Indexed>());
    world.destroy(*first->get_component<Walked>());
    world.tick(1.0f / 60.0f);
    EXPECT_EQ(found(), nullptr) << "its components destroyed";
}
