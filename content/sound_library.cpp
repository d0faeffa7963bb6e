#include "content/sound_library.h"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <exception>
#include <map>
#include <mutex>
#include <thread>

#include "content/dinosaur_sounds.h"
#include "content/effect_sounds.h"
#include "content/human_sounds.h"
#include "content/music.h"
#include "content/vehicle_sounds.h"
#include "content/weapon_sounds.h"

namespace content {

namespace {

std::vector<std::string> make_names() {
    std::vector<std::string> names;
    for (int id = 0; id < 8; ++id) names.push_back("rifle_shot_" + std::to_string(id));
    for (const char* n : {"bolt_open", "bolt_close", "charge_pull", "charge_release", "mag_out", "mag_in", "shell_drop",
                          "enemy_shot", "impact_flesh", "impact_rock", "impact_dirt", "impact_wood", "button_click", "human_death", "human_steps",
                          "rotor_loop", "jeep_engine_loop"})
        names.emplace_back(n);
    names.emplace_back("explosion");
    for (const DinosaurKind kind : all_dinosaur_kinds) {
        for (int v = 0; v < dinosaur_cry_variants; ++v) names.push_back(dinosaur_cry_name(kind, v));
        names.push_back(dinosaur_steps_name(kind));
    }
    names.emplace_back("menu_music");
    names.emplace_back("gameplay_music");
    return names;
}

std::shared_ptr<const engine::AudioClip> shared(engine::AudioClip clip) {
    return std::make_shared<const engine::AudioClip>(std::move(clip));
}

// One sound's build: whoever claims it builds it and keeps the promise; every
// asker holds the future. The promise and the claim are the library's, under
// its lock; the future is set once and only read afterwards.
struct Job {
    // Shared with the builder, so the job can be started afresh while a
    // build is still keeping its promise.
    std::shared_ptr<std::promise<SoundClip>> promise = std::make_shared<std::promise<SoundClip>>();
    std::shared_future<SoundClip> future = promise->get_future().share();
    bool claimed = false;

    bool made() const { return future.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }
};

class Library {
public:
    Library() {
        // The names first: as a static constructed before the library, they
        // are destroyed after it, so no worker can outlive them.
        for (const std::string& name : sound_names()) jobs_.try_emplace(name);
    }
    Library(const Library&) = delete;
    Library& operator=(const Library&) = delete;

    // At exit: the workers drop what is queued, finish the sound in hand and are joined.
    ~Library() {
        {
            const std::lock_guard lock(mutex_);
            stopping_ = true;
            queue_.clear();
        }
        wake_.notify_all();
        for (std::thread& t : workers_) t.join();
    }

    SoundClip get(std::string_view name) {
        const auto found = jobs_.find(name);
        if (found == jobs_.end()) return nullptr;
        Job& job = found->second;
        std::shared_future<SoundClip> clip;
        std::shared_ptr<std::promise<SoundClip>> mine;
        {
            const std::lock_guard lock(mutex_);
            if (!job.claimed) mine = job.promise;
            job.claimed = true;
            clip = job.future;
        }
        if (mine) build(found->first, *mine);
        return clip.get();
    }

    std::shared_future<SoundClip> future(std::string_view name) {
        const auto found = jobs_.find(name);
        if (found == jobs_.end()) {
            std::promise<SoundClip> none;
            none.set_value(nullptr);
            return none.get_future().share();
        }
        std::shared_future<SoundClip> clip;
        {
            const std::lock_guard lock(mutex_);
            if (!found->second.claimed && !stopping_) {
                // Ahead of the background order: somebody is waiting for this one.
                queue_.push_front(&found->first);
                start_workers();
            }
            clip = found->second.future;
        }
        wake_.notify_one();
        return clip;
    }

    // Made clips that only the library holds are let go; asked for again,
    // they are made again, the same.
    std::size_t release_unused() {
        const std::lock_guard lock(mutex_);
        std::size_t released = 0;
        for (auto& [name, job] : jobs_) {
            if (!job.made()) continue;
            try {
                const SoundClip& clip = job.future.get();
                if (!clip || clip.use_count() > 1) continue;
                released += clip->samples.size() * sizeof(std::int16_t);
            } catch (...) {
                // A build that failed is tried again once it is asked for again.
            }
            job = Job{};
        }
        return released;
    }

    void start_all() {
        {
            const std::lock_guard lock(mutex_);
            if (started_all_ || stopping_) return;
            started_all_ = true;
            for (const std::string& name : sound_names()) queue_.push_back(&jobs_.find(name)->first);
            start_workers();
        }
        wake_.notify_all();
    }

    // Queues the known names of `names` that nobody has started, in that order.
    void start(const std::vector<std::string>& names) {
        {
            const std::lock_guard lock(mutex_);
            if (stopping_) return;
            for (const std::string& name : names) {
                const auto found = jobs_.find(name);
                if (found == jobs_.end() || found->second.claimed) continue;
                if (std::find(queue_.begin(), queue_.end(), &found->first) == queue_.end())
                    queue_.push_back(&found->first);
            }
            if (queue_.empty()) return;
            start_workers();
        }
        wake_.notify_all();
    }

