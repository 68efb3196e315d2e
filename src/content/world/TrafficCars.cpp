/*
 * Builds one template per traffic car from a small table of paints and sizes. Each template
 * carries a function that fills a given root object with a single mesh, made of boxes and
 * cylinders, and one box collider. The sizes in the table drive every length-dependent part, so a
 * new car needs only a new row.
 */
#include "content/world/TrafficCars.h"

#include <string>

#include "content/world/WorldKit.h"
#include "platform/core/GameObject.h"
#include "platform/media/MeshBuilder.h"
#include "platform/physics/BoxCollider.h"

namespace rs {

namespace {

// roofHeight is the height of the glass cabin above the body's top at 0.9, not above the ground:
// with 0.8 the cabin runs from 0.9 to 1.7.
struct CarLook {
    const char* name;
    Color paint;
    float length;
    float roofHeight;
};

ObjectTemplate Car(const CarLook& look) {
    // The look is captured by value, so the function doesn't depend on the reference passed in.
    return ObjectTemplate(look.name, [look](GameObject& root) {
        const float l = look.length;
        MeshBuilder mesh;
        mesh.AddBox({1.8f, 0.6f, l}, look.paint, {{0.0f, 0.6f, 0.0f}})
            .AddBox({1.6f, look.roofHeight, l * 0.5f}, world::palette::glass, {{0.0f, 0.9f + look.roofHeight * 0.5f, -0.1f * l}})
            .AddBox({1.62f, 0.08f, l * 0.52f}, look.paint, {{0.0f, 0.92f + look.roofHeight, -0.1f * l}})
            .AddBox({0.4f, 0.15f, 0.05f}, Color(1.0f, 0.95f, 0.7f, 1.0f), {{0.55f, 0.7f, l * 0.5f}})
            .AddBox({0.4f, 0.15f, 0.05f}, Color(1.0f, 0.95f, 0.7f, 1.0f), {{-0.55f, 0.7f, l * 0.5f}})
            .AddBox({0.4f, 0.15f, 0.05f}, world::palette::kerbRed, {{0.55f, 0.7f, -l * 0.5f}})
            .AddBox({0.4f, 0.15f, 0.05f}, world::palette::kerbRed, {{-0.55f, 0.7f, -l * 0.5f}});
        // Bit 0 of i picks the side and i < 2 the front axle. The centre height equals the radius,
        // so the wheels touch y = 0; a 4.4 long car has its axles at z = 1.408 and -1.408.
        for (int i = 0; i < 4; ++i) {
            mesh.AddCylinder(0.34f, 0.24f, 10, world::palette::dark,
                             {{i % 2 ? 0.88f : -0.88f, 0.34f, (i < 2 ? 0.32f : -0.32f) * l},
                              Quaternion::Euler(0.0f, 0.0f, 90.0f)});
        }
        world::Show(&root, mesh.Build(look.name));
        auto* box = root.AddComponent<BoxCollider>();
        // Spans y from 0.2 to 1.4 for every look; only the length varies.
        box->center = {0.0f, 0.8f, 0.0f};
        box->size = {1.8f, 1.2f, l};
    });
}

} // namespace

std::vector<ObjectTemplate> TrafficCarTemplates() {
    static const CarLook looks[] = {
        {"TrafficHatch", {0.2f, 0.55f, 0.95f, 1.0f}, 3.8f, 0.55f},
        {"TrafficSedan", {0.98f, 0.78f, 0.15f, 1.0f}, 4.4f, 0.5f},
        {"TrafficVan", {0.95f, 0.95f, 0.95f, 1.0f}, 4.8f, 0.8f},
        {"TrafficCoupe", {0.92f, 0.3f, 0.55f, 1.0f}, 4.2f, 0.45f},
    };
    std::vector<ObjectTemplate> templates;
    for (const CarLook& look : looks) templates.push_back(Car(look));
    return templates;
}

} // namespace rs
