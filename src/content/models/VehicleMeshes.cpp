/*
 * Assembles car bodies and wheels from coloured boxes, wedges and cylinders. ProportionsOf turns a
 * shape into one set of sizes, and the body, the wheel mesh and the wheel positions all work from
 * such a set, so they fit only when given the same one. VehicleBodyMesh adds the common lower body
 * through Base, then the switch stacks the parts of that shape on top, all in one MeshBuilder.
 * Nothing is kept between calls.
 */
#include "content/models/VehicleMeshes.h"

#include "platform/media/MeshBuilder.h"

namespace rs {

namespace {

const Color kGlass{0.55f, 0.7f, 0.82f};
const Color kHeadlight{1.0f, 0.96f, 0.75f};
const Color kTaillight{0.85f, 0.08f, 0.06f};
const Color kTyre{0.1f, 0.1f, 0.11f};

// Parts are placed by their centre, so callers add half a part's height to stand it on a surface.
MeshPlacement At(float x, float y, float z) { return {{x, y, z}}; }
MeshPlacement AtRot(float x, float y, float z, const Quaternion& r) { return {{x, y, z}, r}; }

// What every body has: the lower box, bumpers and lights.
void Base(MeshBuilder& b, const VehicleProportions& p, const VehicleData& v) {
    // A sedan's body runs from 0.32 to 0.92 above the ground, so its box is centred at 0.62.
    const float bottom = p.rideHeight;
    const float top = bottom + p.bodyHeight;
    b.AddBox({p.width, p.bodyHeight, p.length}, v.bodyColor, At(0, bottom + p.bodyHeight * 0.5f, 0));
    const float half = p.length * 0.5f;
    // Centred on the end face, so each bumper sticks out 0.1 and the car ends up 0.2 longer than
    // p.length.
    b.AddBox({p.width + 0.04f, 0.18f, 0.2f}, v.trimColor, At(0, bottom + 0.1f, half));
    b.AddBox({p.width + 0.04f, 0.18f, 0.2f}, v.trimColor, At(0, bottom + 0.1f, -half));
    for (float side : {-1.0f, 1.0f}) {
        // Keeps the lamps inside the body's edge: at a width of 1.8 the centre is 0.65 out and the
        // 0.3 wide lamp ends at 0.8, short of the side at 0.9.
        const float x = side * (p.width * 0.5f - 0.25f);
        b.AddBox({0.3f, 0.14f, 0.06f}, kHeadlight, At(x, top - 0.15f, half + 0.01f));
        b.AddBox({0.3f, 0.14f, 0.06f}, kTaillight, At(x, top - 0.15f, -half - 0.01f));
    }
}

// A glass cabin: a box of glass with a body-coloured roof slab, optionally sloped fore and aft.
void Cabin(MeshBuilder& b, const VehicleProportions& p, const Color& roof, float length, float height, float z,
           float inset = 0.12f, bool slopes = true) {
    const float top = p.rideHeight + p.bodyHeight;
    // The inset is taken off each side, so the default narrows the glass by 0.24 in all.
    const float w = p.width - inset * 2.0f;
    b.AddBox({w, height, length}, kGlass, At(0, top + height * 0.5f, z));
    // Half the slab's 0.08 thickness is added so that it starts where the glass ends. The roof's
    // upper face is therefore at top + height + 0.08, which matters for anything placed on it.
    b.AddBox({w + 0.02f, 0.08f, length + 0.04f}, roof, At(0, top + height + 0.04f, z));
    if (slopes) {
        // Windscreen and rear screen ramps (the wedge rises towards +Z, so the front one turns).
        const float ramp = height * 0.9f;
        // The ramp starts at the front face of the glass box and reaches forward by its own depth.
        // For a sedan the box ends at z 0.66 and the 0.432 deep ramp carries on to about 1.09.
        // Changing the ramp depth without the half-depth offset would open a gap or an overlap.
        b.AddWedge({w, height, ramp}, kGlass,
                   AtRot(0, top + height * 0.5f, z + length * 0.5f + ramp * 0.5f, Quaternion::Euler(0, 180, 0)));
        // The rear ramp is 70% as deep, hence the 0.35 offset, which is half of 0.7.
        b.AddWedge({w, height, ramp * 0.7f}, kGlass, At(0, top + height * 0.5f, z - length * 0.5f - ramp * 0.35f));
    }
}

// `y` is the middle of the band, measured from the ground and not from the body. The box passes
// right through the car and shows only because it stands 0.01 out on each side.
void Stripe(MeshBuilder& b, const VehicleProportions& p, const Color& c, float y, float height = 0.12f) {
    b.AddBox({p.width + 0.02f, height, p.length * 0.92f}, c, At(0, y, 0));
}

// `y` is the surface the lamps stand on. Their centres are 0.5 apart and each is 0.45 wide, which
// leaves a 0.05 gap.
void RoofLight(MeshBuilder& b, float y, float z, const Color& left, const Color& right) {
    b.AddBox({0.45f, 0.14f, 0.3f}, left, At(-0.25f, y + 0.07f, z));
    b.AddBox({0.45f, 0.14f, 0.3f}, right, At(0.25f, y + 0.07f, z));
}

} // namespace

// The values are positional, in the field order of VehicleProportions: length, width, body height,
// ride height, wheel radius, wheel width, wheel base. Reordering the struct's fields would change
// every car without a compile error.
VehicleProportions ProportionsOf(VehicleShape shape) {
    VehicleProportions p;
    switch (shape) {
    case VehicleShape::Hatchback: p = {3.8f, 1.75f, 0.6f, 0.32f, 0.32f, 0.24f, 2.45f}; break;
    case VehicleShape::Sedan: p = {4.5f, 1.8f, 0.6f, 0.32f, 0.33f, 0.25f, 2.7f}; break;
    case VehicleShape::Pickup: p = {5.0f, 1.95f, 0.75f, 0.45f, 0.42f, 0.3f, 3.0f}; break;
    case VehicleShape::Van: p = {4.8f, 1.95f, 0.8f, 0.38f, 0.36f, 0.27f, 2.9f}; break;
    case VehicleShape::Suv: p = {4.6f, 1.95f, 0.75f, 0.45f, 0.4f, 0.3f, 2.8f}; break;
    case VehicleShape::Sports: p = {4.3f, 1.9f, 0.45f, 0.25f, 0.33f, 0.3f, 2.6f}; break;
    // Same numbers as the sedan; the taxi's cabin arguments match too, so only its colours and
    // extras differ.
    case VehicleShape::Taxi: p = {4.5f, 1.8f, 0.6f, 0.32f, 0.33f, 0.25f, 2.7f}; break;
    case VehicleShape::Police: p = {4.7f, 1.85f, 0.62f, 0.33f, 0.34f, 0.26f, 2.8f}; break;
    case VehicleShape::Ambulance: p = {5.4f, 2.0f, 0.8f, 0.4f, 0.38f, 0.28f, 3.3f}; break;
    case VehicleShape::Bus: p = {8.5f, 2.4f, 0.9f, 0.45f, 0.48f, 0.32f, 5.4f}; break;
    case VehicleShape::Jeep: p = {4.0f, 1.85f, 0.7f, 0.5f, 0.42f, 0.32f, 2.4f}; break;
    case VehicleShape::Mini: p = {3.2f, 1.6f, 0.55f, 0.28f, 0.28f, 0.22f, 2.1f}; break;
    case VehicleShape::Truck: p = {7.0f, 2.4f, 0.9f, 0.55f, 0.5f, 0.35f, 4.4f}; break;
    case VehicleShape::Muscle: p = {4.8f, 1.95f, 0.55f, 0.3f, 0.36f, 0.32f, 2.85f}; break;
    case VehicleShape::Limo: p = {6.8f, 1.9f, 0.6f, 0.32f, 0.34f, 0.26f, 4.6f}; break;
    // Leaves the struct's default sizes in place.
    case VehicleShape::Count: break;
    }
    return p;
}

std::array<Vector3, 4> WheelPositions(const VehicleProportions& p) {
    // Puts the outer face of the wheel 0.02 beyond the body side: for a sedan the centre is at
    // 0.795 and half the wheel width, 0.125, brings the face to 0.92.
    const float x = p.width * 0.5f - p.wheelWidth * 0.5f + 0.02f;
    // The centre is one radius up, so the tyre just touches the ground at y = 0.
    const float y = p.wheelRadius;
    const float z = p.wheelBase * 0.5f;
    // BuildModel matches these by index to the wheel names, and the controller's wheel references
    // follow the same order.
    return {Vector3(-x, y, z), Vector3(x, y, z), Vector3(-x, y, -z), Vector3(x, y, -z)};
}

std::shared_ptr<Mesh> VehicleWheelMesh(const VehicleProportions& p, const Color& rim) {
    // The quarter turn about Z lays the cylinder's axis along X.
    const Quaternion axle = Quaternion::Euler(0, 0, 90);
    // The rim is 0.02 wider than the tyre, so it shows by 0.01 on both faces instead of being
    // buried inside.
    return MeshBuilder()
        .AddCylinder(p.wheelRadius, p.wheelWidth, 12, kTyre, AtRot(0, 0, 0, axle))
        .AddCylinder(p.wheelRadius * 0.55f, p.wheelWidth + 0.02f, 8, rim, AtRot(0, 0, 0, axle))
        .Build("Wheel");
}

std::shared_ptr<Mesh> VehicleBodyMesh(const VehicleData& v) {
    const VehicleProportions p = ProportionsOf(v.shape);
    // The placements below are measured from `top`, the upper face of the lower body, and from
    // `half`, with the nose at +half and the tail at -half.
    const float top = p.rideHeight + p.bodyHeight;
    const float half = p.length * 0.5f;
    MeshBuilder b;
    Base(b, p, v);
    switch (v.shape) {
    case VehicleShape::Hatchback:
        Cabin(b, p, v.bodyColor, p.length * 0.42f, 0.5f, -0.35f);
        Stripe(b, p, v.accentColor, p.rideHeight + 0.25f);
        break;
    case VehicleShape::Sedan:
        Cabin(b, p, v.bodyColor, p.length * 0.36f, 0.48f, -0.15f);
        Stripe(b, p, v.accentColor, p.rideHeight + 0.2f, 0.06f);
        break;
    case VehicleShape::Pickup: {
        // The upright cab covers z 0.1 to 1.4. The bed walls run from -2.45 to -0.35, leaving an
        // open space between the two.
        Cabin(b, p, v.bodyColor, 1.3f, 0.6f, 0.75f, 0.12f, false);
        // The bed: low walls behind the cab.
        const float bedZ = -half + 1.1f;
        b.AddBox({0.1f, 0.35f, 2.1f}, v.accentColor, At(-p.width * 0.5f + 0.05f, top + 0.17f, bedZ));
        b.AddBox({0.1f, 0.35f, 2.1f}, v.accentColor, At(p.width * 0.5f - 0.05f, top + 0.17f, bedZ));
        b.AddBox({p.width, 0.35f, 0.1f}, v.accentColor, At(0, top + 0.17f, -half + 0.05f));
        b.AddBox({p.width - 0.2f, 0.06f, 0.9f}, v.trimColor, At(0, top + 0.65f, 0.75f - 0.3f));
        break;
    }
    case VehicleShape::Van:
        Cabin(b, p, v.bodyColor, p.length * 0.85f, 0.9f, -0.2f, 0.05f, false);
        // Covers the middle of the side glass, being 0.01 wider than it on each side. It ends at z
        // 0.84 while the glass runs on to 1.84, so the front windows stay visible.
        b.AddBox({p.width - 0.08f, 0.7f, p.length * 0.6f}, v.bodyColor, At(0, top + 0.45f, -0.6f));
        Stripe(b, p, v.accentColor, top + 0.1f, 0.18f);
        break;
    case VehicleShape::Suv:
        Cabin(b, p, v.bodyColor, p.length * 0.55f, 0.62f, -0.3f, 0.1f, false);
        b.AddBox({p.width - 0.3f, 0.08f, p.length * 0.45f}, v.trimColor, At(0, top + 0.72f, -0.3f));   // roof rack
        Stripe(b, p, v.accentColor, p.rideHeight + 0.15f, 0.1f);
        break;
    case VehicleShape::Sports:
        Cabin(b, p, v.bodyColor, p.length * 0.28f, 0.38f, -0.3f, 0.2f);
        // Turned so that the low end meets the nose; the hood rises from there back towards the
        // windscreen.
        b.AddWedge({p.width - 0.1f, 0.18f, 1.2f}, v.bodyColor,
                   AtRot(0, top + 0.09f, half - 0.6f, Quaternion::Euler(0, 180, 0)));
        b.AddBox({p.width, 0.06f, 0.35f}, v.accentColor, At(0, top + 0.35f, -half + 0.25f));   // spoiler
        b.AddBox({0.1f, 0.3f, 0.1f}, v.trimColor, At(-0.6f, top + 0.15f, -half + 0.25f));
        b.AddBox({0.1f, 0.3f, 0.1f}, v.trimColor, At(0.6f, top + 0.15f, -half + 0.25f));
        b.AddBox({0.35f, 0.02f, p.length * 0.96f}, v.accentColor, At(-0.3f, top + 0.01f, 0));
        b.AddBox({0.35f, 0.02f, p.length * 0.96f}, v.accentColor, At(0.3f, top + 0.01f, 0));
        break;
    case VehicleShape::Taxi:
        Cabin(b, p, v.bodyColor, p.length * 0.36f, 0.48f, -0.15f);
        b.AddBox({0.7f, 0.2f, 0.3f}, v.accentColor, At(0, top + 0.6f, -0.15f));   // roof sign
        // Checker band along both sides.
        for (int i = 0; i < 8; ++i) {
            // Tiles are spaced by exactly their own length, so they meet edge to edge. Even ones
            // take the accent colour and odd ones the trim; on this body the band runs from z
            // -2.025 to 1.575.
            const Color c = i % 2 ? v.trimColor : v.accentColor;
            b.AddBox({p.width + 0.03f, 0.1f, p.length * 0.1f}, c,
                     At(0, p.rideHeight + 0.3f, -half * 0.8f + float(i) * p.length * 0.1f));
        }
        break;
    case VehicleShape::Police:
        Cabin(b, p, v.accentColor, p.length * 0.36f, 0.48f, -0.15f);
        b.AddBox({p.width + 0.02f, p.bodyHeight * 0.5f, p.length * 0.5f}, v.accentColor,
                 At(0, p.rideHeight + p.bodyHeight * 0.5f, -0.1f));   // white doors
        // 0.56 is the cabin height of 0.48 plus the 0.08 roof slab, so it has to follow any change
        // to the cabin.
        RoofLight(b, top + 0.56f, -0.15f, Color(0.1f, 0.2f, 0.95f), Color(0.95f, 0.1f, 0.1f));
        break;
    case VehicleShape::Ambulance:
        Cabin(b, p, v.bodyColor, 1.2f, 0.7f, half - 1.2f, 0.1f, false);
        // The shift of 0.95 is half of the 1.9 taken off the length, which keeps the back flush
        // with the tail at -2.7 and puts the front at 0.8, just behind the cab.
        b.AddBox({p.width, 1.2f, p.length - 1.9f}, v.bodyColor, At(0, top + 0.6f, -0.95f));   // box body
        Stripe(b, p, v.accentColor, top + 0.25f, 0.2f);
        // A cross on each side.
        for (float side : {-1.0f, 1.0f}) {
            // Each bar reaches 0.025 out from the box body, far enough to be seen on it.
            const float x = side * (p.width * 0.5f + 0.015f);
            b.AddBox({0.02f, 0.6f, 0.2f}, v.accentColor, At(x, top + 0.75f, -1.2f));
            b.AddBox({0.02f, 0.2f, 0.6f}, v.accentColor, At(x, top + 0.75f, -1.2f));
        }
        RoofLight(b, top + 1.2f, half - 2.0f, Color(0.1f, 0.2f, 0.95f), Color(0.95f, 0.1f, 0.1f));
        break;
    case VehicleShape::Bus: {
        b.AddBox({p.width, 1.5f, p.length}, v.bodyColor, At(0, top + 0.75f, 0));
        // A band of windows down each side and a windscreen.
        b.AddBox({p.width + 0.03f, 0.7f, p.length - 1.0f}, kGlass, At(0, top + 0.85f, -0.3f));
        b.AddBox({p.width - 0.3f, 0.9f, 0.05f}, kGlass, At(0, top + 0.8f, half + 0.01f));
        b.AddBox({p.width + 0.02f, 0.15f, p.length}, v.accentColor, At(0, top + 0.05f, 0));
        b.AddBox({p.width - 0.4f, 0.1f, p.length * 0.6f}, v.trimColor, At(0, top + 1.55f, 0));
        break;
    }
    case VehicleShape::Jeep:
        // Open top: a windscreen frame, roll bar and a spare wheel on the back.
        b.AddBox({p.width - 0.2f, 0.5f, 0.06f}, kGlass, At(0, top + 0.25f, 0.5f));
        b.AddBox({0.08f, 0.8f, 0.08f}, v.trimColor, At(-p.width * 0.5f + 0.15f, top + 0.4f, -0.6f));
        b.AddBox({0.08f, 0.8f, 0.08f}, v.trimColor, At(p.width * 0.5f - 0.15f, top + 0.4f, -0.6f));
        b.AddBox({p.width - 0.2f, 0.08f, 0.08f}, v.trimColor, At(0, top + 0.8f, -0.6f));
        b.AddBox({p.width - 0.4f, 0.35f, 0.9f}, v.accentColor, At(0, top + 0.17f, -0.6f));   // seats
        // Turned about X so the wheel's axis points along the car and its flat face rests towards
        // the tail.
        b.AddCylinder(p.wheelRadius, 0.25f, 10, kTyre,
                      AtRot(0, top + 0.1f, -half - 0.15f, Quaternion::Euler(90, 0, 0)));
        break;
    case VehicleShape::Mini:
        Cabin(b, p, v.accentColor, p.length * 0.5f, 0.5f, -0.2f, 0.08f, false);
        // Covers the front half of the car, z 0 to 1.6, but the cabin hides it up to 0.6, so only
        // the hood shows stripes.
        b.AddBox({0.25f, 0.02f, p.length * 0.5f}, v.accentColor, At(-0.35f, top + 0.01f, half * 0.5f));
        b.AddBox({0.25f, 0.02f, p.length * 0.5f}, v.accentColor, At(0.35f, top + 0.01f, half * 0.5f));
        break;
    case VehicleShape::Truck: {
        Cabin(b, p, v.bodyColor, 1.6f, 1.1f, half - 0.9f, 0.05f, false);
        b.AddBox({p.width, 0.5f, 1.6f}, v.bodyColor, At(0, top + 1.35f, half - 0.9f));
        // As with the ambulance, the shift is half the shortening, so the cargo box ends at the
        // tail and stops 0.3 behind the cab.
        b.AddBox({p.width + 0.1f, 2.0f, p.length - 2.0f}, v.accentColor, At(0, top + 1.0f, -1.0f));   // cargo box
        b.AddBox({p.width + 0.12f, 0.2f, p.length - 2.0f}, v.trimColor, At(0, top + 0.3f, -1.0f));
        break;
    }
    case VehicleShape::Muscle:
        Cabin(b, p, v.bodyColor, p.length * 0.3f, 0.42f, -0.4f, 0.15f);
        b.AddBox({0.6f, 0.15f, 0.9f}, v.trimColor, At(0, top + 0.07f, half - 1.0f));   // hood scoop
        b.AddBox({0.3f, 0.02f, p.length * 0.98f}, v.accentColor, At(-0.25f, top + 0.01f, 0));
        b.AddBox({0.3f, 0.02f, p.length * 0.98f}, v.accentColor, At(0.25f, top + 0.01f, 0));
        break;
    case VehicleShape::Limo:
        Cabin(b, p, v.bodyColor, p.length * 0.55f, 0.46f, -0.3f);
        Stripe(b, p, v.accentColor, p.rideHeight + 0.35f, 0.04f);
        break;
    case VehicleShape::Count:
        break;
    }
    // Named after the shape, so vehicles that share a shape also share a mesh name.
    return b.Build(std::string(VehicleShapeName(v.shape)) + "Body");
}

} // namespace rs
