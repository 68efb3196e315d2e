/*
 * Turns the configured advert texts and a network into the creatives that simulated adverts show,
 * and draws their pictures pixel by pixel. Configure replaces the shared list of texts, Make
 * copies one entry into an AdCreative, and Picture finds or draws the image for that creative's
 * network and picture number. The list is never left empty, which Make relies on when it wraps an
 * index. A creative owns its strings, so a later Configure or Reset does not change those already
 * made.
 */
#include "platform/sdk/ads/AdCreative.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <map>
#include <vector>

#include "platform/core/Color32.h"
#include "platform/core/Log.h"
#include "platform/media/Texture.h"

namespace rs {

namespace {

struct Copy {
    std::string headline, body, cta;
};

const std::vector<Copy>& BuiltIn() {
    static const std::vector<Copy> copies = {
        {"Tow Truck Tycoon", "Build the biggest tow fleet in town. Free to play!", "Install"},
        {"Pizza Rush 3D", "Deliver hot pizzas across the city before they cool.", "Play now"},
        {"Off-Road Legends", "Mud, hills and monster trucks. Can you reach the top?", "Install"},
    };
    return copies;
}

// Starts as a copy of the built-in list, so Make and count work before Configure has run.
std::vector<Copy>& Copies() {
    static std::vector<Copy> copies = BuiltIn();
    return copies;
}

// Keyed by network and picture number. Weak pointers let an image go once nothing shows it; the
// expired entry stays and Picture fills it again.
std::map<std::pair<int, int>, std::weak_ptr<Texture>>& Pictures() {
    static std::map<std::pair<int, int>, std::weak_ptr<Texture>> pictures;
    return pictures;
}

Color NetworkAccent(AdNetwork network) {
    switch (network) {
    case AdNetwork::AdMob: return {0.26f, 0.52f, 0.96f};
    case AdNetwork::Engine: return {0.55f, 0.36f, 0.85f};
    case AdNetwork::AppLovin: return {0.95f, 0.45f, 0.2f};
    }
    return Color::white();
}

// Clamping lets callers pass a distance that overshoots: 60 rows below the hill line gives 60 / 40
// = 1.5, which becomes the plain end colour.
Color32 Mix(Color a, Color b, float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    return Color32(Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t, 1.0f));
}

// A little road scene: sky in the network's colour, a sun, hills, a road and a car whose
// colour and place change with the creative.
std::shared_ptr<Texture> DrawPicture(AdNetwork network, int index) {
    constexpr int w = AdCreative::pictureWidth, h = AdCreative::pictureHeight;
    std::vector<Color32> px(std::size_t(w) * h);
    const Color sky = NetworkAccent(network);
    const Color skyTop(sky.r * 0.6f, sky.g * 0.6f, sky.b * 0.7f);
    static constexpr std::array<Color, 3> carColours = {Color(0.9f, 0.15f, 0.15f), Color(1.0f, 0.8f, 0.1f), Color(0.15f, 0.75f, 0.3f)};
    const Color car = carColours[std::size_t(index) % carColours.size()];
    // For pictures 0, 1 and 2 the sun stands at x 60, 150 and 240, and the car starts at x 90, 160
    // and 90.
    const float sunX = 60.0f + float(index % 3) * 90.0f;
    const float carX = 90.0f + float((index * 70) % 140);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            const float fx = float(x), fy = float(y);
            // Each pixel starts as sky and later shapes overwrite it, so the order of the tests
            // below is the order of depth. The gradient reaches the full colour at row 108.
            Color32 c = Mix(skyTop, sky, fy / (h * 0.6f));
            const float dx = fx - sunX, dy = fy - 40.0f;
            if (dx * dx + dy * dy < 20.0f * 20.0f) c = Color32(255, 236, 140);
            const float hill = 105.0f + 12.0f * std::sin(fx * 0.03f + float(index));
            if (fy > hill) c = Mix(Color(0.3f, 0.65f, 0.3f), Color(0.15f, 0.45f, 0.2f), (fy - hill) / 40.0f);
            // The road narrows to the horizon.
            const float t = (fy - 120.0f) / 60.0f;
            // t is 0 at row 120 and nears 1 in the last row, where the half width comes close to
            // 160, half the picture.
            if (t > 0 && std::fabs(fx - w * 0.5f) < 20.0f + t * 140.0f) {
                c = Color32(70, 70, 78);
                if (std::fabs(fx - w * 0.5f) < 1.5f + t * 3.0f && (y / 6) % 2 == 0) c = Color32(240, 240, 240);
            }
            // The car: body, cabin, two wheels.
            const float cx = fx - carX, cy = fy - 150.0f;
            if (cx > 0 && cx < 70 && cy > -14 && cy < 6) c = Color32(car);
            if (cx > 14 && cx < 50 && cy > -28 && cy <= -14) c = Color32(Color(car.r * 0.7f, car.g * 0.7f, car.b * 0.7f));
            if (cx > 19 && cx < 45 && cy > -25 && cy < -16) c = Color32(180, 220, 250);
            for (float wx : {14.0f, 56.0f}) {
                const float ex = cx - wx, ey = cy - 6.0f;
                if (ex * ex + ey * ey < 8.0f * 8.0f) c = Color32(25, 25, 25);
            }
            px[std::size_t(y) * w + std::size_t(x)] = c;
        }
    }
    auto texture = std::make_shared<Texture>(w, h);
    texture->name = "ad-creative";
    texture->filterMode = FilterMode::Bilinear;
    texture->wrapMode = WrapMode::Clamp;
    texture->SetPixels(px);
    // Adverts only show their pictures: the pixels go once uploaded.
    texture->MarkNoLongerReadable();
    return texture;
}

} // namespace

