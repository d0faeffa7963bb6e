/*
 * Turns a world's mesh renderers, cameras and lights into flat arrays, then draws them for one
 * camera at a time with instanced calls. collect() comes first in a frame: it walks the scenes
 * when the hierarchy changed, and otherwise lets refresh() rework just the items that moved or
 * changed. draw() then reads those arrays for each camera: it culls, picks lods, sorts, uploads
 * one buffer of instances and draws opaque batches, the sky and transparent meshes in that order.
 * The GL state that draw_instances() remembers is shared across those steps, so
 * set_frame_uniforms() must run again after other code has drawn.
 */
#include "render/scene_pass.h"

#include <algorithm>
#include <array>
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

namespace render {
namespace {

// Locations 3 to 9 must follow the order of the vectors in Instance, since draw_instances() points
// them at consecutive ones. The fog leaves exp(-d * d) of the colour: with a start of 50 and a
// density of 0.01, a vertex 150 away has d = 1 and keeps about 37 %.
const char* const vertex_source = R"(
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec3 a_normal;
layout(location = 2) in vec4 a_color;
// Per instance: the rows of the model matrix, the columns of the normal
// matrix (the glow in the first one's w) and the base colour.
layout(location = 3) in vec4 a_row0;
layout(location = 4) in vec4 a_row1;
layout(location = 5) in vec4 a_row2;
layout(location = 6) in vec4 a_normal0;
layout(location = 7) in vec4 a_normal1;
layout(location = 8) in vec4 a_normal2;
layout(location = 9) in vec4 a_base_color;
uniform mat4 u_view_projection;
uniform vec3 u_camera_position;
uniform float u_fog_density;
uniform float u_fog_start;
// The normal, and in w how much of the colour the fog leaves (worked out per
// vertex: it changes slowly over a triangle).
out vec4 v_normal_fog;
out vec4 v_color;
flat out float v_emissive;
void main() {
    vec4 p = vec4(a_position, 1.0);
    vec3 world = vec3(dot(a_row0, p), dot(a_row1, p), dot(a_row2, p));
    float d = max(length(world - u_camera_position) - u_fog_start, 0.0) * u_fog_density;
    v_normal_fog = vec4(mat3(a_normal0.xyz, a_normal1.xyz, a_normal2.xyz) * a_normal, exp(-d * d));
    v_color = a_color * a_base_color;
    v_emissive = a_normal0.w;
    gl_Position = u_view_projection * vec4(world, 1.0);
}
)";

// The ambient light goes by the normal's height: straight up takes the sky's colour, straight down
// the ground's, sideways half of each. The glow is added before the fog, so a lit glowing mesh
// still fades with distance.
const char* const fragment_source = R"(
in vec4 v_normal_fog;
in vec4 v_color;
flat in float v_emissive;
out vec4 o_color;
uniform bool u_unlit;
uniform vec3 u_sun_direction;
uniform vec3 u_sun_color;
uniform vec3 u_sky_ambient;
uniform vec3 u_ground_ambient;
uniform vec3 u_fog_color;
void main() {
    vec4 albedo = v_color;
    vec3 color = albedo.rgb;
    if (!u_unlit) {
        vec3 n = normalize(v_normal_fog.xyz);
        // Double-sided cards light their back like their front.
        if (!gl_FrontFacing) n = -n;
        float diffuse = max(dot(n, -u_sun_direction), 0.0);
        vec3 ambient = mix(u_ground_ambient, u_sky_ambient, n.y * 0.5 + 0.5);
        color = albedo.rgb * (ambient + u_sun_color * diffuse);
    }
    color += albedo.rgb * v_emissive;
    // Unlit things (a sky dome, a muzzle flash) carry their own colour at any distance.
    if (!u_unlit) color = mix(u_fog_color, color, v_normal_fog.w);
    o_color = vec4(color, albedo.a);
}
)";

using Plane = engine::Vec4;

// Meshes whose bounding sphere would have a smaller radius on screen, in
// pixels, are skipped: far pebbles and bushes cost vertex work and show nothing.
constexpr float min_pixel_radius = 1.0f;

