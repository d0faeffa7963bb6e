#pragma once
// A backend that takes part in the frame: physics simulates in each physics
// step, navigation walks its agents after the frame updates, animation poses
// bones after that, a renderer draws.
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
    // After frame updates and due routines and delayed calls, with the frame's
    // scaled step: move what this frame's updates asked to move (navigation
    // agents walk here), so that animation poses the moved bodies.
    virtual void update(World& /*world*/, float /*delta*/) {}
    // After the systems' update: advance animation, run the IK pass.
    virtual void animate(World& /*world*/, float /*delta*/) {}
    // After late updates: draw the frame.
    virtual void render(World& /*world*/) {}
    // A scene finished loading and its objects were activated.
    virtual void scene_loaded(World& /*world*/, Scene& /*scene*/) {}
};

}  // namespace engine
