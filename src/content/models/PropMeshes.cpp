/*
 * Builds the simple coloured meshes for the level props: pickups, mud, parking paint, the ticket
 * gate, station workers and their hand tool. Each mesh function adds primitives to a MeshBuilder
 * in the prop's local frame and finishes with Build, so the caller's transform decides where the
 * prop stands. Colours go in with the shapes, which lets LevelTemplates put one material on all
 * the props it shows. Functions without arguments share one cached mesh, while those taking a
 * size, length or colour build a new one per call. AddNumber instead appends to a builder that its
 * caller owns and finishes.
 */
#include "content/models/PropMeshes.h"

#include <cmath>
#include <string>

#include "platform/media/MeshBuilder.h"

namespace rs::PropMeshes {

namespace {

const Color kGold{1.0f, 0.78f, 0.15f};
const Color kGoldDark{0.85f, 0.6f, 0.1f};
const Color kPaint{0.96f, 0.96f, 0.9f};
const Color kMarkYellow{1.0f, 0.82f, 0.1f};
const Color kSkin{0.93f, 0.75f, 0.6f};

MeshPlacement At(float x, float y, float z) { return {{x, y, z}}; }

// Built once: every coin of every level shares one mesh.
template <class F> std::shared_ptr<Mesh> Once(F build) {
    // The static belongs to the template instantiation, and each lambda has its own type, so each
    // call site gets its own mesh. Function pointers of one signature would share a single slot.
    // The lambda must not depend on arguments either, because only the first call runs it.
    static const std::shared_ptr<Mesh> mesh = build();
    return mesh;
}

} // namespace

std::shared_ptr<Mesh> Coin() {
    return Once([] {
        // Tips the cylinders' axis from Y to Z so the coin stands on its rim. The inner disc is
        // 0.02 thicker than the outer one, so it shows 0.01 proud on both faces.
        const Quaternion faceZ = Quaternion::Euler(90, 0, 0);
        return MeshBuilder()
            .AddCylinder(0.5f, 0.1f, 16, kGold, {{0, 0, 0}, faceZ})
            .AddCylinder(0.32f, 0.12f, 12, kGoldDark, {{0, 0, 0}, faceZ})
            .Build("Coin");
    });
}

std::shared_ptr<Mesh> Gift() {
    return Once([] {
        const Color box{0.85f, 0.15f, 0.45f};
        // The bands are slightly larger than the box, 0.03 proud at the sides and 0.01 at top and
        // bottom, so their faces never coincide with the box's.
        const Color ribbon{1.0f, 0.9f, 0.2f};
        return MeshBuilder()
            .AddBox({0.9f, 0.8f, 0.9f}, box, At(0, 0, 0))
            .AddBox({0.96f, 0.82f, 0.16f}, ribbon, At(0, 0, 0))
            .AddBox({0.16f, 0.82f, 0.96f}, ribbon, At(0, 0, 0))
            .AddBox({0.3f, 0.18f, 0.3f}, ribbon, At(0, 0.48f, 0))
            .Build("Gift");
    });
}

// The wet patches scale with the size and stay inside the mud: the larger one reaches 0.1 + 0.3 =
// 0.4 of the width from the centre, short of the edge at 0.5.
std::shared_ptr<Mesh> DirtPatch(const Vector2& size) {
    const Color mud{0.36f, 0.25f, 0.14f};
    const Color wet{0.28f, 0.19f, 0.1f};
    return MeshBuilder()
        .AddPlane(size.x, size.y, 1, mud, At(0, 0.02f, 0))
        .AddPlane(size.x * 0.6f, size.y * 0.5f, 1, wet, At(size.x * 0.1f, 0.03f, -size.y * 0.12f))
        .AddPlane(size.x * 0.3f, size.y * 0.3f, 1, wet, At(-size.x * 0.25f, 0.03f, size.y * 0.25f))
        .Build("DirtPatch");
}

std::shared_ptr<Mesh> ParkingMarking(const Vector2& size) {
    // Above every painted surface it may lie on (roads and lots 0.02, their paint 0.031, the
    // fuel bays' stop bars 0.04), each layer a few millimetres over the one below, so no two
    // share a depth and none flickers.
    const float line = 0.15f;
    // The blue fill lies at 0.05, the border at 0.056 and the "P" at 0.06. The border is centred
    // on the edge, so the paint reaches 0.075 beyond the given size. The "P" keeps its 2 m height
    // whatever the size.
    const float y = 0.05f;
    return MeshBuilder()
        .AddPlane(size.x, size.y, 1, Color(0.2f, 0.55f, 0.95f, 1.0f), At(0, y, 0))
        .AddPlane(line, size.y, 1, kPaint, At(-size.x * 0.5f, y + 0.006f, 0))
        .AddPlane(line, size.y, 1, kPaint, At(size.x * 0.5f, y + 0.006f, 0))
        .AddPlane(size.x + line, line, 1, kPaint, At(0, y + 0.006f, size.y * 0.5f))
        .AddPlane(size.x + line, line, 1, kPaint, At(0, y + 0.006f, -size.y * 0.5f))
        // A big "P" in the middle: the stem and the bowl.
        .AddPlane(0.3f, 2.0f, 1, kMarkYellow, At(-0.35f, y + 0.01f, 0))
        .AddPlane(0.8f, 0.3f, 1, kMarkYellow, At(0.0f, y + 0.01f, 0.85f))
        .AddPlane(0.8f, 0.3f, 1, kMarkYellow, At(0.0f, y + 0.01f, 0.15f))
        .AddPlane(0.3f, 0.9f, 1, kMarkYellow, At(0.35f, y + 0.01f, 0.5f))
        .Build("ParkingMarking");
}

std::shared_ptr<Mesh> SpotBeacon() {
    return Once([] {
        // A fat arrow pointing down at the spot; it turns, so it reads the same from anywhere.
        const Color body{1.0f, 0.78f, 0.08f};
        const Color tip{0.2f, 0.55f, 0.95f};
        return MeshBuilder()
            .AddBox({0.5f, 1.3f, 0.5f}, body, At(0, 0.65f, 0))
            .AddBox({1.25f, 0.38f, 0.5f}, tip, {{-0.32f, -0.18f, 0.0f}, Quaternion::Euler(0, 0, 45)})
            .AddBox({1.25f, 0.38f, 0.5f}, tip, {{0.32f, -0.18f, 0.0f}, Quaternion::Euler(0, 0, -45)})
            .Build("SpotBeacon");
    });
}

void AddNumber(MeshBuilder& paint, int number, const Vector3& centre, float yawDegrees, const Color& color) {
    // Seven-segment figures, 0.8 m wide and 1.4 m tall, upright for a driver facing the yaw.
    constexpr float w = 0.8f, h = 1.4f, stroke = 0.16f, gap = 0.35f, thick = 0.01f;
    // Bit k lights layout[k], so both tables must keep the same order. For example 4 is 0x66, bits
    // 1, 2, 5 and 6: both right strokes, the upper left and the middle.
    static constexpr unsigned char segments[10] = {0x3F, 0x06, 0x5B, 0x4F, 0x66, 0x6D, 0x7D, 0x07, 0x7F, 0x6F};
    struct Segment {
        float u, v;
        bool across;
    };
    // a b c d e f g: top, upper right, lower right, bottom, lower left, upper left, middle.
    static constexpr Segment layout[7] = {{0, h * 0.5f, true},   {w * 0.5f, h * 0.25f, false}, {w * 0.5f, -h * 0.25f, false},
                                          {0, -h * 0.5f, true},  {-w * 0.5f, -h * 0.25f, false},
                                          {-w * 0.5f, h * 0.25f, false}, {0, 0, true}};
    // The sign is dropped because a '-' would index outside the segment table. Zero still gives
    // one digit, so size() - 1 below cannot wrap.
    const std::string digits = std::to_string(number < 0 ? -number : number);
    const float yaw = yawDegrees * 0.0174532925f;
    // Reading axes on the ground: yaw 0 gives right = +X and up = +Z, yaw 90 gives right = -Z and
    // up = +X.
    const Vector3 right{std::cos(yaw), 0.0f, -std::sin(yaw)};
    const Vector3 up{std::sin(yaw), 0.0f, std::cos(yaw)};
    const Quaternion turn = Quaternion::Euler(0, yawDegrees, 0);
    const float width = float(digits.size()) * w + float(digits.size() - 1) * gap;
    for (std::size_t i = 0; i < digits.size(); ++i) {
        // Centres the whole number on the given point. For 12 the width is 2 * 0.8 + 0.35 = 1.95,
        // so the digits sit at -0.575 and +0.575.
        const float du = -width * 0.5f + w * 0.5f + float(i) * (w + gap);
        const unsigned char lit = segments[digits[i] - '0'];
        for (int k = 0; k < 7; ++k) {
            if (!(lit & (1 << k))) continue;
            const Segment& s = layout[k];
            const Vector3 at = centre + right * (du + s.u) + up * s.v;
            const Vector3 size = s.across ? Vector3(w, thick, stroke) : Vector3(stroke, thick, h * 0.5f);
            paint.AddBox(size, color, {at, turn});
        }
    }
}

// The screen and slot are on the -Z side, towards the arriving driver, since a gate's +Z points
// ahead. The top at 1.6 matches the collider height set in TicketGate.
std::shared_ptr<Mesh> TicketMachine() {
    return Once([] {
        return MeshBuilder()
            .AddBox({0.7f, 1.5f, 0.5f}, Color(0.2f, 0.35f, 0.7f), At(0, 0.75f, 0))
            .AddBox({0.5f, 0.35f, 0.05f}, Color(0.1f, 0.9f, 0.6f), At(0, 1.15f, -0.27f))
            .AddBox({0.3f, 0.08f, 0.06f}, Color(0.1f, 0.1f, 0.1f), At(0, 0.8f, -0.27f))
            .AddBox({0.8f, 0.1f, 0.6f}, Color(0.85f, 0.85f, 0.85f), At(0, 1.55f, 0))
            .Build("TicketMachine");
    });
}

// TicketGate hinges the arm at y = 1.0, the top of this column, so change the two together.
std::shared_ptr<Mesh> BarrierPost() {
    return Once([] {
        return MeshBuilder()
            .AddBox({0.4f, 1.0f, 0.4f}, Color(0.9f, 0.75f, 0.1f), At(0, 0.5f, 0))
            .AddBox({0.5f, 0.1f, 0.5f}, Color(0.2f, 0.2f, 0.2f), At(0, 1.05f, 0))
            .Build("BarrierPost");
    });
}

// The arm runs from x = 0 to x = length instead of being centred, so turning the object about Z
// swings it from its hinged end. A length of 6 gives six 1 m stripes centred at 0.5 to 5.5.
std::shared_ptr<Mesh> BarrierArm(float length) {
    MeshBuilder b;
    const int stripes = 6;
    const float each = length / float(stripes);
    for (int i = 0; i < stripes; ++i) {
        const Color c = i % 2 ? Color(0.9f, 0.1f, 0.1f) : Color(0.97f, 0.97f, 0.97f);
        b.AddBox({each, 0.12f, 0.1f}, c, At(each * (float(i) + 0.5f), 0, 0));
    }
    return b.Build("BarrierArm");
}

// The feet are at y = 0 and the cap's peak juts towards +Z, the way the worker faces.
std::shared_ptr<Mesh> Worker(const Color& overalls) {
    return MeshBuilder()
        .AddBox({0.22f, 0.8f, 0.22f}, Color(0.15f, 0.2f, 0.35f), At(-0.13f, 0.4f, 0))   // legs
        .AddBox({0.22f, 0.8f, 0.22f}, Color(0.15f, 0.2f, 0.35f), At(0.13f, 0.4f, 0))
        .AddBox({0.55f, 0.65f, 0.3f}, overalls, At(0, 1.12f, 0))                          // body
        .AddBox({0.14f, 0.6f, 0.14f}, overalls, At(-0.36f, 1.1f, 0))                       // arms
        .AddBox({0.14f, 0.6f, 0.14f}, overalls, At(0.36f, 1.1f, 0))
        .AddBox({0.26f, 0.28f, 0.26f}, kSkin, At(0, 1.6f, 0))                              // head
        .AddBox({0.3f, 0.08f, 0.34f}, Color(0.95f, 0.8f, 0.1f), At(0, 1.77f, 0.03f))       // cap
        .Build("Worker");
}

// The grip is centred on the origin, the point the worker animations move, and the spout reaches
// forward along +Z. The repair mechanic uses this same mesh as his wrench.
std::shared_ptr<Mesh> Nozzle() {
    return Once([] {
        return MeshBuilder()
            .AddBox({0.1f, 0.18f, 0.1f}, Color(0.1f, 0.1f, 0.1f), At(0, 0, 0))
            .AddBox({0.06f, 0.06f, 0.3f}, Color(0.2f, 0.6f, 0.2f), At(0, 0.06f, 0.18f))
            .Build("Nozzle");
    });
}

} // namespace rs::PropMeshes
