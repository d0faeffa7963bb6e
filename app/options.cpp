/*
 * Turns the words of the command line into an Options value and supplies the help text. A single
 * pass reads each option and pulls its value from the following word, with small strict parsers
 * for numbers, sizes and insets. The rules that involve several options run after that pass, so
 * the order on the command line doesn't affect them. The first problem found ends the parse with a
 * message in `error`.
 */
#include "app/options.h"

#include <charconv>

#include "game/scenes/build_list.h"
#include "game/scenes/city_table.h"

namespace app {

namespace {
// The whole text must be a number: from_chars stops at the first character it can't use, so "12px"
// leaves ptr at the 'p' and fails. Empty text, a leading space or plus sign, and a value too large
// for int fail too. A minus sign passes, so callers check the range.
bool parse_int(const std::string& text, int& out) {
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// "1280x720"
bool parse_size(const std::string& text, int& width, int& height) {
    // For "1280x720" x is 4, which gives "1280" and "720". A second 'x' lands in the height text
    // and fails there, as does a missing number on either side. The width may already be written
    // when the height is refused; parse_options then drops the whole result.
    const auto x = text.find('x');
    if (x == std::string::npos) return false;
    return parse_int(text.substr(0, x), width) && parse_int(text.substr(x + 1), height) && width >= 160 &&
           height >= 120 && width <= 16384 && height <= 16384;
}
// "120,0,40,30": four whole numbers of pixels, none below 0.
bool parse_insets(const std::string& text, std::array<float, 4>& out) {
    std::size_t start = 0;
    for (std::size_t i = 0; i < 4; ++i) {
        const std::size_t comma = text.find(',', start);
        // The first three numbers must be followed by a comma and the fourth must not. "1,2,3"
        // fails at i = 2, where no comma is left, and "1,2,3,4,5" fails at i = 3, where one still
        // is.
        if ((i < 3) != (comma != std::string::npos)) return false;
        int value = 0;
        if (!parse_int(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start), value) ||
            value < 0 || value > 4096)
            return false;
        out[i] = static_cast<float>(value);
        // After the fourth number comma is npos and this wraps to 0, which does no harm because
        // the loop ends there.
        start = comma + 1;
    }
    return true;
}
}  // namespace

// The numbers in this text are typed by hand, not taken from the code: the default size, the 600
// headless frames and screenshot frame 120 also stand in Options, and the ranges in parse_options.
// Change them together.
std::string usage() {
    return "Usage: dino_sniper [options]\n"
           "  --level N              level 1...15 to play (stored as the selected level); starts\n"
           "                         in that level unless --scene says otherwise\n"
           "  --scene NAME           scene to start in: splash (the front end, the default),\n"
           "                         GamePlay (the level scene) or Level_1 ... Level_10 (the\n"
           "                         city's missions)\n"
           "  --city N               city mission 1...10 to play: starts in its scene Level_N\n"
           "  --window WxH           window size in pixels (default 1280x720)\n"
           "  --fullscreen           start full screen (F11 or Alt+Enter switch at any time)\n"
           "  --safe-area L,T,R,B    the screen's safe area insets in pixels, as a phone with a\n"
           "                         notch or rounded corners has them: the interface keeps its\n"
           "                         controls inside, and the notch and corners are drawn black\n"
           "  --headless             run without a window, sound or GPU (also the fallback\n"
           "                         when there is no display)\n"
           "  --frames N             frames to run, then quit (headless default 600, 10 s at 60 fps)\n"
           "  --screenshot PATH      render a frame, write it to PATH as a PNG and quit; frames\n"
           "                         then advance a fixed 1/60 s so the picture is the same every run\n"
           "  --screenshot-frame N   the frame to save (default 120); with --press, counted from\n"
           "                         the last press\n"
           "  --press NAME           press the button of that name once it shows, as a finger\n"
           "                         would; give it again for more presses, done in turn\n"
           "                         (with --autoplay, once the mission is over)\n"
           "  --zoom N               press the briefing's OK as soon as it shows and set the\n"
           "                         scope's zoom slider to N (0 keeps the scope down)\n"
           "  --outcome HOW          press the briefing's OK, then end the mission: complete,\n"
           "                         time, bullets, health or wrong (the wrong animal killed)\n"
           "  --autoplay             headless: the autoplay bot plays the mission to its result\n"
           "  --fire-frame N         press the fire button at frame N (with --zoom, to take a\n"
           "                         screenshot of a shot)\n"
           "  --autoplay             the autoplay bot plays the mission to its result, headless;\n"
           "                         with --screenshot it plays in the window on fixed steps and\n"
           "                         takes the picture of its frame N\n"
           "  --lose-context-at N    destroy the GL context at frame N and make a new one, as a\n"
           "                         phone does with the game in the background\n"
           "  --stats                print frame statistics at the end: frames per second, frame\n"
           "                         times, time to the first interactive frame, scene load time\n"
           "                         and resident memory\n"
           "  --help                 this text\n"
           "Controls: drag to look, click the on-screen buttons, the wheel raises the scope and\n"
           "zooms, Left Shift holds breath, R reloads, Q switches rifle, Z/X/C/V adjust the\n"
           "scope, Space jumps, Escape pauses and resumes a hunt (in the menus it asks whether\n"
           "to quit).\n";
}

// An option given twice keeps its last value, except --press, which adds to a list. --help doesn't
// stop the pass, so a bad argument after it still makes the parse fail.
std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error) {
    Options o;
    bool scene_given = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        // Takes the next word whatever it looks like, even one that starts with "--". The pointer
        // refers into args, so nothing is copied until a caller stores it.
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            // Moving the loop's own index keeps the value from being read as an option next time
            // round. `a` still refers to the option's name, which the messages rely on.
            return &args[++i];
        };
        // Both limits are allowed values. `out` may hold a refused number when this returns false,
        // so a caller has to give up the parse, as they all do. With --level 20 the message reads
        // "--level needs a level from 1 to 15, not '20'".
        auto number = [&](const char* what, int lo, int hi, int& out) {
            const std::string* v = value(what);
            if (!v) return false;
            if (!parse_int(*v, out) || out < lo || out > hi) {
                error = a + " needs " + what + ", not '" + *v + "'";
                return false;
            }
            return true;
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--stats") {
            o.stats = true;
        } else if (a == "--autoplay") {
            o.autoplay = true;
        } else if (a == "--frames") {
            // Parsed into a plain int first because the field is optional: it stays unset unless a
            // valid number was given, and 0 counts as given.
            int n = 0;
            if (!number("a number of frames", 0, 1 << 30, n)) return std::nullopt;
            o.frames = n;
        } else if (a == "--scene") {
            const std::string* v = value("a scene name");
            if (!v) return std::nullopt;
            o.scene = *v;
            scene_given = true;
        } else if (a == "--level") {
            if (!number("a level from 1 to 15", 1, 15, o.level)) return std::nullopt;
        } else if (a == "--city") {
            // The upper limit comes from the city table, while the 10 in this message and in
            // usage() is fixed text.
            if (!number("a city mission from 1 to 10", 1, game::city_mission_count, o.city)) return std::nullopt;
        } else if (a == "--window") {
            const std::string* v = value("a size such as 1280x720");
            if (!v) return std::nullopt;
            if (!parse_size(*v, o.window_width, o.window_height)) {
                error = "--window needs a size such as 1280x720, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--safe-area") {
            const std::string* v = value("insets such as 120,0,40,30");
            if (!v) return std::nullopt;
            std::array<float, 4> insets{};
            if (!parse_insets(*v, insets)) {
                error = "--safe-area needs four pixel counts such as 120,0,40,30, not '" + *v + "'";
                return std::nullopt;
            }
            o.safe_area = insets;
        } else if (a == "--screenshot") {
            const std::string* v = value("a file name");
            if (!v) return std::nullopt;
            o.screenshot = *v;
        } else if (a == "--screenshot-frame") {
            if (!number("a frame number of at least 1", 1, 1 << 30, o.screenshot_frame)) return std::nullopt;
        } else if (a == "--outcome") {
            const std::string* v = value("complete, time, bullets, health or wrong");
            if (!v) return std::nullopt;
            if (*v == "complete") {
                o.outcome = Outcome::complete;
            } else if (*v == "time") {
                o.outcome = Outcome::time;
            } else if (*v == "bullets") {
                o.outcome = Outcome::bullets;
            } else if (*v == "health") {
                o.outcome = Outcome::health;
            } else if (*v == "wrong") {
                o.outcome = Outcome::wrong_target;
            } else {
                error = "--outcome needs complete, time, bullets, health or wrong, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--press") {
            const std::string* v = value("a button name");
            if (!v) return std::nullopt;
            o.presses.push_back(*v);
        } else if (a == "--fire-frame") {
            int n = 0;
            if (!number("a frame number of at least 1", 1, 1 << 30, n)) return std::nullopt;
            o.fire_frame = n;
        } else if (a == "--lose-context-at") {
            int n = 0;
            if (!number("a frame number of at least 1", 1, 1 << 30, n)) return std::nullopt;
            o.lose_context_frame = n;
        } else if (a == "--zoom") {
            int n = 0;
            if (!number("a zoom step from 0 to 10", 0, 10, n)) return std::nullopt;
            o.zoom = n;
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    // Nothing is drawn headless, so there would be no picture to save.
    if (o.headless && !o.screenshot.empty()) {
        error = "--screenshot needs a window; it cannot be taken with --headless";
        return std::nullopt;
    }
    // The flag is needed because o.scene already holds a default and can't show whether the player
    // chose it. "--scene splash --level 3" stays on splash with level 3 set; "--level 3" alone
    // changes the scene.
    if (o.level > 0 && !scene_given) o.scene = game::level_scene;
    if (o.city > 0) {
        if (scene_given || o.level > 0) {
            error = "--city starts a city mission's own scene: give it without --scene or --level";
            return std::nullopt;
        }
        o.scene = game::city_scene_name(o.city);
    }
    // The bot plays headless unless it is there to be pictured.
    if (o.autoplay && o.screenshot.empty()) o.headless = true;
    return o;
}

}  // namespace app
