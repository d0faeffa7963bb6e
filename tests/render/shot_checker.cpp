// Checks a screenshot of the game: "level" asks for a real picture with sky
// above (bluish, with a gradient) and land below (greener or browner than
// blue); "scope" asks for the scope's dark ring around a bright lens;
// "complete" for the completion panel's green veil with its gold stars;
// "failed" for the failure panel's red veil with a reason line under its title;
// "screen" asks only for a real picture (a panel of the front end); "menu"
// asks for the main menu's look: the live valley bright on the right, the
// buttons on their darker shade at the left.
// "flash" for the muzzle flash blazing at the barrel's end.
// Usage: shot_checker level|scope|complete|failed|screen|menu|flash FILE.png; exit 0 when it looks right.
// Or: shot_checker same A.png B.png: the two pictures are the same, pixel for
// pixel (a channel may differ by 2, rounding).

#include <stb_image.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstdio>
#include <memory>
#include <set>
#include <string>

namespace {

struct Mean {
    double r = 0, g = 0, b = 0;
    double brightness() const { return (r + g + b) / 3.0; }
};

class Picture {
public:
    Picture(const unsigned char* data, int width, int height) : data_(data), w_(width), h_(height) {}
    int width() const { return w_; }
    int height() const { return h_; }
    const unsigned char* at(int x, int y) const { return data_ + (static_cast<long>(y) * w_ + x) * 3; }

    // Mean colour of the pixels in [x0, x1) x [y0, y1) that `keep` accepts.
    template <class Keep>
    Mean mean(int x0, int y0, int x1, int y1, Keep keep) const {
        Mean m;
        long n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) {
                if (!keep(x, y)) continue;
                const unsigned char* p = at(x, y);
                m.r += p[0];
                m.g += p[1];
                m.b += p[2];
                ++n;
            }
        if (n > 0) m = {m.r / n, m.g / n, m.b / n};
        return m;
    }
    Mean mean(int x0, int y0, int x1, int y1) const {
        return mean(x0, y0, x1, y1, [](int, int) { return true; });
    }

private:
    const unsigned char* data_;
    int w_, h_;
};

int failures = 0;
void check(bool ok, const std::string& what) {
    std::printf("%s %s\n", ok ? "ok:  " : "FAIL:", what.c_str());
    if (!ok) ++failures;
}

std::string rgb(const Mean& m) {
    char s[64];
    std::snprintf(s, sizeof s, "(%.0f, %.0f, %.0f)", m.r, m.g, m.b);
    return s;
}

void check_not_blank(const Picture& p) {
    std::set<int> colours;
    double sum = 0, sum_sq = 0;
    long n = 0;
    for (int y = 0; y < p.height(); y += 3)
        for (int x = 0; x < p.width(); x += 3) {
            const unsigned char* c = p.at(x, y);
            colours.insert((c[0] >> 2) << 12 | (c[1] >> 2) << 6 | (c[2] >> 2));
            const double l = (c[0] + c[1] + c[2]) / 3.0;
            sum += l;
            sum_sq += l * l;
            ++n;
        }
    const double spread = std::sqrt(std::max(0.0, sum_sq / n - (sum / n) * (sum / n)));
    check(colours.size() > 40 && spread > 6.0,
          "not blank: " + std::to_string(colours.size()) + " colours, brightness spread " + std::to_string(spread));
}

void check_level(const Picture& p) {
    const int w = p.width(), h = p.height();
    // The left and middle columns: the fire and pause buttons sit on the right.
    const int x0 = w / 5, x1 = w * 3 / 5;
    const Mean top = p.mean(x0, h * 5 / 100, x1, h * 15 / 100);
    const Mean upper = p.mean(x0, h * 5 / 100, x1, h * 35 / 100);
    const Mean near_horizon = p.mean(x0, h * 30 / 100, x1, h * 38 / 100);
    check(upper.b > upper.r * 1.15 && upper.b >= upper.g, "sky is bluish: upper region " + rgb(upper));
    check(std::abs(top.brightness() - near_horizon.brightness()) > 3.0 || std::abs(top.b - near_horizon.b) > 3.0,
          "sky is varied: " + rgb(top) + " at the top, " + rgb(near_horizon) + " near the horizon");
    const Mean lower = p.mean(x0, h * 75 / 100, x1, h * 95 / 100);
    check(std::max(lower.r, lower.g) > lower.b * 1.1, "land below is greener or browner than blue: " + rgb(lower));
}

void check_scope(const Picture& p) {
    const int w = p.width(), h = p.height();
    const double cx = w / 2.0, cy = h / 2.0;
    // Beside the lens at mid height, clear of the interface's buttons.
    const int band_top = static_cast<int>(cy - 0.08 * h), band_bottom = static_cast<int>(cy + 0.08 * h);
    const Mean left = p.mean(static_cast<int>(cx - 0.62 * h), band_top, static_cast<int>(cx - 0.52 * h), band_bottom);
    const Mean right = p.mean(static_cast<int>(cx + 0.52 * h), band_top, static_cast<int>(cx + 0.62 * h), band_bottom);
    check(left.brightness() < 25 && right.brightness() < 25,
          "dark ring round the lens: " + rgb(left) + " left, " + rgb(right) + " right");
    const double r = 0.25 * h;
    const Mean lens = p.mean(static_cast<int>(cx - r), static_cast<int>(cy - r), static_cast<int>(cx + r),
                             static_cast<int>(cy + r), [&](int x, int y) {
                                 const double dx = x - cx, dy = y - cy;
                                 return dx * dx + dy * dy < r * r;
                             });
    check(lens.brightness() > std::max(left.brightness(), right.brightness()) + 60,
          "bright lens in the middle: " + rgb(lens));
}