// The fewest triangles of opaque work handed to the GPU at a time, and the
// most in a frame that is handed over in parts (see draw()).
constexpr std::size_t flush_triangles = 8192;
constexpr std::size_t max_flushed_triangles = 160000;

// The material switches that split batches, low bits of a batch's key.
constexpr std::uint32_t switch_mirrored = 1, switch_double_sided = 2, switch_unlit = 4;
// Must equal the number of switches above. A chunk's address is shifted left by this much to make
// room for them, so another switch without another bit would run into the address.
constexpr int switch_bits = 3;

// The six planes of the view volume, pointing inwards (GL clip space, -w...w).
std::array<Plane, 6> frustum_planes(const engine::Mat4& m) {
    // glm stores columns, so a row is picked across them. A point is inside the left plane when -w
    // <= x, that is when (row3 + row0) . p >= 0; the other five follow the same way.
    const engine::Vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const engine::Vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const engine::Vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const engine::Vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    std::array<Plane, 6> planes{row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    // With a normal of length one, a plane's value is a distance in world units, which
    // sphere_visible() compares with a radius.
    for (Plane& p : planes) p /= glm::length(engine::Vec3(p));
    return planes;
}

// Errs towards keeping: a sphere is dropped when it lies wholly behind one plane, so one just
// outside a corner of the view may pass. At 3 behind a plane, a radius of 2 is out and a radius of
// 4 stays.
bool sphere_visible(const std::array<Plane, 6>& planes, engine::Vec3 center, float radius) {
    for (const Plane& p : planes)
        if (p.x * center.x + p.y * center.y + p.z * center.z + p.w < -radius) return false;
    return true;
}

// A point of the model's space in the world, by the instance's rows.
engine::Vec3 to_world(const engine::Vec4 (&rows)[3], engine::Vec3 p) {
    const engine::Vec4 h(p, 1.0f);
    return {glm::dot(rows[0], h), glm::dot(rows[1], h), glm::dot(rows[2], h)};
}

// Multiplying the rotation's columns applies the scale first, then the rotation, then the
// position, without two full matrix products.
engine::Mat4 trs(engine::Vec3 position, engine::Quat rotation, engine::Vec3 scale) {
    engine::Mat4 m = glm::mat4_cast(rotation);
    m[0] *= scale.x;
    m[1] *= scale.y;
    m[2] *= scale.z;
    m[3] = engine::Vec4(position, 1.0f);
    return m;
}

}  // namespace

// Needs a current GL context. The uniform locations stay fixed once the program is linked, so they
// are looked up once.
ScenePass::ScenePass(GlFlavour flavour) : program_(flavour, "lit mesh", vertex_source, fragment_source) {
    glGenBuffers(1, &instance_buffer_);
    u_view_projection_ = program_.uniform("u_view_projection");
    u_unlit_ = program_.uniform("u_unlit");
    u_camera_position_ = program_.uniform("u_camera_position");
    u_sun_direction_ = program_.uniform("u_sun_direction");
    u_sun_color_ = program_.uniform("u_sun_color");
    u_sky_ambient_ = program_.uniform("u_sky_ambient");
    u_ground_ambient_ = program_.uniform("u_ground_ambient");
    u_fog_color_ = program_.uniform("u_fog_color");
    u_fog_density_ = program_.uniform("u_fog_density");
    u_fog_start_ = program_.uniform("u_fog_start");
}

ScenePass::~ScenePass() {
    // The renderer also destroys this pass after the context is lost, while it holds a
    // ContextGone, so the buffer goes through the helper and not straight to GL.
    delete_buffers(1, &instance_buffer_);
}

