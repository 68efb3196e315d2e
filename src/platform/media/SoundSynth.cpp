#include "platform/media/SoundSynth.h"

#include <array>
#include <atomic>
#include <cmath>
#include <cstdint>
#include <mutex>
#include <system_error>
#include <thread>

#include "platform/core/Log.h"

namespace rs {

namespace {

constexpr int rate = SoundSynth::sampleRate;
constexpr double dt = 1.0 / rate;

// A table sine: the music alone needs millions of samples, and std::sin per sample would eat
// most of the start-up budget.
class SineTable {
public:
    static constexpr int size = 4096;
    SineTable() {
        for (int i = 0; i <= size; ++i) table_[std::size_t(i)] = float(std::sin(6.283185307179586 * i / size));
    }
    // `phase` in cycles, 0..1.
    float operator()(double phase) const {
        const double x = phase * size;
        const int i = int(x);
        const float f = float(x - i);
        return table_[std::size_t(i)] + (table_[std::size_t(i) + 1] - table_[std::size_t(i)]) * f;
    }

private:
    std::array<float, size + 1> table_{};
};

const SineTable& Sine() {
    static const SineTable table;
    return table;
}

// Smooths the steps of a pulse so high notes do not alias into a buzz.
double PolyBlep(double t, double step) {
    if (t < step) {
        t /= step;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - step) {
        t = (t - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// Our own generator, so the noise is the same on every platform and standard library.
class Noise {
public:
    explicit Noise(uint32_t seed) : state_(seed ? seed : 0x9e3779b9u) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return float(state_) / 2147483648.0f - 1.0f;
    }

private:
    uint32_t state_;
};

enum class Wave { Sine, Triangle, Square, Pulse25 };

struct Tone {
    double freq = 440;
    Wave wave = Wave::Sine;
    float amp = 0.5f;
    double attack = 0.002;
    double decay = 0;        // time constant of the fall after the attack; 0 holds the level
    double release = 0.01;   // linear fade after the note's length
    double sweepFrom = 0;    // when set, the pitch starts here and glides to `freq`
    double sweepTime = 0.05;
};

// A mono buffer notes are added into. A looping buffer wraps notes that run past its end round
// to its start, so the loop point is as smooth as any other instant of the sound.
class Track {
public:
    Track(double seconds, bool loop) : samples_(std::size_t(std::llround(seconds * rate)), 0.0f), loop_(loop) {}

    void Add(long index, float value) {
        const long n = long(samples_.size());
        if (loop_) {
            index %= n;
            if (index < 0) index += n;
        } else if (index < 0 || index >= n) {
            return;
        }
        samples_[std::size_t(index)] += value;
    }

    void Play(double start, double length, const Tone& tone) {
        const long first = std::lround(start * rate);
        const long held = std::max(1L, std::lround(length * rate));
        const long releaseFrames = std::max(1L, std::lround(tone.release * rate));
        const long attackFrames = std::max(1L, std::lround(tone.attack * rate));
        const long total = held + releaseFrames;
        const double fall = tone.decay > 0 ? std::exp(-dt / tone.decay) : 1.0;
        const double sweepFall = tone.sweepFrom > 0 ? std::exp(-dt / tone.sweepTime) : 0.0;
        double sweep = tone.sweepFrom > 0 ? tone.sweepFrom - tone.freq : 0.0;
        double level = 1.0;
        double phase = 0.0;
        const SineTable& sine = Sine();
        for (long k = 0; k < total; ++k) {
            double env = k < attackFrames ? double(k) / attackFrames : level;
            if (k >= attackFrames) level *= fall;
            if (k >= held) env *= 1.0 - double(k - held) / releaseFrames;
            if (env < 1e-5 && k >= attackFrames) break;   // inaudible: stop paying for it
            const double freq = tone.freq + sweep;
            sweep *= sweepFall;
            const double step = freq * dt;
            double v = 0;
            switch (tone.wave) {
            case Wave::Sine: v = sine(phase); break;
            case Wave::Triangle: v = phase < 0.5 ? 4.0 * phase - 1.0 : 3.0 - 4.0 * phase; break;
            case Wave::Square: {
                double p2 = phase + 0.5;
                if (p2 >= 1.0) p2 -= 1.0;
                v = (phase < 0.5 ? 1.0 : -1.0) + PolyBlep(phase, step) - PolyBlep(p2, step);
                break;
            }
            case Wave::Pulse25: {
                double p2 = phase + 0.75;
                if (p2 >= 1.0) p2 -= 1.0;
                v = (phase < 0.25 ? 1.0 : -1.0) + PolyBlep(phase, step) - PolyBlep(p2, step) + 0.5;   // DC removed
                break;
            }
            }
            Add(first + k, float(v * env * tone.amp));
            phase += step;
            if (phase >= 1.0) phase -= 1.0;
        }
    }

    // A burst of noise falling with time constant `decay`; `lowpass` and `highpass` (Hz, 0 = off)
    // shape it with one-pole filters.
    void Hiss(double start, double length, float amp, double decay, double lowpass, double highpass, uint32_t seed) {
        Noise noise(seed);
        const long first = std::lround(start * rate);
        const long frames = std::lround(length * rate);
        const long fadeFrames = std::max(1L, std::lround(0.004 * rate));
        const double a = lowpass > 0 ? 1.0 - std::exp(-6.283185307179586 * lowpass * dt) : 1.0;
        const double b = highpass > 0 ? 1.0 - std::exp(-6.283185307179586 * highpass * dt) : 0.0;
        const double fall = decay > 0 ? std::exp(-dt / decay) : 1.0;
        double low = 0, slow = 0, level = 1;
        for (long k = 0; k < frames; ++k) {
            low += a * (noise.Next() - low);
            slow += b * (low - slow);
            double env = level * std::min(1.0, double(k) / fadeFrames);
            if (k > frames - fadeFrames) env *= double(frames - k) / fadeFrames;
            level *= fall;
            Add(first + k, float((low - slow) * env * amp));
        }
    }

    // Metal: partials at the ratios of a struck bar, the high ones dying first.
    void Clink(double start, double freq, float amp, double decay) {
        static constexpr double ratios[] = {1.0, 2.76, 5.40, 8.93};
        static constexpr float gains[] = {1.0f, 0.55f, 0.3f, 0.15f};
        for (int i = 0; i < 4; ++i) {
            Tone t;
            t.freq = freq * ratios[i];
            t.amp = amp * gains[i];
            t.attack = 0.001;
            t.decay = decay / (1.0 + i);
            t.release = 0.005;
            Play(start, decay * 6.0, t);
        }
    }

    std::shared_ptr<AudioClip> Finish(std::string_view name, float peak) {
        if (!loop_) {
            // Short fades so a clip cut at its ends never clicks.
            const std::size_t n = samples_.size();
            const std::size_t fade = std::min<std::size_t>(n / 4, std::size_t(0.004 * rate));
            for (std::size_t i = 0; i < fade; ++i) samples_[n - 1 - i] *= float(i) / float(fade);
        }
        float top = 0;
        for (float s : samples_) top = std::max(top, std::fabs(s));
        if (top > 0) {
            const float scale = std::min(peak, SoundSynth::maxPeak) / top;
            for (float& s : samples_) s *= scale;
        }
        return std::make_shared<AudioClip>(name, std::move(samples_), 1, rate);
    }

private:
    std::vector<float> samples_;
    bool loop_;
};

double Midi(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

std::shared_ptr<AudioClip> ButtonClick() {
    Track t(0.08, false);
    Tone tick{1800, Wave::Sine, 0.8f, 0.0005, 0.012, 0.01};
    tick.sweepFrom = 2600;
    tick.sweepTime = 0.01;
    t.Play(0, 0.05, tick);
    t.Hiss(0, 0.012, 0.35f, 0.003, 9000, 1500, 11);
    return t.Finish("ButtonClick", 0.7f);
}

std::shared_ptr<AudioClip> CoinPickup() {
    Track t(0.35, false);
    t.Play(0.0, 0.07, {Midi(83), Wave::Square, 0.5f, 0.002, 0, 0.005});                 // B5
    t.Play(0.07, 0.08, {Midi(88), Wave::Square, 0.5f, 0.002, 0.12, 0.18});               // E6, ringing
    return t.Finish("CoinPickup", 0.75f);
}

std::shared_ptr<AudioClip> Purchase() {
    Track t(0.9, false);
    // The drawer's rattle, then two bells.
    t.Hiss(0.0, 0.09, 0.5f, 0.03, 5000, 800, 21);
    t.Hiss(0.05, 0.05, 0.3f, 0.015, 7000, 2000, 22);
    t.Clink(0.08, 1318.5, 0.45f, 0.22);
    t.Clink(0.2, 1760.0, 0.5f, 0.3);
    t.Play(0.2, 0.5, {Midi(93), Wave::Sine, 0.2f, 0.003, 0.25, 0.1});
    return t.Finish("Purchase", 0.8f);
}

std::shared_ptr<AudioClip> LevelComplete() {
    Track t(1.5, false);
    const int run[] = {72, 76, 79, 84, 88};   // C5 E5 G5 C6 E6
    double at = 0;
    for (int note : run) {
        t.Play(at, 0.1, {Midi(note), Wave::Square, 0.22f, 0.003, 0.15, 0.05});
        t.Play(at, 0.1, {Midi(note - 12), Wave::Triangle, 0.2f, 0.003, 0.2, 0.05});
        at += 0.11;
    }
    // The held chord the run lands on.
    const int chord[] = {72, 76, 79, 84};
    for (int note : chord) t.Play(at, 0.75, {Midi(note), Wave::Pulse25, 0.12f, 0.01, 0.5, 0.18});
    t.Play(at, 0.75, {Midi(48), Wave::Triangle, 0.35f, 0.01, 0.6, 0.18});
    t.Play(at, 0.9, {Midi(96), Wave::Sine, 0.08f, 0.01, 0.3, 0.1});
    return t.Finish("LevelComplete", 0.8f);
}

std::shared_ptr<AudioClip> CoinCounting() {
    // Eight ticks, 50 ms apart; the loop is exactly eight periods long, so it repeats in step.
    Track t(0.4, true);
    for (int i = 0; i < 8; ++i) {
        const double freq = i % 2 == 0 ? 2637.0 : 3136.0;   // E7 / G7
        t.Play(i * 0.05, 0.012, {freq, Wave::Sine, 0.6f, 0.0005, 0.008, 0.01});
        t.Hiss(i * 0.05, 0.006, 0.12f, 0.002, 10000, 3000, 31u + uint32_t(i));
    }
    return t.Finish("CoinCounting", 0.6f);
}

std::shared_ptr<AudioClip> Brilliant() {
    Track t(0.8, false);
    const int chord[] = {67, 72, 76, 79};   // G4 C5 E5 G5, struck slightly apart like a strum
    for (int i = 0; i < 4; ++i) {
        t.Play(i * 0.025, 0.45, {Midi(chord[i]), Wave::Pulse25, 0.14f, 0.004, 0.35, 0.2});
        t.Play(i * 0.025, 0.45, {Midi(chord[i] + 12), Wave::Sine, 0.08f, 0.004, 0.25, 0.2});
    }
    t.Play(0.1, 0.3, {Midi(96), Wave::Sine, 0.1f, 0.002, 0.12, 0.1});
    t.Play(0.16, 0.3, {Midi(100), Wave::Sine, 0.08f, 0.002, 0.12, 0.1});
    return t.Finish("Brilliant", 0.8f);
}

std::shared_ptr<AudioClip> CoinsPaid() {
    Track t(0.8, false);
    const double freqs[] = {2093.0, 1865.0, 1661.0, 1480.0, 1319.0};
    for (int i = 0; i < 5; ++i) t.Clink(i * 0.09, freqs[i], 0.5f - 0.05f * i, 0.05);
    return t.Finish("CoinsPaid", 0.75f);
}

std::shared_ptr<AudioClip> BackgroundMusic() {
    // 120 beats a minute, eight bars of four: 16 s. C G Am F | C G F G, the last bar leading home.
    constexpr double beat = 0.5;
    constexpr double bar = 4 * beat;
    Track t(8 * bar, true);
    const int roots[8] = {36, 43, 45, 41, 36, 43, 41, 43};
    const int thirds[8] = {4, 4, 3, 4, 4, 4, 4, 4};
    for (int b = 0; b < 8; ++b) {
        const double at = b * bar;
        // Bass: root and octave in eighths.
        for (int e = 0; e < 8; ++e) {
            const int note = roots[b] + ((e % 2) ? 12 : 0);
            t.Play(at + e * beat / 2, 0.2, {Midi(note), Wave::Triangle, 0.32f, 0.003, 0.3, 0.03});
        }
        // Chords: off-beat stabs.
        const int chord[3] = {roots[b] + 24, roots[b] + 24 + thirds[b], roots[b] + 31};
        for (int s = 0; s < 4; ++s) {
            for (int note : chord) {
                t.Play(at + s * beat + beat / 2, 0.12, {Midi(note), Wave::Pulse25, 0.06f, 0.004, 0.15, 0.04});
            }
        }
        // Drums: kick on 1 and 3, snare on 2 and 4, a hat on every eighth.
        for (int s = 0; s < 4; ++s) {
            const double hit = at + s * beat;
            if (s % 2 == 0) {
                Tone kick{45, Wave::Sine, 0.55f, 0.001, 0.09, 0.03};
                kick.sweepFrom = 160;
                kick.sweepTime = 0.03;
                t.Play(hit, 0.18, kick);
            } else {
                t.Hiss(hit, 0.14, 0.22f, 0.05, 5000, 300, uint32_t(100 + b * 4 + s));
                t.Play(hit, 0.05, {190, Wave::Sine, 0.18f, 0.001, 0.03, 0.02});
            }
        }
        for (int e = 0; e < 8; ++e) {
            t.Hiss(at + e * beat / 2, 0.035, 0.06f, 0.012, 0, 6000, uint32_t(200 + b * 8 + e));
        }
    }
    // Melody in beats: note (-1 rest), length.
    struct Step {
        int note;
        double beats;
    };
    const Step melody[] = {
        {76, 1}, {79, 1}, {84, 1}, {79, 1},         // C
        {74, 1}, {79, 1}, {83, 1}, {79, 1},         // G
        {76, 1}, {72, 1}, {69, 1}, {72, 1},         // Am
        {77, 1}, {76, 1}, {74, 1}, {72, 1},         // F
        {79, 1.5}, {76, 0.5}, {72, 1}, {76, 1},     // C
        {74, 1.5}, {71, 0.5}, {67, 1}, {71, 1},     // G
        {72, 1}, {74, 1}, {76, 1}, {77, 1},         // F
        {79, 2}, {74, 1}, {-1, 1},                  // G, a breath before the top
    };
    double at = 0;
    for (const Step& s : melody) {
        if (s.note >= 0) {
            t.Play(at, s.beats * beat - 0.04, {Midi(s.note), Wave::Square, 0.16f, 0.006, 0.7, 0.05});
        }
        at += s.beats * beat;
    }
    return t.Finish("BackgroundMusic", 0.6f);
}

std::shared_ptr<AudioClip> EngineLoop() {
    // Every partial is a whole number of cycles in the 1 s loop, so it repeats without a seam.
    constexpr int frames = rate;
    std::vector<float> samples(frames);
    const SineTable& sine = Sine();
    struct Partial {
        int hz;
        float amp;
        double offset;
    };
    const Partial partials[] = {{40, 0.5f, 0}, {80, 0.35f, 0.2}, {120, 0.25f, 0.5}, {160, 0.12f, 0.1},
                                {200, 0.1f, 0.7}, {280, 0.05f, 0.3}};
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / rate;
        double v = 0;
        for (const Partial& p : partials) {
            double phase = p.hz * t + p.offset;
            phase -= std::floor(phase);
            v += p.amp * sine(phase);
        }
        double wobble = 8 * t;   // the firing throb
        wobble -= std::floor(wobble);
        samples[std::size_t(i)] = float(v * (0.85 + 0.15 * sine(wobble)));
    }
    // A little rumble: low-passed noise run twice round the loop so the filter has settled and
    // its end meets its start.
    Noise noise(41);
    std::vector<float> hiss(frames);
    for (float& h : hiss) h = noise.Next();
    const double a = 1.0 - std::exp(-6.283185307179586 * 300 * dt);
    double low = 0;
    for (int pass = 0; pass < 2; ++pass) {
        for (int i = 0; i < frames; ++i) {
            low += a * (hiss[std::size_t(i)] - low);
            if (pass == 1) samples[std::size_t(i)] += float(low * 0.35);
        }
    }
    float top = 0;
    for (float s : samples) top = std::max(top, std::fabs(s));
    for (float& s : samples) s *= 0.6f / top;
    return std::make_shared<AudioClip>("EngineLoop", std::move(samples), 1, rate);
}

std::shared_ptr<AudioClip> Crash() {
    Track t(1.2, false);
    t.Hiss(0, 1.1, 0.9f, 0.25, 3500, 60, 51);
    t.Hiss(0, 0.3, 0.6f, 0.06, 9000, 1500, 52);
    Tone thump{40, Wave::Sine, 0.8f, 0.001, 0.12, 0.05};
    thump.sweepFrom = 120;
    thump.sweepTime = 0.05;
    t.Play(0, 0.35, thump);
    // Debris.
    t.Clink(0.18, 900, 0.2f, 0.05);
    t.Clink(0.31, 1350, 0.15f, 0.04);
    t.Clink(0.47, 700, 0.12f, 0.05);
    return t.Finish("Crash", 0.85f);
}

using Builder = std::shared_ptr<AudioClip> (*)();

struct Entry {
    std::string_view name;
    Builder build;
};

constexpr Entry entries[] = {
    {"ButtonClick", ButtonClick},   {"CoinPickup", CoinPickup},       {"Purchase", Purchase},
    {"LevelComplete", LevelComplete}, {"CoinCounting", CoinCounting}, {"Brilliant", Brilliant},
    {"CoinsPaid", CoinsPaid},       {"BackgroundMusic", BackgroundMusic}, {"EngineLoop", EngineLoop},
    {"Crash", Crash},
};

constexpr std::size_t clipCount = std::size(entries);

// One slot per clip. call_once makes a caller that asks while another thread is building the
// clip wait for that build instead of starting its own. Constant-initialised, so the slots are
// destroyed after any function-local static, the preload thread's holder included.
struct Slot {
    std::once_flag once;
    std::shared_ptr<AudioClip> clip;
    std::atomic<int> builds{0};
};
constinit Slot slots[clipCount];

std::size_t IndexOf(std::string_view name) {
    for (std::size_t i = 0; i < clipCount; ++i) {
        if (entries[i].name == name) return i;
    }
    return clipCount;
}

const std::shared_ptr<AudioClip>& Cached(std::size_t index) {
    Slot& slot = slots[index];
    std::call_once(slot.once, [&] {
        slot.clip = entries[index].build();
        slot.builds.fetch_add(1, std::memory_order_relaxed);
    });
    return slot.clip;
}

// The background builder. It lives in a function-local static so it is joined when the
// program exits; between clips it checks `stop_`, so exit waits for one clip at most.
class PreloadThread {
public:
    PreloadThread() {
        // The table is made before this holder is, so it is destroyed after the join.
        Sine();
    }
    ~PreloadThread() {
        stop_.store(true, std::memory_order_relaxed);
        if (thread_.joinable()) thread_.join();
    }
    PreloadThread(const PreloadThread&) = delete;
    PreloadThread& operator=(const PreloadThread&) = delete;

    void Start() {
        std::call_once(started_, [this] {
            try {
                thread_ = std::thread([this] { Run(); });
            } catch (const std::system_error& e) {
                // No thread: every clip is built on first use instead, as before.
                Log::Warning("SoundSynth: no preload thread (", e.what(), "); building sounds on first use");
            }
        });
    }

private:
    void Run() {
        // The scene asks for the music first, and it is by far the longest to build.
        const std::size_t music = IndexOf("BackgroundMusic");
        if (music < clipCount) Cached(music);
        for (std::size_t i = 0; i < clipCount; ++i) {
            if (stop_.load(std::memory_order_relaxed)) return;
            if (i != music) Cached(i);
        }
    }

    std::once_flag started_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

} // namespace

std::shared_ptr<AudioClip> SoundSynth::Build(std::string_view name) {
    const std::size_t i = IndexOf(name);
    return i < clipCount ? entries[i].build() : nullptr;
}

std::shared_ptr<AudioClip> SoundSynth::Get(std::string_view name) {
    const std::size_t i = IndexOf(name);
    if (i == clipCount) {
        Log::Warning("SoundSynth: no sound named '", name, "'");
        return nullptr;
    }
    return Cached(i);
}

void SoundSynth::Preload() {
    for (std::size_t i = 0; i < clipCount; ++i) Cached(i);
}

void SoundSynth::StartPreload() {
    static PreloadThread preload;
    preload.Start();
}

int SoundSynth::BuildCount(std::string_view name) {
    const std::size_t i = IndexOf(name);
    return i < clipCount ? slots[i].builds.load(std::memory_order_relaxed) : 0;
}

const std::vector<std::string_view>& SoundSynth::Names() {
    static const std::vector<std::string_view> names = [] {
        std::vector<std::string_view> out;
        for (const Entry& e : entries) out.push_back(e.name);
        return out;
    }();
    return names;
}

} // namespace rs
