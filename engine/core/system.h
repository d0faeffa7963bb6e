#pragma once
// A backend that takes part in the frame: physics simulates in each physics
// step, animation poses bones after the frame updates, a renderer draws.
// Systems are owned by the world and called in the order they were added.

namespace engine {

class World;
class Scene;

class System {
public:
    virtual ~System() = default;
    // Right after this frame's input is read, before any hook: the interface
    // turns touches into presses, drags and on-screen button states here.
    virtual void input(World& /*world*/) {}
    // After the step hooks of one physics step: simulate, then report contacts.
    virtual void physics_step(World& /*world*/, float /*step*/) {}
    // After frame updates and due routines: advance animation, run the IK pass.
    virtual void animate(World& /*world*/, float /*delta*/) {}
    // After late updates: draw the frame.
    virtual void render(World& /*world*/) {}
    // A scene finished loading and its objects were activated.
    virtual void scene_loaded(World& /*world*/, Scene& /*scene*/) {}
};

}  // namespace engine