void ScenePass::collect(const engine::World& world, MeshCache& meshes) {
    collect_stats_ = {};
    // The order of the tests matters: refresh() may run only on arrays from an earlier walk at the
    // same revision. When it gives up halfway nothing is left over, as walk() clears and rebuilds
    // all it touched.
    if (!walked_ || world.hierarchy_revision() != revision_ || !refresh(meshes)) walk(world, meshes);
    // In increasing depth, keeping the scenes' order among equals (a stable
    // insertion sort: a handful of cameras, and no buffer to allocate).
    cameras_.assign(found_cameras_.begin(), found_cameras_.end());
    // The strict comparison keeps equals in place: depths 1, 0, 1 become 0, 1, 1 with the first 1
    // still ahead of the last. Sorting starts from the walk's order at each collect, so a changed
    // depth takes effect.
    for (std::size_t i = 1; i < cameras_.size(); ++i)
        for (std::size_t k = i; k > 0 && cameras_[k]->depth < cameras_[k - 1]->depth; --k)
            std::swap(cameras_[k], cameras_[k - 1]);
}

void ScenePass::walk(const engine::World& world, MeshCache& meshes) {
    nodes_.clear();
    world_.clear();
    items_.clear();
    found_cameras_.clear();
    light_ = persistent_light_ = nullptr;
    // The current scene goes before the persistent one, so at equal depth its cameras draw first.
    // The first light of each is kept apart.
    for (const bool persistent : {false, true}) {
        const engine::Scene& scene = persistent ? world.persistent_scene() : world.scene();
        for (int i = 0; i < scene.root_count(); ++i) gather(scene.root(i), -1, persistent, meshes);
    }
    revision_ = world.hierarchy_revision();
    walked_ = true;
    collect_stats_.walked = true;
    // gather() has filled every item afresh, so all of them count as refreshed.
    collect_stats_.refreshed = static_cast<int>(items_.size());
}

// Depth first in hierarchy order, skipping inactive objects and what is under
// them, as Scene::for_each_object does; world matrices are carried down.
bool ScenePass::gather(const engine::Object& object, int parent_node, bool persistent, MeshCache& meshes) {
    // Returns whether this object or one below it has something to keep. An inactive object ends
    // the descent here, its children included.
    if (!object.active_self()) return false;
    const engine::Transform& t = object.transform();
    const Pose pose{t.local_position(), t.local_rotation(), t.local_scale()};
    const engine::Mat4 local = trs(pose.position, pose.rotation, pose.scale);
    const auto node = static_cast<int>(nodes_.size());
    // Pushed before the children, so a parent's index is always lower than its children's;
    // refresh() relies on that. world_ grows in step, with a node's matrix at the node's own
    // index.
    nodes_.push_back({&object, object.parent(), parent_node, false, false, pose});
    world_.push_back(parent_node < 0 ? local : world_[static_cast<std::size_t>(parent_node)] * local);
    bool keep = false;
    for (const auto& component : object.components()) {
        if (!component->is_active_and_enabled()) continue;
        engine::Component* c = component.get();
        if (const auto* r = dynamic_cast<const engine::MeshRenderer*>(c)) {
            Item item{};
            item.renderer = r;
            item.node = node;
            // Reads world_ at this node, so the matrix has to be pushed before the components are
            // looked at.
            fill(item, meshes);
            items_.push_back(std::move(item));
            keep = true;
        } else if (auto* camera = dynamic_cast<engine::Camera*>(c)) {
            found_cameras_.push_back(camera);
            keep = true;
        } else if (const auto* light = dynamic_cast<const engine::Light*>(c)) {
            const engine::Light*& first = persistent ? persistent_light_ : light_;
            if (!first) first = light;
            keep = true;
        }
    }
    // The call stands left of the || on purpose: with keep first, the children after the first
    // kept one would never be gathered.
    for (int i = 0; i < object.child_count(); ++i) keep = gather(object.child(i), node, persistent, meshes) || keep;
    // Nothing drawn from here down: the node was the last one pushed.
    if (!keep) {
        // Dropping empty branches spares refresh() from comparing their transforms in each frame.
        nodes_.pop_back();
        world_.pop_back();
    }
    return keep;
}