// Pixels in [x0, x1) x [y0, y1), as shares of the picture, that `keep` accepts.
template <class Keep>
long count(const Picture& p, double x0, double y0, double x1, double y1, Keep keep) {
    long n = 0;
    for (int y = static_cast<int>(y0 * p.height()); y < static_cast<int>(y1 * p.height()); ++y)
        for (int x = static_cast<int>(x0 * p.width()); x < static_cast<int>(x1 * p.width()); ++x)
            if (keep(p.at(x, y))) ++n;
    return n;
}

void check_panel(const Picture& p, bool complete) {
    const int w = p.width(), h = p.height();
    // The left margin, clear of every line and button.
    const Mean veil = p.mean(w / 50, h * 40 / 100, w * 12 / 100, h * 90 / 100);
    if (complete) {
        check(veil.g > veil.r && veil.g > veil.b, "green veil over the level: " + rgb(veil));
        const long gold = count(p, 0.35, 0.12, 0.65, 0.36,
                                [](const unsigned char* c) { return c[0] > 200 && c[1] > 150 && c[2] < 120; });
        check(gold > 300, "gold stars under the title: " + std::to_string(gold) + " gold pixels");
    } else {
        check(veil.r > veil.g && veil.r > veil.b, "red veil over the level: " + rgb(veil));
        const long bright = count(p, 0.2, 0.36, 0.8, 0.48,
                                  [](const unsigned char* c) { return c[0] > 200 && c[1] > 200 && c[2] > 200; });
        check(bright > 150, "a reason line under the title: " + std::to_string(bright) + " bright pixels");
    }
}

void check_menu(const Picture& p) {
    const int w = p.width(), h = p.height();
    // Right of the buttons, below the top banner and above the bottom texts.
    const Mean valley = p.mean(w * 55 / 100, h * 30 / 100, w * 95 / 100, h * 80 / 100);
    const Mean shade = p.mean(w * 1 / 100, h * 30 / 100, w * 4 / 100, h * 80 / 100);
    check(valley.brightness() > 60 && valley.g >= valley.b, "the valley shows on the right: " + rgb(valley));
    check(shade.brightness() + 25 < valley.brightness(), "the buttons' side is shaded: " + rgb(shade));
}

void check_flash(const Picture& p) {
    const int w = p.width(), h = p.height();
    // Where the unscoped rifle's muzzle is; nothing else there comes near white.
    long blazing = 0;
    for (int y = h / 2; y < h * 3 / 4; ++y)
        for (int x = w / 2; x < w * 3 / 4; ++x) {
            const unsigned char* c = p.at(x, y);
            if (c[0] >= 248 && c[1] >= 230 && c[2] >= 200) ++blazing;
        }
    check(blazing > 400, "the muzzle flash blazes at the barrel's end: " + std::to_string(blazing) + " near-white pixels");
}

}  // namespace

using Image = std::unique_ptr<unsigned char, void (*)(void*)>;

Image load(const char* path, int& w, int& h) {
    int n = 0;
    Image data(stbi_load(path, &w, &h, &n, 3), stbi_image_free);
    if (!data) std::fprintf(stderr, "cannot read %s: %s\n", path, stbi_failure_reason());
    return data;
}

int compare(const char* a_path, const char* b_path) {
    int aw = 0, ah = 0, bw = 0, bh = 0;
    const Image a = load(a_path, aw, ah);
    const Image b = load(b_path, bw, bh);
    if (!a || !b) return 1;
    check(aw == bw && ah == bh, "same size: " + std::to_string(aw) + " x " + std::to_string(ah) + " and " +
                                    std::to_string(bw) + " x " + std::to_string(bh));
    if (failures) return 1;
    long differing = 0;
    int worst = 0;
    for (long i = 0; i < static_cast<long>(aw) * ah * 3; ++i) {
        const int d = std::abs(static_cast<int>(a.get()[i]) - static_cast<int>(b.get()[i]));
        worst = std::max(worst, d);
        if (d > 2) ++differing;
    }
    check(differing == 0, "the same pixels: " + std::to_string(differing) + " channels differ by more than 2 (at most " +
                              std::to_string(worst) + ")");
    return failures == 0 ? 0 : 1;
}

int main(int argc, char** argv) {
    if (argc == 4 && std::string(argv[1]) == "same") return compare(argv[2], argv[3]);
    const std::set<std::string> kinds{"level", "scope", "complete", "failed", "screen", "menu", "flash"};
    if (argc != 3 || !kinds.contains(argv[1])) {
        std::fprintf(stderr, "usage: shot_checker level|scope|complete|failed|screen|menu|flash FILE.png\n"
                             "       shot_checker same A.png B.png\n");
        return 2;
    }
    int w = 0, h = 0;
    const Image data = load(argv[2], w, h);
    if (!data) return 1;
    std::printf("%s: %d x %d\n", argv[2], w, h);
    const Picture picture(data.get(), w, h);
    check_not_blank(picture);
    const std::string kind = argv[1];
    // The shot's kick throws the view up at the hide's roof: a flash picture has no sky to check.
    if (kind == "level")
        check_level(picture);
    else if (kind == "scope")
        check_scope(picture);
    else if (kind == "menu")
        check_menu(picture);
    else if (kind == "flash")
        check_flash(picture);
    else if (kind == "complete" || kind == "failed")
        check_panel(picture, kind == "complete");
    return failures == 0 ? 0 : 1;
}
