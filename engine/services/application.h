#pragma once
// The game's way to end the run. Quitting is a request: the desktop loop polls
// it at the end of a frame and closes down, and a headless run or a test sees
// that (and how often) the game asked.

namespace engine {

class Application {
public:
    void request_quit();
    bool quit_requested() const { return quit_requests_ > 0; }
    int quit_requests() const { return quit_requests_; }

private:
    int quit_requests_ = 0;
};

}  // namespace engine