void AdCreative::Configure(const nlohmann::json& list) {
    std::vector<Copy> copies;
    if (!list.is_array()) {
        if (!list.is_null()) Log::Error("Ads: \"creatives\" must be a list; the built-in adverts are used");
        Copies() = BuiltIn();
        return;
    }
    for (const auto& entry : list) {
        // Yields an empty string for an entry that is no object, a missing key or a value that is
        // not text, so one test on the headline covers them all. Longer text is cut to 120 bytes.
        auto text = [&](const char* key) {
            auto it = entry.is_object() ? entry.find(key) : entry.end();
            return it != entry.end() && it->is_string() ? it->get<std::string>().substr(0, 120) : std::string();
        };
        Copy c{text("headline"), text("body"), text("cta")};
        if (c.headline.empty()) {
            Log::Error("Ads: a creative without a \"headline\" text is skipped");
            continue;
        }
        if (c.cta.empty()) c.cta = "Install";
        copies.push_back(std::move(c));
    }
    // A list without one usable entry falls back too, since Make takes a modulo by the list's
    // size.
    Copies() = copies.empty() ? BuiltIn() : std::move(copies);
}

int AdCreative::count() { return int(Copies().size()); }

AdCreative AdCreative::Make(AdNetwork network, int index) {
    const auto& copies = Copies();
    // The second modulo brings negative indexes into range: with 3 texts, -1 gives (-1 + 3) % 3 =
    // 2, and 4 gives 1.
    const int i = ((index % int(copies.size())) + int(copies.size())) % int(copies.size());
    AdCreative creative;
    creative.headline = copies[std::size_t(i)].headline;
    creative.body = copies[std::size_t(i)].body;
    creative.callToAction = copies[std::size_t(i)].cta;
    creative.accent = NetworkAccent(network);
    creative.network = network;
    // Three pictures exist per network, so the text at position 3 shares picture 0.
    creative.pictureIndex = i % 3;
    return creative;
}

std::shared_ptr<Texture> AdCreative::Picture() const {
    if (pictureIndex < 0) return nullptr;
    // The reference points into the map, so storing the new picture below needs no second lookup.
    std::weak_ptr<Texture>& cached = Pictures()[{int(network), pictureIndex}];
    std::shared_ptr<Texture> picture = cached.lock();
    if (!picture) {
        picture = DrawPicture(network, pictureIndex);
        cached = picture;
    }
    return picture;
}

std::shared_ptr<Texture> AdCreative::AdChoicesLogo() {
    // A strong pointer, unlike the cached pictures: the mark is drawn once and kept for the rest
    // of the run.
    static std::shared_ptr<Texture> logo;
    if (logo) return logo;
    constexpr int s = 24;
    logo = std::make_shared<Texture>(s, s, Color32(0, 0, 0, 0));
    logo->name = "adchoices";
    logo->filterMode = FilterMode::Bilinear;
    // A right-pointing triangle with an "i" in it, in the familiar light blue.
    for (int y = 0; y < s; ++y) {
        for (int x = 0; x < s; ++x) {
            const int half = std::abs(y - s / 2);
            // Each row away from the middle takes two pixels off the right end: row 12 fills x 2
            // to 23, row 2 only x 2 and 3.
            if (x >= 2 && x < s - 2 - half * 2 + 2 && half < s / 2 - 1) logo->SetPixel(x, y, Color32(0, 170, 210));
            if (x >= 7 && x <= 9 && ((y >= 10 && y <= 17) || (y >= 6 && y <= 7))) logo->SetPixel(x, y, Color32(255, 255, 255));
        }
    }
    logo->MarkNoLongerReadable();
    return logo;
}

// Cached pictures stay, as they depend on the network and picture number and not on the texts.
void AdCreative::Reset() { Copies() = BuiltIn(); }

} // namespace rs