    std::size_t bytes() {
        const std::lock_guard lock(mutex_);
        std::size_t total = 0;
        for (const auto& [name, job] : jobs_) {
            if (!job.made()) continue;
            try {
                if (const SoundClip& clip = job.future.get()) total += clip->samples.size() * sizeof(std::int16_t);
            } catch (...) {
                // A build that failed holds no samples.
            }
        }
        return total;
    }

private:
    static void build(const std::string& name, std::promise<SoundClip>& promise) {
        // Only the claimer gets here, once; set outside the lock, the future
        // wakes everyone waiting.
        try {
            promise.set_value(synthesize_sound(name));
        } catch (...) {
            promise.set_exception(std::current_exception());
        }
    }

    // Under the lock. A few threads, kept until the library goes: more than
    // one core's worth would only slow down the scene being built meanwhile.
    void start_workers() {
        if (!workers_.empty()) return;
        const unsigned cores = std::thread::hardware_concurrency();
        const unsigned count = std::clamp(cores > 1 ? cores - 1 : 1u, 1u, 2u);
        for (unsigned i = 0; i < count; ++i) workers_.emplace_back([this] { work(); });
    }

    void work() {
        std::unique_lock lock(mutex_);
        for (;;) {
            wake_.wait(lock, [&] { return stopping_ || !queue_.empty(); });
            if (stopping_) return;
            const std::string* name = queue_.front();
            queue_.pop_front();
            Job& job = jobs_.find(*name)->second;
            if (job.claimed) continue;
            job.claimed = true;
            const std::shared_ptr<std::promise<SoundClip>> promise = job.promise;
            lock.unlock();
            build(*name, *promise);
            lock.lock();
        }
    }

    // Made in the constructor and never changed in shape after, so lookups need no lock.
    std::map<std::string, Job, std::less<>> jobs_;
    std::mutex mutex_;
    std::condition_variable wake_;
    std::deque<const std::string*> queue_;
    std::vector<std::thread> workers_;
    bool started_all_ = false;
    bool stopping_ = false;
};

Library& library() {
    static Library l;
    return l;
}

}  // namespace

const std::vector<std::string>& sound_names() {
    static const std::vector<std::string> names = make_names();
    return names;
}

bool is_music(std::string_view name) { return name == "menu_music" || name == "gameplay_music"; }

SoundClip synthesize_sound(std::string_view name) {
    for (int id = 0; id < 8; ++id)
        if (name == "rifle_shot_" + std::to_string(id)) return shared(rifle_shot_sound(id));
    if (name == "bolt_open") return shared(bolt_open_sound());
    if (name == "bolt_close") return shared(bolt_close_sound());
    if (name == "charge_pull") return shared(charge_pull_sound());
    if (name == "charge_release") return shared(charge_release_sound());
    if (name == "mag_out") return shared(mag_out_sound());
    if (name == "mag_in") return shared(mag_in_sound());
    if (name == "shell_drop") return shared(shell_drop_sound());
    if (name == "enemy_shot") return shared(enemy_shot_sound());
    if (name == "human_death") return shared(human_death_sound());
    if (name == "human_steps") return shared(human_steps_sound());
    if (name == "rotor_loop") return shared(rotor_loop_sound());
    if (name == "jeep_engine_loop") return shared(jeep_engine_loop_sound());
    if (name == "impact_flesh") return shared(impact_flesh_sound());
    if (name == "impact_rock") return shared(impact_rock_sound());
    if (name == "impact_dirt") return shared(impact_dirt_sound());
    if (name == "impact_wood") return shared(impact_wood_sound());
    if (name == "button_click") return shared(button_click_sound());
    if (name == "explosion") return shared(explosion_sound());
    if (name == "menu_music") return shared(menu_music());
    if (name == "gameplay_music") return shared(gameplay_music());
    for (const DinosaurKind kind : all_dinosaur_kinds) {
        for (int v = 0; v < dinosaur_cry_variants; ++v)
            if (name == dinosaur_cry_name(kind, v)) return shared(dinosaur_cry_sound(kind, v));
        if (name == dinosaur_steps_name(kind)) return shared(dinosaur_steps_sound(kind));
    }
    return nullptr;
}

SoundClip sound(std::string_view name) { return library().get(name); }

std::shared_future<SoundClip> sound_future(std::string_view name) { return library().future(name); }

void start_sound_synthesis() { library().start_all(); }

void start_sound_synthesis(const std::vector<std::string>& names) { library().start(names); }

void preload_sounds() {
    for (const auto& name : sound_names())
        if (!is_music(name)) sound(name);
}

std::size_t sound_bytes() { return library().bytes(); }

std::size_t release_unused_sounds() { return library().release_unused(); }

}  // namespace content
