#include "app/options.h"

#include <charconv>

namespace app {

namespace {
bool parse_int(const std::string& text, int& out) {
    const auto* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}
}  // namespace

std::string usage() {
    return "Usage: dino_sniper [options]\n"
           "  --headless        run without a window, sound or GPU (the default for now)\n"
           "  --frames N        frames to run headless (default 600, 10 s at 60 fps)\n"
           "  --scene NAME      scene to start in: splash or GamePlay (default GamePlay)\n"
           "  --level N         level 1...15 to play (stored as the selected level)\n"
           "  --help            this text\n";
}

std::optional<Options> parse_options(const std::vector<std::string>& args, std::string& error) {
    Options o;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](const char* what) -> const std::string* {
            if (i + 1 >= args.size()) {
                error = a + " needs " + what;
                return nullptr;
            }
            return &args[++i];
        };
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            const std::string* v = value("a number of frames");
            if (!v) return std::nullopt;
            if (!parse_int(*v, o.frames) || o.frames < 0) {
                error = "--frames needs a number of frames, not '" + *v + "'";
                return std::nullopt;
            }
        } else if (a == "--scene") {
            const std::string* v = value("a scene name");
            if (!v) return std::nullopt;
            o.scene = *v;
        } else if (a == "--level") {
            const std::string* v = value("a level number");
            if (!v) return std::nullopt;
            if (!parse_int(*v, o.level) || o.level < 1 || o.level > 15) {
                error = "--level needs a level from 1 to 15, not '" + *v + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown option '" + a + "'";
            return std::nullopt;
        }
    }
    return o;
}

}  // namespace app
