/*
 * Plays the part of the ad networks: it decides how each unit answers, runs a clock of its own and
 * delivers the answers. Calls queue an answer with Post, and BeginFrame advances the clock and
 * runs what has fallen due, so handlers hear of most things a frame or more after the call. One
 * full-screen advert can be up at a time: Begin puts it up, and Close, Skip and Finish take it
 * down through End. Configure and Command change the per-unit settings that all of this reads, and
 * Describe reports the resulting state as JSON.
 */
#include "platform/sdk/ads/AdNetworks.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/core/Recorder.h"
#include "platform/core/Time.h"
#include "platform/sdk/ads/AdCreative.h"
#include "platform/sdk/ads/AdOverlay.h"
#include "platform/sdk/ads/AppLovin.h"
#include "platform/sdk/ads/EngineAds.h"
#include "platform/sdk/ads/MobileAds.h"
#include "platform/sdk/ads/SimulatedAd.h"

namespace rs {

namespace {

constexpr uint64_t defaultSeed = 1;

// Rounds to tenths first and drops a zero tenth: 2.46 becomes "2.5 s" and 2.97 becomes "3 s".
std::string Format(float seconds) {
    const int tenths = int(std::lround(seconds * 10.0f));
    return std::to_string(tenths / 10) + (tenths % 10 ? "." + std::to_string(tenths % 10) : "") + " s";
}

} // namespace

AdNetworks& AdNetworks::Instance() {
    static AdNetworks hub;
    return hub;
}

AdNetworks::AdNetworks() : random_(defaultSeed) { Recorder::Declare("ads"); }

// Clears queued answers, so nothing asked for before the reset is delivered after it. The clock,
// frame number and order counter run on. Time is released here because an advert may have been up,
// which holds the game suspended.
void AdNetworks::Reset() {
    for (auto& network : settings_) network.fill(AdUnitSettings{});
    random_.Seed(defaultSeed);
    pending_.clear();
    showing_.reset();
    Time::SetSuspended(false);
    showSeconds_ = 0;
    videoEnded_ = false;
    banners_.clear();
    rewardAmount_ = 10;
    rewardCurrency_ = "coins";
    AdCreative::Reset();
    EngineAds::Reset();
    AppLovin::Reset();
    MobileAds::Reset();
    Recorder::Declare("ads");
}

// Indexes by enumerator value, with no range check. The reference is to the live settings, so a
// write through it takes effect at once.
AdUnitSettings& AdNetworks::settings(AdNetwork network, AdFormat format) {
    return settings_[std::size_t(network)][std::size_t(format)];
}

void AdNetworks::Configure(const nlohmann::json& section) {
    if (!section.is_object()) {
        Log::Error("Ads: the \"ads\" settings must be an object; built-in settings used");
        return;
    }
    if (auto it = section.find("seed"); it != section.end()) {
        // A signed value is accepted too when it is not negative, as JSON built in code may hold a
        // plain int.
        if (it->is_number_unsigned() || (it->is_number_integer() && it->get<int64_t>() >= 0)) random_.Seed(it->get<uint64_t>());
        else Log::Error("Ads: \"seed\" must be a whole number of 0 or more; kept");
    }
    // Defaults start from the built-in settings and overwrite every unit, so this block must run
    // before "networks", whose entries refine single units.
    if (auto it = section.find("defaults"); it != section.end()) {
        AdUnitSettings base;
        const std::string errors = base.Apply(*it);
        if (!errors.empty()) Log::Error("Ads: defaults: ", errors);
        for (auto& network : settings_) network.fill(base);
    }
    if (auto it = section.find("networks"); it != section.end()) {
        if (!it->is_object()) {
            Log::Error("Ads: \"networks\" must be an object");
        } else {
            for (const auto& [networkName, formats] : it->items()) {
                const auto network = AdNetworkFromName(networkName);
                if (!network || !formats.is_object()) {
                    Log::Error("Ads: \"networks\": '", networkName, "' is not admob, engine or applovin with formats; ignored");
                    continue;
                }
                for (const auto& [formatName, fields] : formats.items()) {
                    const auto format = AdFormatFromName(formatName);
                    if (!format) {
                        Log::Error("Ads: ", networkName, ": no format '", formatName, "'; ignored");
                        continue;
                    }
                    // Applied to the unit as the defaults left it. Unknown names above skip just
                    // their own entry, and the rest of the section still counts.
                    const std::string errors = settings(*network, *format).Apply(fields);
                    if (!errors.empty()) Log::Error("Ads: ", networkName, " ", formatName, ": ", errors);
                }
            }
        }
    }
    if (auto it = section.find("reward"); it != section.end()) {
        // When "reward" is not an object both lookups equal end(), so neither value changes.
        // Amount and currency are judged separately: a bad amount does not stop a good currency.
        const auto amount = it->is_object() ? it->find("amount") : it->end();
        const auto currency = it->is_object() ? it->find("currency") : it->end();
        // The range is checked on the 64-bit value, before it is narrowed to int.
        if (amount != it->end() && amount->is_number_integer() && amount->get<int64_t>() >= 0 && amount->get<int64_t>() <= 1000000) {
            rewardAmount_ = amount->get<int>();
        } else if (amount != it->end()) {
            Log::Error("Ads: \"reward\".\"amount\" must be 0 to 1000000; kept ", rewardAmount_);
        }
        if (currency != it->end() && currency->is_string() && !currency->get_ref<const std::string&>().empty() &&
            currency->get_ref<const std::string&>().find('|') == std::string::npos) {
            rewardCurrency_ = currency->get<std::string>();
        } else if (currency != it->end()) {
            Log::Error("Ads: \"reward\".\"currency\" must be a name without '|'; kept ", rewardCurrency_);
        }
    }
    if (auto it = section.find("creatives"); it != section.end()) AdCreative::Configure(*it);
}

// A later Configure with "defaults" replaces whole units, fill included, so the order of the two
// calls matters.
void AdNetworks::SetFillEverywhere(bool fill) {
    for (auto& network : settings_) {
        for (AdUnitSettings& unit : network) unit.fill = fill;
    }
}

float AdNetworks::NextLatency(AdNetwork network, AdFormat format) {
    const AdUnitSettings& unit = settings(network, format);
    // A fixed latency draws no random number, so it leaves the sequence the other units get from
    // the seed unchanged.
    return unit.latencyMax > unit.latencyMin ? random_.Range(unit.latencyMin, unit.latencyMax) : unit.latencyMin;
}

void AdNetworks::Post(float seconds, std::function<void()> answer) {
    if (!answer) return;
    // Negative, NaN and infinite delays count as zero, which still means the next frame at the
    // earliest.
    const double delay = std::isfinite(seconds) && seconds > 0 ? seconds : 0.0;
    pending_.push_back({clock_ + delay, nextOrder_++, frame_, std::move(answer)});
}

void AdNetworks::BeginFrame(float unscaledSeconds) {
    ++frame_;
    // A bad frame time counts as zero, so the clock never runs backwards or turns into NaN.
    const float dt = std::isfinite(unscaledSeconds) && unscaledSeconds > 0 ? unscaledSeconds : 0.0f;
    clock_ += dt;
    if (showing_) {
        showSeconds_ += dt;
        if (showing_->video() && !videoEnded_ &&
            showSeconds_ >= settings(showing_->network(), showing_->format()).videoSeconds) {
            videoEnded_ = true;
            // The copy keeps the advert alive while its handlers run, even if one of them takes it
            // off screen and showing_ lets go of it.
            std::shared_ptr<SimulatedAd> ad = showing_;
            ad->RecordEvent("earned");
            ad->earned.Invoke();
        }
    }
    // Due answers in the order they fall due (ties: the order they were posted); answers posted
    // while these run wait for the next frame.
    std::vector<Pending> due;
    // Due answers move to a list of their own first, because a handler may call Post or Reset and
    // change pending_ while it runs. The small tolerance lets an answer through when summed frame
    // times fall a rounding error short of its due time.
    for (auto it = pending_.begin(); it != pending_.end();) {
        if (it->postedFrame < frame_ && it->due <= clock_ + 1e-9) {
            due.push_back(std::move(*it));
            it = pending_.erase(it);
        } else {
            ++it;
        }
    }
    std::stable_sort(due.begin(), due.end(), [](const Pending& a, const Pending& b) {
        return a.due != b.due ? a.due < b.due : a.order < b.order;
    });
    for (Pending& p : due) {
        // One failing handler costs an error line, and the answers after it are still delivered.
        try {
            p.answer();
        } catch (const std::exception& e) {
            Log::Error("Ads: a handler of an ad event failed: ", e.what());
        }
    }
    // The game stands still behind a full-screen advert, as the app does on a phone: a video
    // watched at a ticket gate costs no level time.
    Time::SetSuspended(coversScreen());
}

// The state changes at once, but the opening event waits for the next frame. Returns false for a
// null advert or while another is up, and then nothing has changed.
bool AdNetworks::Begin(const std::shared_ptr<SimulatedAd>& ad) {
    if (!ad || showing_) return false;
    showing_ = ad;
    showSeconds_ = 0;
    videoEnded_ = false;
    ad->SetState(SimulatedAd::State::Showing);
    Post(0, [ad] {
        ad->RecordEvent("opening");
        ad->opening.Invoke();
    });
    // Comes after showing_ is set, because creating the overlay syncs it straight away and it
    // should find the advert.
    EnsureOverlay();
    return true;
}

float AdNetworks::skipIn() const {
    if (!showing_ || !showing_->video()) return -1;
    // The cast is needed because settings() is not const; the value is only read. With skipAfter
    // at 5 and 3.2 seconds shown the result is 1.8.
    const float after = const_cast<AdNetworks*>(this)->settings(showing_->network(), showing_->format()).skipAfter;
    if (after < 0) return -1;
    return std::max(0.0f, after - showSeconds_);
}

// Frees the screen at once, so another advert may begin before the game hears that this one ended.
// The posted answer holds the advert until then. Time stays suspended until the next BeginFrame
// looks at the screen again.
void AdNetworks::End(bool watched) {
    std::shared_ptr<SimulatedAd> ad = std::move(showing_);
    showing_.reset();
    showSeconds_ = 0;
    videoEnded_ = false;
    // The game hears of it in the next frame, like every answer.
    Post(0, [ad, watched] { ad->Ended(watched); });
}

// Checks the screen before creating anything, so Begin is not refused for a showing advert. After
// this call the hub's own pointer and the posted answers hold the advert.
std::string AdNetworks::ShowTestAdvert(AdNetwork network, AdFormat format) {
    if (format != AdFormat::Interstitial && format != AdFormat::Rewarded) return "only interstitials and rewarded videos show full-screen";
    if (showing_) return "an advert is on screen already";
    auto ad = SimulatedAd::Create(network, format, "test");
    ad->FillNow();
    ad->RecordCall("show", {{"test", true}});
    Begin(ad);
    return {};
}

std::string AdNetworks::Close() {
    if (!showing_) return "no advert is on screen";
    if (showing_->video() && !videoEnded_) return "the video is still playing: skip it or let it finish";
    showing_->RecordCall("close");
    End(true);
    return {};
}

std::string AdNetworks::Skip() {
    if (!showing_) return "no advert is on screen";
    if (!showing_->video()) return "an interstitial has no skip button: close it";
    // After the end of the video a skip counts as a close, so it is reported as watched.
    if (videoEnded_) return Close();
    const float wait = skipIn();
    if (wait < 0) return "this video cannot be skipped";
    if (wait > 0) return "the video can be skipped in " + Format(wait);
    showing_->RecordCall("skip");
    End(false);
    return {};
}

std::string AdNetworks::Finish() {
    if (!showing_) return "no advert is on screen";
    if (!showing_->video()) return Close();
    showing_->RecordCall("finish");
    // The reward is posted before End posts the closing. Both are due at the same clock time, so
    // posting order decides and the game hears "earned" first. If the video had already ended, the
    // reward went out in BeginFrame and is not repeated.
    if (!videoEnded_) {
        videoEnded_ = true;
        std::shared_ptr<SimulatedAd> ad = showing_;
        Post(0, [ad] {
            ad->RecordEvent("earned");
            ad->earned.Invoke();
        });
    }
    End(true);
    return {};
}

// Clears out dead and released banners on each addition, which keeps the list from growing. The
// hub holds weak pointers, so listing a banner here does not keep it alive.
void AdNetworks::AddBanner(const std::shared_ptr<SimulatedAd>& banner) {
    std::erase_if(banners_, [](const std::weak_ptr<SimulatedAd>& w) {
        auto b = w.lock();
        return !b || b->released();
    });
    banners_.push_back(banner);
    EnsureOverlay();
}

std::vector<std::shared_ptr<SimulatedAd>> AdNetworks::visibleBanners() const {
    // Returns owning pointers, so the banners stay valid for as long as the caller keeps the list.
    std::vector<std::shared_ptr<SimulatedAd>> out;
    for (const auto& w : banners_) {
        auto b = w.lock();
        if (b && !b->released() && b->isLoaded() && !b->banner.hidden) out.push_back(std::move(b));
    }
    return out;
}

void AdNetworks::EnsureOverlay() { AdOverlay::Ensure(); }

nlohmann::json AdNetworks::Describe() const {
    nlohmann::json units = nlohmann::json::object();
    // Casting the counters to the enums relies on their values running from 0 without gaps.
    for (int n = 0; n < adNetworkCount; ++n) {
        for (int f = 0; f < adFormatCount; ++f) {
            units[std::string(AdNetworkName(AdNetwork(n)))][std::string(AdFormatName(AdFormat(f)))] =
                settings_[std::size_t(n)][std::size_t(f)].ToJson();
        }
    }
    // Stays null when the screen is empty. A negative "skipIn" means the video cannot be skipped.
    nlohmann::json showing = nullptr;
    if (showing_) {
        showing = showing_->Tag();
        showing["seconds"] = showSeconds_;
        if (showing_->video()) {
            showing["ended"] = videoEnded_;
            showing["skipIn"] = skipIn();
        }
    }
    nlohmann::json banners = nlohmann::json::array();
    for (const auto& b : visibleBanners()) {
        banners.push_back({{"network", std::string(AdNetworkName(b->network()))},
                           {"width", b->banner.width}, {"height", b->banner.height},
                           {"fullWidth", b->banner.fullWidth}, {"position", int(b->banner.position)}});
    }
    return {{"ok", true}, {"units", std::move(units)}, {"showing", std::move(showing)}, {"banners", std::move(banners)}};
}

// A request with an "action" carries out just that, and any settings fields beside it are not
// looked at. Otherwise a missing "network" or "format" stands for all of them, so
// {"cmd":"ads","fill":false} changes every unit, and a request with no fields is a plain query.
nlohmann::json AdNetworks::Command(const nlohmann::json& request) {
    auto error = [](std::string why) { return nlohmann::json{{"ok", false}, {"error", std::move(why)}}; };
    if (auto it = request.find("action"); it != request.end()) {
        if (!it->is_string()) return error("\"action\" must be close, finish, skip or show");
        const std::string action = it->get<std::string>();
        std::string refused;
        if (action == "close") {
            refused = Close();
        } else if (action == "finish") {
            refused = Finish();
        } else if (action == "skip") {
            refused = Skip();
        } else if (action == "show") {
            const auto n = request.contains("network") && request["network"].is_string()
                               ? AdNetworkFromName(request["network"].get<std::string>()) : std::nullopt;
            const auto f = request.contains("format") && request["format"].is_string()
                               ? AdFormatFromName(request["format"].get<std::string>()) : std::nullopt;
            if (!n || !f) return error("\"show\" needs a \"network\" and a \"format\"");
            refused = ShowTestAdvert(*n, *f);
        } else {
            return error("\"action\" must be close, finish, skip or show");
        }
        if (!refused.empty()) return error(refused);
        return Describe();
    }
    std::vector<AdNetwork> networks;
    std::vector<AdFormat> formats;
    if (auto it = request.find("network"); it != request.end()) {
        const auto n = it->is_string() ? AdNetworkFromName(it->get<std::string>()) : std::nullopt;
        if (!n) return error("\"network\" must be admob, engine or applovin");
        networks.push_back(*n);
    } else {
        for (int n = 0; n < adNetworkCount; ++n) networks.push_back(AdNetwork(n));
    }
    if (auto it = request.find("format"); it != request.end()) {
        const auto f = it->is_string() ? AdFormatFromName(it->get<std::string>()) : std::nullopt;
        if (!f) return error("\"format\" must be banner, interstitial, rewarded or native");
        formats.push_back(*f);
    } else {
        for (int f = 0; f < adFormatCount; ++f) formats.push_back(AdFormat(f));
    }
    nlohmann::json fields = request;
    // What is left after removing the addressing keys must be settings, so a misspelt field is
    // refused rather than ignored.
    for (const char* key : {"cmd", "network", "format"}) fields.erase(key);
    for (const auto& [key, value] : fields.items()) {
        (void)value;
        if (key != "fill" && key != "latency" && key != "failureMessage" && key != "videoSeconds" && key != "skipAfter") {
            return error("unknown ads field '" + key + "' (fill, latency, failureMessage, videoSeconds, skipAfter, action)");
        }
    }
    // All or nothing: check on a copy first.
    AdUnitSettings probe;
    if (std::string errors = probe.Apply(fields); !errors.empty()) return error(errors);
    for (AdNetwork n : networks) {
        for (AdFormat f : formats) settings(n, f).Apply(fields);
    }
    return Describe();
}

} // namespace rs