bool ScenePass::refresh(MeshCache& meshes) {
    // Children first. A kept node has a live renderer, camera or light on it
    // or below it, and so lives while the revision stays, unless all of those
    // left it first: then the one that left (or its way out) has another
    // parent, which is seen before the node itself is read.
    for (auto n = nodes_.rbegin(); n != nodes_.rend(); ++n) {
        // A false here sends collect() to a full walk; no matrix or item has been touched yet.
        if (n->object->parent() != n->parent) return false;
        const engine::Transform& t = n->object->transform();
        const Pose pose{t.local_position(), t.local_rotation(), t.local_scale()};
        n->posed = !(pose == n->pose);
        if (n->posed) n->pose = pose;
    }
    // Parents come before their children here, so a parent's flag and matrix are already new when
    // a child reads them. A still child of a turned parent has posed false but moved true, and
    // gets a new matrix.
    for (std::size_t i = 0; i < nodes_.size(); ++i) {
        Node& n = nodes_[i];
        // For a root the -1 becomes a huge index, so it may be used only behind a check of
        // parent_node.
        const auto parent = static_cast<std::size_t>(n.parent_node);
        n.moved = n.posed || (n.parent_node >= 0 && nodes_[parent].moved);
        if (!n.moved) continue;
        const engine::Mat4 local = trs(n.pose.position, n.pose.rotation, n.pose.scale);
        world_[i] = n.parent_node < 0 ? local : world_[parent] * local;
    }
    for (Item& item : items_) {
        const engine::MeshRenderer& r = *item.renderer;
        // Compares ownership and not addresses, so a new mesh made where a freed one stood still
        // counts as another. An item whose mesh could not be measured is tried again in each
        // frame; one without a mesh is settled.
        const bool same_mesh = !item.mesh.owner_before(r.mesh) && !r.mesh.owner_before(item.mesh) &&
                               (item.full || !r.mesh);
        if (same_mesh && !nodes_[static_cast<std::size_t>(item.node)].moved && item.material == r.material &&
            item.layer == r.object().layer())
            continue;
        fill(item, meshes);
        ++collect_stats_.refreshed;
    }
    return true;
}

// Works out everything draw() needs that does not depend on the camera. The node's matrix in
// world_ must be up to date before the call.
void ScenePass::fill(Item& item, MeshCache& meshes) const {
    const engine::MeshRenderer& r = *item.renderer;
    const engine::Mat4& model = world_[static_cast<std::size_t>(item.node)];
    item.mesh = r.mesh;
    item.material = r.material;
    item.layer = r.object().layer();
    item.full = meshes.bounds(r.mesh);
    const engine::Vec3 c0(model[0]), c1(model[1]), c2(model[2]);
    // Turns the matrix's columns into rows, with the translation in the fourth components: a
    // position of 5, 0, 2 puts 5, 0 and 2 in the w of the three rows.
    for (int k = 0; k < 3; ++k) item.instance.rows[k] = engine::Vec4(c0[k], c1[k], c2[k], model[3][k]);
    // The normal matrix up to a positive factor (the shader normalises): the
    // cofactors, turned round with a mirroring scale.
    const engine::Vec3 n0 = glm::cross(c1, c2), n1 = glm::cross(c2, c0), n2 = glm::cross(c0, c1);
    // This product is the determinant, negative for a mirroring scale. For a scale of (-1, 1, 1)
    // the cofactors are the columns (1, 0, 0), (0, -1, 0), (0, 0, -1); the sign turns them into
    // (-1, 0, 0), (0, 1, 0), (0, 0, 1), which flips normals along x alone.
    const bool mirrored = glm::dot(c0, n0) < 0.0f;
    const float sign = mirrored ? -1.0f : 1.0f;
    item.instance.normal[0] = engine::Vec4(n0 * sign, r.material.emissive);
    item.instance.normal[1] = engine::Vec4(n1 * sign, 0.0f);
    item.instance.normal[2] = engine::Vec4(n2 * sign, 0.0f);
    item.instance.color = r.material.base_color;
    // The length of the longest axis: a scale of 1, 3, 2 gives 3, so a mesh of radius 0.5 gets a
    // sphere of radius 1.5.
    item.scale = std::sqrt(std::max({glm::dot(c0, c0), glm::dot(c1, c1), glm::dot(c2, c2)}));
    // Without measurements the sphere shrinks to the object's position; draw() skips such items.
    item.center = item.full ? to_world(item.instance.rows, item.full->center) : engine::Vec3(model[3]);
    item.radius = item.full ? item.full->radius * item.scale : 0.0f;
    item.switches = (mirrored ? switch_mirrored : 0u) | (r.material.double_sided ? switch_double_sided : 0u) |
                    (r.material.unlit ? switch_unlit : 0u);
    // Only the base colour's alpha decides; a vertex colour's alpha does not move a mesh to the
    // blended list.
    item.transparent = r.material.base_color.w < 0.999f;
}

