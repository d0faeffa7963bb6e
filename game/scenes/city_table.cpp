/*
 * Makes the table of the city missions, one row per mission, from small builders for groups of
 * people and for daylight. Coordinates come from the district's plan by name or are typed in by
 * hand, so the plan is made first, on the first call that needs it. The table is then built once,
 * kept for the rest of the run and handed out by reference to the scene builder. The target count
 * is worked out from a row's groups and must agree with what the group builder puts on the street.
 */
#include "game/scenes/city_table.h"

#include <algorithm>
#include <stdexcept>

namespace game {

namespace {

using engine::Vec3;
using Route = std::vector<Vec3>;

const content::CityPlan& plan() { return city_plan(); }

// The lookup's result is dereferenced unchecked, so the name must be one the plan has; point()
// below asks the same. The points are returned as a copy, which a mission may change without
// touching the shared plan.
Route route(const char* name) { return plan().route(name)->points; }
Vec3 point(const char* name) { return *plan().point(name); }
// The second argument is z, not height: y stays 0, the street's level. build_city_level() leaves
// out a whole group, with a wiring note, if one of its points or route points is off the plan's
// walkable ground, so check typed coordinates against the plan.
Vec3 at(float x, float z) { return {x, 0.0f, z}; }

// A route with its first point moved: two people setting out from one door.
Route from(Vec3 start, Route r) {
    // Only the copy taken by value changes, so the plan's own route keeps its start. The route
    // must have at least one point, as front() of an empty vector is undefined.
    r.front() = start;
    return r;
}

// Look and tag stay at the group's defaults, "civilian" and "pedestrian", so these people never
// add to target_count(). With its single route the group has `count` walkers in all.
CityActorGroup walkers(const char* name, const char* route_name, int count, float speed = 1.3f) {
    CityActorGroup g;
    g.kind = "walkers";
    g.name = name;
    g.count = count;
    g.speed = speed;
    g.routes = {route(route_name)};
    return g;
}

// One person stands at each point, and all of them share look, tag, pose and facing; people who
// differ in one of these need a group of their own. The tag, not the look, decides whether they
// count as targets.
CityActorGroup figures(const char* name, const char* look, const char* tag, const char* pose, float face,
                       std::vector<Vec3> points) {
    CityActorGroup g;
    g.kind = "figures";
    g.name = name;
    g.look = look;
    g.tag = tag;
    g.pose = pose;
    g.face = face;
    g.points = std::move(points);
    return g;
}

// The dead lie where they fell; their deaths count for nothing more.
constexpr const char* nobody = "Untagged";

// Paints of the staged cars.
constexpr engine::Vec4 black{0.08f, 0.08f, 0.09f, 1.0f};
constexpr engine::Vec4 white{0.95f, 0.95f, 0.95f, 1.0f};

// Fields not set here keep the defaults of CityDressing, so a change to those defaults shows in
// the morning missions too. The same holds for noon() and evening() below.
content::CityDressing morning(std::uint32_t seed) {
    content::CityDressing d;
    d.seed = seed;
    d.sun_azimuth = 115.0f;
    d.sun_elevation = 32.0f;
    d.sun_color = {1.0f, 0.9f, 0.76f};
    return d;
}

content::CityDressing noon(std::uint32_t seed) {
    content::CityDressing d;
    d.seed = seed;
    d.sun_azimuth = 190.0f;
    d.sun_elevation = 58.0f;
    d.parked_share = 0.28f;
    d.moving_cars = 4;
    return d;
}

// The lowest sun of the three, at 18 degrees, with a warmer and weaker light; this is the only one
// that turns the street lamps on.
content::CityDressing evening(std::uint32_t seed) {
    content::CityDressing d;
    d.seed = seed;
    d.sun_azimuth = 250.0f;
    d.sun_elevation = 18.0f;
    d.sun_color = {1.0f, 0.74f, 0.5f};
    d.sun_intensity = 0.9f;
    d.street_lights_lit = true;
    d.parked_share = 0.32f;
    d.moving_cars = 2;
    return d;
}

// Rows must be pushed in mission order without gaps, since city_row() finds them by position:
// mission 4 has to be the fourth row. Nothing here may call city_table() or city_row(), because
// the table is still being initialised while this runs.
std::vector<CityRow> make_table() {
    // Missions 1 to 3 place people and cars as offsets from this door, so they move with it if the
    // plan changes; coordinates typed through at() do not.
    const Vec3 door = point("shop_door");
    const Vec3 exit = point("west_exit");
    std::vector<CityRow> rows;

    // 1: the runaway, from the shop through the park to the west end of the north street.
    {
        // The values follow the order of CityRow's members. The number after the objective matches
        // what target_count() gives for the groups, here 1 for the single runner, so change both
        // together. The empty braces hold the groups and getaways, filled in below where a mission
        // has them, and then the last stand's group names; the closing text is the fail reason.
        CityRow r{1, "A criminal is running away\nfrom the police. Stop him\nbefore he escapes.", 1, 5, 110.0f, 500,
                  -100, 100, "roof_south", morning(11), {}, {}, {}, "The Criminal Got Away"};
        CityActorGroup runner;
        // The tag is left at its default: this kind is always counted as targets, one for each
        // route.
        runner.kind = "escape_zone";
        runner.name = "Runaway";
        runner.look = "criminal";
        runner.speed = 3.2f;
        runner.radius = 3.0f;
        runner.points = {exit};
        runner.routes = {route("escape_through_park")};
        r.groups = {runner,
                    figures("Police", "police", "pedestrian", "idleshooting", 270.0f,
                            {door + Vec3(6.0f, 0.0f, -0.5f), door + Vec3(8.0f, 0.0f, 0.6f)}),
                    walkers("Strollers", "park_loop", 3), walkers("Passers", "north_block_sidewalk", 3)};
        r.dressing.keep_free = {door};
        rows.push_back(std::move(r));
    }
    // 2: the robbery: two armed men guard the shop's door while their partners are inside.
    {
        // The last stand finds its people by group name, so "ShopGuards" must match the name given
        // to the figures below exactly; a name without a built group only leaves a wiring note.
        CityRow r{2, "The robbery is in progress\nin a shop and two criminal\nare protecting their partners,\nShoot them.",
                  2, 5, 90.0f, 600, -100, 100, "roof_south", noon(22), {}, {}, {"ShopGuards"}, ""};
        r.groups = {figures("ShopGuards", "criminal", "Enemy", "lookingAround", 180.0f,
                            {door + Vec3(-4.5f, 0.0f, 0.3f), door + Vec3(5.0f, 0.0f, -0.5f)}),
                    figures("Onlookers", "civilian", "pedestrian", "angryGesture", 90.0f, {at(26.0f, -33.0f), at(23.5f, -34.0f)}),
                    walkers("Strollers", "park_loop", 3)};
        r.dressing.keep_free = {door};
        r.dressing.staged_cars = {{door + Vec3(0.0f, 0.0f, -2.5f), 270.0f, content::CarBody::van, black}};
        rows.push_back(std::move(r));
    }
    // 3: two get away from the shop, one through the park and one along the
    // shop street, both for the west exit; their partners lie by the door.
    {
        CityRow r{3, "Two criminals are escaping\nafter their partners got killed.\nStop them.", 2, 5, 110.0f, 700,
                  -100, 100, "roof_southeast", noon(33), {}, {}, {}, "The Criminals Got Away"};
        CityActorGroup runners;
        runners.kind = "escape_zone";
        runners.name = "Getaway";
        runners.look = "criminal";
        runners.speed = 3.2f;
        runners.radius = 3.0f;
        runners.points = {exit};
        // Both start by the shop's door but 3.5 m apart in x and 1.5 m in z, so they do not set
        // out inside one another. The two routes make two targets.
        runners.routes = {from(door + Vec3(-1.5f, 0.0f, 0.5f), route("escape_through_park")),
                          from(door + Vec3(2.0f, 0.0f, -1.0f), route("escape_along_shop_street"))};
        // The "Untagged" tag keeps the dead out of the count, which stays at the two runners.
        r.groups = {runners,
                    figures("DeadPartners", "criminal", nobody, "death", 200.0f, {at(door.x - 6.0f, -37.5f), at(door.x + 7.0f, -37.0f)}),
                    walkers("Strollers", "park_loop", 3)};
        r.dressing.keep_free = {door};
        r.dressing.staged_cars = {{at(door.x + 12.0f, -36.0f), 270.0f, content::CarBody::saloon, white}};
        rows.push_back(std::move(r));
    }
    // 4: a businessman snatched on the park's south sidewalk, a van waiting at the kerb.
    {
        CityRow r{4, "The criminal is snatching the\nbusiness man and trying to kill \nhim, Shoot the Criminal.", 1, 4,
                  60.0f, 800, -100, 100, "roof_southwest", morning(44), {}, {}, {}, ""};
        // Snatcher and victim are two separate figures groups, tied together only by this point:
        // the victim stands 0.55 m further along x, the way both face at 90 degrees. Move the
        // point and the pair moves together.
        const Vec3 taker = at(-14.0f, -33.5f);
        r.groups = {figures("Snatcher", "criminal", "Enemy", "hostage", 90.0f, {taker}),
                    figures("BusinessMan", "businessman", "pedestrian", "hostageVictim", 90.0f, {taker + Vec3(0.55f, 0.0f, 0.0f)}),
                    figures("Onlookers", "civilian", "pedestrian", "angryGesture", 150.0f, {at(-22.0f, -29.0f), at(-6.0f, -28.5f)}),
                    walkers("Strollers", "park_loop", 3)};
        r.dressing.keep_free = {taker};
        r.dressing.staged_cars = {{at(-4.0f, -36.0f), 90.0f, content::CarBody::van, black}};
        rows.push_back(std::move(r));
    }
    // 5: the police line faces a gunman holding a hostage in the park.
    {
        CityRow r{5, "The cops are trying to resolve\na hostage situation. Assist them\nin taking out the criminal.", 1, 4,
                  90.0f, 900, -100, 100, "roof_south", evening(55), {}, {}, {}, ""};
        CityActorGroup standoff;
        standoff.kind = "hostage_pair";
        standoff.name = "Standoff";
        standoff.look = "criminal";
        standoff.face = 270.0f;
        standoff.points = {at(16.0f, 14.0f)};
        CityActorGroup police;
        police.kind = "police_line";
        police.name = "PoliceLine";
        police.look = "police";
        police.face = 90.0f;
        police.value = 2.0f;
        // The officers stand at x = -8 and face 90 degrees, toward the gunman at x = 16, who faces
        // 270 degrees back at them. Their tag stays "pedestrian", so the mission's only target is
        // the gunman.
        police.points = {at(-8.0f, 6.0f), at(-8.0f, 10.0f), at(-8.0f, 14.0f), at(-8.0f, 18.0f)};
        r.groups = {standoff, police, walkers("Passers", "north_block_sidewalk", 2)};
        rows.push_back(std::move(r));
    }
    // 6: the dealers cross the park to swap the bag by the fountain, then
    // walk off east and west; each that reaches the end of his way is gone.
    {
        CityRow r{6, "There is the drug dealing near\nthe park and dealers will\nexchange the bag, identify\nand kill them.", 2, 5,
                  120.0f, 1000, -100, 100, "roof_south", noon(66), {}, {}, {}, "The Dealers Got Away"};
        CityActorGroup deal;
        deal.kind = "drug_deal";
        deal.name = "Dealers";
        deal.look = "criminal";
        deal.speed = 1.3f;
        deal.radius = 0.6f;
        deal.points = {at(-6.0f, 12.0f)};
        // Each dealer goes from his route's first point to the meeting point, and the remaining
        // points are his way out. The first starts at (-24, 8), meets at (-6, 12), then leaves by
        // (-22, 6) and (-46.5, 6) to (-46.5, -26).
        deal.routes = {{at(-24.0f, 8.0f), at(-22.0f, 6.0f), at(-46.5f, 6.0f), at(-46.5f, -26.0f)},
                       {at(22.0f, 4.0f), at(22.0f, 6.5f), at(46.5f, 6.5f), at(46.5f, 50.0f)}};
        r.groups = {deal, walkers("Strollers", "park_loop", 4), walkers("Passers", "north_block_sidewalk", 3)};
        // These are the last points of the two routes above, repeated by hand. If a route's end
        // moves, its getaway must move too, or the dealer arrives without failing the mission.
        r.getaways = {{at(-46.5f, -26.0f), 2.5f}, {at(46.5f, 50.0f), 2.5f}};
        rows.push_back(std::move(r));
    }
    // 7: two bombers walk in from the north street; the one with the bomb
    // makes for the crowd on the plaza.
    {
        CityRow r{7, "Suicide bomber will try to enter\nin the park and kill the maximum\ncitizen, stop him.", 2, 5, 90.0f,
                  1100, -100, 100, "roof_south", noon(77), {}, {}, {}, "The Bomb Went Off In The Park"};
        CityActorGroup bombers;
        bombers.kind = "bombers";
        bombers.name = "Bombers";
        bombers.look = "civilian";
        bombers.speed = 1.3f;
        bombers.value = 1.0f;
        bombers.radius = 1.5f;
        // Each point lies on the last leg of one route: the goal at x = -1.6 on the first, the
        // bomb trigger at x = 3 on the second. Both legs run from z = 30 to z = 4, so a walker
        // crosses z = 10 before his route ends.
        bombers.points = {at(-1.6f, 10.0f), at(3.0f, 10.0f)};
        bombers.routes = {{at(-24.0f, 46.5f), at(-1.6f, 30.0f), at(-1.6f, 4.0f)},
                          {at(28.0f, 46.5f), at(3.0f, 30.0f), at(3.0f, 4.0f)}};
        r.groups = {bombers,
                    figures("Crowd", "civilian", "pedestrian", "humanoidIdle", 0.0f,
                            {at(-5.0f, 4.5f), at(-3.0f, 3.6f), at(1.0f, 5.2f), at(5.5f, 4.0f), at(-6.5f, 1.5f),
                             at(6.8f, 1.0f)}),
                    figures("Chatting", "civilian", "pedestrian", "idle", 180.0f,
                            {at(-6.5f, 6.5f), at(6.0f, 6.8f), at(4.0f, -5.5f)}),
                    walkers("Strollers", "park_loop", 4), walkers("Passers", "park_sidewalk", 4)};
        rows.push_back(std::move(r));
    }
    // 8: three gunmen in the park among the fallen; the last one left turns on the sniper.
    {
        CityRow r{8, "Three criminals are firing in the\npark and killing the citizen,\nKill them.", 3, 6, 100.0f, 1200,
                  -100, 100, "roof_south", morning(88), {}, {}, {"Gunmen"}, ""};
        CityActorGroup gang;
        gang.kind = "shooting_gang";
        gang.name = "Gunmen";
        gang.look = "criminal";
        // This kind counts only when tagged "Enemy"; with the default tag the three gunmen would
        // add nothing to the count and the last stand would find no one.
        gang.tag = "Enemy";
        gang.face = 200.0f;
        gang.points = {at(-12.0f, -10.0f), at(5.0f, -16.0f), at(16.0f, -4.0f)};
        r.groups = {gang,
                    figures("Fallen", "civilian", nobody, "death", 30.0f, {at(-6.0f, -19.0f), at(10.0f, -8.0f), at(-18.0f, -2.0f)}),
                    walkers("Fleeing", "park_sidewalk", 4, 1.8f)};
        rows.push_back(std::move(r));
    }
    // 9: two criminals walk to meet at the park's west sidewalk, one from
    // the north and one along the shop street; killing one sends the other
    // running for the meeting.
    {
        CityRow r{9, "Two criminals are going for\nmeeting and we need to\nstop them.", 2, 5, 100.0f, 1300, -100, 100,
                  "roof_south", evening(99), {}, {}, {}, "The Criminals Met"};
        CityActorGroup meeting;
        meeting.kind = "bombers";
        meeting.name = "Meeting";
        meeting.look = "criminal";
        meeting.speed = 1.3f;
        meeting.value = 1.0f;
        meeting.radius = 1.5f;
        // A single point means a goal and no bomb trigger. The first route passes straight through
        // it; the second crosses z = 0 at about x = -34.2, some 0.7 m off the centre and so within
        // the 1.5 m radius. Keep both last legs that close if either is moved.
        meeting.points = {at(-33.5f, 0.0f)};
        meeting.routes = {{at(-33.5f, 62.0f), at(-33.5f, -12.0f)},
                          {at(-110.0f, -33.5f), at(-36.0f, -33.5f), at(-33.5f, 12.0f)}};
        r.groups = {meeting, walkers("Strollers", "park_loop", 3)};
        rows.push_back(std::move(r));
    }
    // 10: the gang leader and his lookouts by their van on the north street;
    // the last of them left fires back.
    {
        // The last stand gathers enemies from both groups, three lookouts and the leader, which
        // makes the four targets. The leader looks like a businessman but is counted through his
        // "Enemy" tag.
        CityRow r{10, "The criminals are saving their\ngang leader and watching out\nfor any threat to them,\nkill them.", 4, 7,
                  120.0f, 1500, -100, 100, "roof_south", evening(110), {}, {}, {"Lookouts", "GangLeader"}, ""};
        r.groups = {figures("Lookouts", "criminal", "Enemy", "lookingAround", 180.0f,
                            {at(2.0f, 46.2f), at(12.0f, 46.5f), at(17.0f, 47.0f)}),
                    figures("GangLeader", "businessman", "Enemy", "humanoidIdle", 180.0f, {at(7.0f, 47.2f)}),
                    walkers("Strollers", "park_loop", 3)};
        r.dressing.keep_free = {at(7.0f, 47.0f)};
        r.dressing.staged_cars = {{at(24.0f, 44.0f), 270.0f, content::CarBody::van, black}};
        rows.push_back(std::move(r));
    }
    return rows;
}

}  // namespace

// Mirrors what the group builder stages for each kind, so a new kind needs a branch here as well;
// a kind not listed adds nothing.
int CityRow::target_count() const {
    int n = 0;
    for (const CityActorGroup& g : groups) {
        const bool enemy = g.tag == "Enemy";
        // `count` is per route: two enemy walkers on each of three routes make 2 * 3 = 6.
        if (g.kind == "walkers") n += enemy ? g.count * static_cast<int>(g.routes.size()) : 0;
        else if (g.kind == "hidden_enemy" || g.kind == "hostage_pair") n += 1;
        else if (g.kind == "police_line") n += enemy ? 4 : 0;
        else if (g.kind == "shooting_gang") n += enemy ? 3 : 0;
        else if (g.kind == "drug_deal") n += 2;
        else if (g.kind == "bombers" || g.kind == "escape_zone") n += static_cast<int>(g.routes.size());
        else if (g.kind == "figures") n += enemy ? static_cast<int>(g.points.size()) : 0;
    }
    return n;
}

// Made on the first call and then shared, so references and pointers into it stay good while the
// program runs. It uses the same seed as prefetch_city_district(), which keeps the plan and the
// prefetched district in step.
const content::CityPlan& city_plan() {
    static const content::CityPlan p = content::make_city_plan(content::city_seed);
    return p;
}

const std::vector<CityRow>& city_table() {
    static const std::vector<CityRow> table = make_table();
    return table;
}

// Mission numbers start at 1 and vector positions at 0, hence the subtraction. With ten rows, 0
// and 11 both throw instead of reading outside the table.
const CityRow& city_row(int number) {
    const auto& table = city_table();
    if (number < 1 || number > static_cast<int>(table.size()))
        throw std::out_of_range("no city mission " + std::to_string(number));
    return table[static_cast<std::size_t>(number - 1)];
}

// The number is not checked against the table, so a name can be formed for a mission that has no
// row.
std::string city_scene_name(int number) { return "Level_" + std::to_string(number); }

}  // namespace game
