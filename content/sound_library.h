#pragma once
// Every sound of the game by name, synthesized once and kept while in use
// (release_unused_sounds): the rifles' shots and mechanisms, an enemy's shot,
// impacts, the dinosaurs' cries and footsteps, people's death cry and
// footsteps, the helicopter's rotor and the
// jeep's engine, the interface click and the two music loops. Deterministic:
// a name always gives the same samples, whichever thread builds it. Safe to
// call from any thread.
//
// The sounds can be built on background threads, started at program start
// (start_sound_synthesis), so that a scene asking for them finds them made or
// under way; each is built once, by whichever thread gets to it first, and
// everyone who asks shares that one clip. The threads end with the program:
// after the one sound each may be building, they stop, and are joined when the
// library goes, before anything they use.

#include <cstddef>
#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_clip.h"

namespace content {

using SoundClip = std::shared_ptr<const engine::AudioClip>;

// The clip of that name; nullptr for a name the library does not know.
// Blocks until it is made: builds it on this thread unless another thread is
// already building it, in which case it waits for that one.
SoundClip sound(std::string_view name);

// The clip of that name as it will be: ready at once if it is made, else
// queued first for a background thread (started if need be). A name the
// library does not know gives a ready nullptr.
std::shared_future<SoundClip> sound_future(std::string_view name);

// Starts building every sound of sound_names() on background threads, in that
// order (the effects first, the music last), and returns at once. Calling it
// again does nothing.
void start_sound_synthesis();
// The same for just these names (unknown ones are skipped), so that sounds no
// scene plays cost neither time nor memory until somebody asks for them.
void start_sound_synthesis(const std::vector<std::string>& names);

// Builds the clip afresh, without the library; nullptr for an unknown name.
SoundClip synthesize_sound(std::string_view name);

// Every name the library knows, music last.
const std::vector<std::string>& sound_names();
bool is_music(std::string_view name);

// Builds every sound but the music now (start-up, behind the loading screen),
// so the first shot does not wait for its synthesis; with the background
// threads started, they and this thread share the work.
void preload_sounds();

// The bytes of sample data of the clips the library has made so far.
std::size_t sound_bytes();

// Lets go of every made clip that nobody but the library holds (the sounds
// of a scene that has gone); one asked for again is made again, the same.
// Returns the bytes of sample data let go.
std::size_t release_unused_sounds();

}  // namespace content