void ScenePass::set_frame_uniforms(const engine::Mat4& view_projection, engine::Vec3 eye,
                                   const RenderSettings& settings, const SunLight& sun) {
    glUseProgram(program_.id());
    glUniformMatrix4fv(u_view_projection_, 1, GL_FALSE, glm::value_ptr(view_projection));
    glUniform3fv(u_camera_position_, 1, glm::value_ptr(eye));
    glUniform3fv(u_sun_direction_, 1, glm::value_ptr(sun.direction));
    glUniform3fv(u_sun_color_, 1, glm::value_ptr(sun.color));
    glUniform3fv(u_sky_ambient_, 1, glm::value_ptr(settings.sky_ambient));
    glUniform3fv(u_ground_ambient_, 1, glm::value_ptr(settings.ground_ambient));
    // Fog takes the horizon's colour, so far meshes fade into it.
    glUniform3fv(u_fog_color_, 1, glm::value_ptr(settings.horizon));
    glUniform1f(u_fog_density_, settings.fog_density);
    glUniform1f(u_fog_start_, settings.fog_start);
    // No switch has the value -1, so the next draw_instances() sets each state anew, whatever GL
    // held before.
    cull_ = front_ = unlit_ = -1;
}

// Returns the number of meshes drawn. stats_ covers this one camera, so the caller has to read it
// before the next draw resets it.
int ScenePass::draw(const engine::Camera& camera, const RenderSettings& settings, const SunLight& sun,
                    MeshCache& meshes, SkyPass* sky) {
    stats_ = {};
    if (!valid()) return 0;
    const engine::Mat4 view_projection = camera.projection_matrix() * camera.view_matrix();
    const engine::Vec2 screen = camera.world().screen_size();
    // Culling uses the view volume of the visible part of the screen only:
    // the clip space of that rectangle stretched to the whole of -1...1.
    engine::Mat4 crop(1.0f);
    // A missing or empty region leaves the crop as it is and the scissor off: the whole view is
    // drawn.
    if (visible_ && visible_->width > 0.0f && visible_->height > 0.0f && screen.x > 0.0f && screen.y > 0.0f) {
        const engine::Rect& v = *visible_;
        // The region counts y down from the top, clip space counts up. On a 1000 x 500 screen, a
        // region at 250, 125 of 500 x 250 gives left -0.5, right 0.5, top 0.5 and bottom -0.5.
        const float left = 2.0f * v.x / screen.x - 1.0f;
        const float right = 2.0f * (v.x + v.width) / screen.x - 1.0f;
        const float top = 1.0f - 2.0f * v.y / screen.y;
        const float bottom = 1.0f - 2.0f * (v.y + v.height) / screen.y;
        // Maps left to -1 and right to 1: from 0...1 the scale is 2 and the offset -1. The offset
        // sits in the fourth column, so it is multiplied by w and holds before the perspective
        // divide.
        crop[0][0] = 2.0f / (right - left);
        crop[3][0] = -(right + left) / (right - left);
        crop[1][1] = 2.0f / (top - bottom);
        crop[3][1] = -(top + bottom) / (top - bottom);
        const float k = target_scale_;
        // The scissor is in the target's pixels, hence the scale, and counts from the bottom. It
        // also confines the sky drawn below.
        glEnable(GL_SCISSOR_TEST);
        glScissor(static_cast<GLint>(v.x * k), static_cast<GLint>((screen.y - v.y - v.height) * k),
                  static_cast<GLsizei>(std::ceil(v.width * k)), static_cast<GLsizei>(std::ceil(v.height * k)));
    }
    // The crop serves culling alone; the shader gets the plain matrix, so the picture is not
    // stretched.
    const auto planes = frustum_planes(crop * view_projection);
    const engine::Vec3 eye = camera.transform().position();
    const float tan_half_fov = std::tan(camera.field_of_view * engine::math::deg_to_rad * 0.5f);
    // How many pixels one unit covers at distance 1: 500 for a screen 1000 high with a 90 degree
    // view. A radius of 0.5 at distance 100 is then 2.5 pixels.
    const float pixels_per_unit_at_1m = screen.y * 0.5f / tan_half_fov;

    opaque_.clear();
    transparent_.clear();
    for (std::size_t index = 0; index < items_.size(); ++index) {
        const Item& item = items_[index];
        if (!item.full || !camera.draws_layer(item.layer)) continue;
        ++stats_.considered;
        const engine::MeshRenderer& renderer = *item.renderer;
        const GpuMesh* gpu = item.full;
        engine::Vec3 center = item.center;
        float radius = item.radius;
        if (!renderer.lods.empty()) {
            const float to_center = glm::length(item.center - eye);
            // The share of half the view's height that the full mesh's sphere fills: radius 2 at
            // distance 20, with a tangent of 0.5 and a detail of 1, gives 0.2. The distance is
            // never taken below the radius, which bounds the share when the eye is inside the
            // sphere.
            const float share = settings.detail * item.radius / (std::max(to_center, item.radius) * tan_half_fov);
            const engine::MeshRef& chosen = renderer.mesh_at(share);
            if (!chosen) {
                ++stats_.lod_hidden;
                continue;
            }
            // A lod has bounds of its own, so it must be fetched before the culling test and not
            // after it.
            if (chosen.get() != renderer.mesh.get()) {
                gpu = meshes.get(chosen);
                if (!gpu) continue;
                center = to_world(item.instance.rows, gpu->center);
                radius = gpu->radius * item.scale;
            }
        }
        // Also reports the distance to the sphere's centre, by which the lists are sorted. The
        // size test multiplies instead of dividing, so a distance of 0 is no special case: radius
        // 0.1 at 500 pixels per unit gives 50, too little at distance 60.
        auto visible = [&](engine::Vec3 c, float r, float& distance) {
            if (!sphere_visible(planes, c, r)) return false;
            distance = glm::length(c - eye);
            // Something that would cover less than a pixel or so is not worth its triangles.
            return r * pixels_per_unit_at_1m * settings.detail >= min_pixel_radius * distance;
        };
        float distance = 0.0f;
        if (!visible(center, radius, distance)) continue;
        // The full mesh is only measured until it is first drawn.
        if (!gpu->uploaded()) gpu = meshes.get(renderer.mesh);
        if (!gpu) continue;
        auto& list = item.transparent ? transparent_ : opaque_;
        const auto at = static_cast<std::uint32_t>(index);
        bool drawn = false;
        // A lone chunk needs no test of its own, as the mesh's sphere has just passed.
        if (gpu->chunks.size() == 1) {
            const MeshChunk* chunk = &gpu->chunks.front();
            // Equal keys mean the same chunk and the same switches, which is what one instanced
            // call needs. A mirrored, unlit item has 5 in the low bits.
            list.push_back({(reinterpret_cast<std::uintptr_t>(chunk) << switch_bits) | item.switches, distance, at,
                            gpu, chunk});
            drawn = true;
        } else {
            // Chunks are culled one by one, each with its own distance, so a large mesh costs only
            // its parts in view.
            for (const MeshChunk& chunk : gpu->chunks) {
                if (!visible(to_world(item.instance.rows, chunk.center), chunk.radius * item.scale, distance)) continue;
                list.push_back({(reinterpret_cast<std::uintptr_t>(&chunk) << switch_bits) | item.switches, distance,
                                at, gpu, &chunk});
                drawn = true;
            }
        }
        if (drawn) {
            ++stats_.meshes;
            if (gpu != item.full) ++stats_.lod_meshes;
        }
    }

    // Batches of one chunk and switches, nearest instance first within each
    // and nearest batch first, so that depth testing spares hidden pixels.
    std::sort(opaque_.begin(), opaque_.end(), [](const Visible& a, const Visible& b) {
        return a.key != b.key ? a.key < b.key : a.distance < b.distance;
    });
    batches_.clear();
    // Runs one step past the end to close the last batch: keys A, A, B give the batches (0, 2) and
    // (2, 1). An empty list gives none. The first instance of a batch is its nearest, so its
    // distance stands for the batch.
    for (std::size_t i = 0, first = 0; i <= opaque_.size(); ++i) {
        if (i < opaque_.size() && opaque_[i].key == opaque_[first].key) continue;
        if (i > first)
            batches_.push_back({static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(i - first),
                                opaque_[first].distance});
        first = i;
    }
    std::sort(batches_.begin(), batches_.end(), [](const Batch& a, const Batch& b) { return a.distance < b.distance; });
    std::sort(transparent_.begin(), transparent_.end(),
              [](const Visible& a, const Visible& b) { return a.distance > b.distance; });

    instances_.clear();
    ordered_.clear();
    // ordered_ and instances_ share their indices, opaque batches first and transparent ones
    // after, so a draw call needs only its first index and a count.
    for (const Batch& b : batches_)
        for (std::uint32_t k = 0; k < b.count; ++k) ordered_.push_back(opaque_[b.first + k]);
    ordered_.insert(ordered_.end(), transparent_.begin(), transparent_.end());
    for (const Visible& v : ordered_) instances_.push_back(items_[v.item].instance);
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    // Fresh storage for each camera: draws already queued keep the data they were given.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instances_.size() * sizeof(Instance)), instances_.data(),
                 GL_STREAM_DRAW);

    set_frame_uniforms(view_projection, eye, settings, sun);
    glEnable(GL_DEPTH_TEST);
    glDepthFunc(GL_LEQUAL);
    glDepthMask(GL_TRUE);
    glDisable(GL_BLEND);
    // llvmpipe bins a whole frame before its threads start filling pixels:
    // handing a light frame's opaque pass over in parts lets them fill the
    // near ground while the rest is still being set up. (Measured on a
    // 15-thread llvmpipe: frames 10-35 % faster up to about 110K triangles,
    // no faster at 115K-170K and 10-20 % slower from 300K on.)
    std::size_t opaque_triangles = 0;
    for (const Batch& b : batches_)
        opaque_triangles += static_cast<std::size_t>(opaque_[b.first].chunk->index_count / 3) * b.count;
    // 100000 triangles are handed over about every 25000, 20000 about every 8192. Over the limit
    // the threshold is one more than the total, so it is never reached.
    const std::size_t flush_every = opaque_triangles <= max_flushed_triangles
                                        ? std::max(opaque_triangles / 4, flush_triangles)
                                        : opaque_triangles + 1;
    std::size_t since_flush = 0;
    std::size_t first = 0;
    for (const Batch& b : batches_) {
        draw_instances(ordered_[first], first, b.count);
        // After the loop this is the number of opaque instances, and so the index of the first
        // transparent one.
        first += b.count;
        since_flush += static_cast<std::size_t>(ordered_[first - 1].chunk->index_count / 3) * b.count;
        if (since_flush >= flush_every && first < opaque_.size()) {
            glFlush();
            since_flush = 0;
        }
    }
    if (sky) {
        // Only where nothing opaque was drawn: the sky sits on the far plane.
        sky->draw(camera, settings, sun);
        // The sky has drawn in between, so the program, uniforms and remembered state are set
        // again. It goes before the transparent meshes so that they blend over it.
        set_frame_uniforms(view_projection, eye, settings, sun);
    }
    if (!transparent_.empty()) {
        glEnable(GL_DEPTH_TEST);
        glEnable(GL_BLEND);
        // Alpha has its own factors so that the target's coverage holds: 0.5 drawn over 1 leaves
        // 0.5 + 1 * 0.5 = 1.
        glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        // Transparent meshes are still hidden by opaque ones but leave no depth, so they cannot
        // cut each other out.
        glDepthMask(GL_FALSE);
        // Back to front; neighbours of one chunk and switches go in one call.
        for (std::size_t i = first, start = first; i <= ordered_.size(); ++i) {
            // Only neighbours are joined, since regrouping would break the back to front order:
            // keys A, B, A take three calls.
            if (i < ordered_.size() && ordered_[i].key == ordered_[start].key) continue;
            if (i > start) draw_instances(ordered_[start], start, i - start);
            start = i;
        }
        // Depth clears obey this mask too, so it must not stay off.
        glDepthMask(GL_TRUE);
        glDisable(GL_BLEND);
    }
    // Unbound so that later buffer bindings do not change the last mesh's vertex array.
    glBindVertexArray(0);
    // A scissor left on would also clip the clear before the next camera.
    glDisable(GL_SCISSOR_TEST);
    return stats_.meshes;
}

// Draws count instances from index first of the uploaded buffer, all with v's chunk and switches.
// GL state is touched only where it differs from the last call's.
void ScenePass::draw_instances(const Visible& v, std::size_t first, std::size_t count) {
    const std::uint32_t switches = items_[v.item].switches;
    const int cull = (switches & switch_double_sided) ? 0 : 1;
    if (cull != cull_) {
        if (cull) {
            glEnable(GL_CULL_FACE);
            glCullFace(GL_BACK);
        } else {
            glDisable(GL_CULL_FACE);
        }
        cull_ = cull;
    }
    // Content faces are clockwise seen from outside.
    const int front = (switches & switch_mirrored) ? 1 : 0;
    // A mirroring scale turns clockwise faces counter-clockwise. Without the change culling would
    // drop the outer faces, and the shader would flip the normals of double-sided ones the wrong
    // way.
    if (front != front_) {
        glFrontFace(front ? GL_CCW : GL_CW);
        front_ = front;
    }
    const int unlit = (switches & switch_unlit) ? 1 : 0;
    if (unlit != unlit_) {
        glUniform1i(u_unlit_, unlit);
        unlit_ = unlit;
    }
    glBindVertexArray(v.gpu->vertex_array);
    glBindBuffer(GL_ARRAY_BUFFER, instance_buffer_);
    constexpr auto stride = static_cast<GLsizei>(sizeof(Instance));
    // OpenGL ES 3.0 has no first instance in its draw calls, so the attribute pointers are moved
    // instead. With seven vectors, 112 bytes, to an instance, first = 10 starts at byte 1120.
    const std::size_t base = first * sizeof(Instance);
    for (GLuint k = 0; k < 7; ++k) {
        const GLuint location = 3 + k;
        glEnableVertexAttribArray(location);
        glVertexAttribPointer(location, 4, GL_FLOAT, GL_FALSE, stride,
                              reinterpret_cast<const void*>(base + k * sizeof(engine::Vec4)));
        // Advances the attribute once per instance and not per vertex.
        glVertexAttribDivisor(location, 1);
    }
    // The offset is in bytes: first index 300 with 2-byte indices starts at 600.
    glDrawElementsInstanced(GL_TRIANGLES, v.chunk->index_count, v.gpu->index_type,
                            reinterpret_cast<const void*>(static_cast<std::size_t>(v.chunk->first_index) *
                                                          static_cast<std::size_t>(v.gpu->index_size)),
                            static_cast<GLsizei>(count));
    ++stats_.draw_calls;
    stats_.triangles += static_cast<std::size_t>(v.chunk->index_count / 3) * count;
}

}  // namespace render
