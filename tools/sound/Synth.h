#pragma once
// Small building blocks of the sound generator: a mono sample track (wrapping round for loops),
// band-limited oscillators, a state-variable filter, envelopes and deterministic noise.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace synth {

constexpr int kRate = 22050;  // samples per second: plenty for these sounds, half the file size
constexpr double kPi = 3.14159265358979323846;

inline double MidiHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// Samples of one clip. A looping track wraps what is written past its end round to its start, so
// note tails and echoes carry over the loop point and the loop has no seam.
class Track {
public:
    Track(double seconds, bool wrap) : samples_(static_cast<std::size_t>(std::lround(seconds * kRate)), 0.0f), wrap_(wrap) {}

    std::size_t size() const { return samples_.size(); }
    double seconds() const { return static_cast<double>(samples_.size()) / kRate; }

    void Add(std::int64_t index, double value) {
        const auto n = static_cast<std::int64_t>(samples_.size());
        if (wrap_) index = ((index % n) + n) % n;
        if (index < 0 || index >= n) return;
        samples_[static_cast<std::size_t>(index)] += static_cast<float>(value);
    }

    // Calls voice(t) for every sample from `start` for `duration` seconds (t counts from 0) and
    // adds the result; the voice may keep state because it is called in order.
    template <class Voice>
    void Render(double start, double duration, Voice&& voice) {
        const auto first = static_cast<std::int64_t>(std::lround(start * kRate));
        const auto count = static_cast<std::int64_t>(std::lround(duration * kRate));
        for (std::int64_t i = 0; i < count; ++i) Add(first + i, voice(static_cast<double>(i) / kRate));
    }

    void Mix(const Track& other, double gain, double delaySeconds = 0) {
        const auto delay = static_cast<std::int64_t>(std::lround(delaySeconds * kRate));
        for (std::size_t i = 0; i < other.samples_.size(); ++i) Add(static_cast<std::int64_t>(i) + delay, other.samples_[i] * gain);
    }

    // Scales to the given peak; short fades at both ends keep one-shots from clicking.
    void Finish(double peak, bool fadeEnds) {
        float highest = 0;
        for (float s : samples_) highest = std::max(highest, std::fabs(s));
        if (highest > 0)
            for (float& s : samples_) s = static_cast<float>(s * peak / highest);
        if (!fadeEnds) return;
        const std::size_t fade = std::min<std::size_t>(samples_.size() / 2, kRate / 400);
        for (std::size_t i = 0; i < fade; ++i) {
            const float g = static_cast<float>(i) / static_cast<float>(fade);
            samples_[i] *= g;
            samples_[samples_.size() - 1 - i] *= g;
        }
    }

    // 16-bit mono PCM WAV.
    bool WriteWav(const std::filesystem::path& path) const {
        FILE* f = std::fopen(path.string().c_str(), "wb");
        if (!f) return false;
        auto u32 = [f](std::uint32_t v) { std::fwrite(&v, 4, 1, f); };
        auto u16 = [f](std::uint16_t v) { std::fwrite(&v, 2, 1, f); };
        const auto dataBytes = static_cast<std::uint32_t>(samples_.size() * 2);
        std::fwrite("RIFF", 1, 4, f);
        u32(36 + dataBytes);
        std::fwrite("WAVEfmt ", 1, 8, f);
        u32(16);
        u16(1);  // PCM
        u16(1);  // mono
        u32(kRate);
        u32(kRate * 2);
        u16(2);
        u16(16);
        std::fwrite("data", 1, 4, f);
        u32(dataBytes);
        for (float s : samples_) {
            const auto v = static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
            std::fwrite(&v, 2, 1, f);
        }
        return std::fclose(f) == 0;
    }

private:
    std::vector<float> samples_;
    bool wrap_;
};

// Deterministic white noise in [-1, 1] (xorshift), so every run writes the same files.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed ? seed : 1u) {}
    double operator()() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<double>(state_) / 2147483647.5 - 1.0;
    }

private:
    std::uint32_t state_;
};

// Phase accumulator whose frequency may change every sample (pitch sweeps, vibrato).
class Phase {
public:
    double Step(double hz) {
        const double now = phase_;
        increment_ = hz / kRate;
        phase_ += increment_;
        phase_ -= std::floor(phase_);
        return now;
    }
    double increment() const { return increment_; }

private:
    double phase_ = 0;
    double increment_ = 0;
};

inline double PolyBlep(double t, double dt) {
    if (dt <= 0) return 0;
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0;
}

inline double Sine(double phase) { return std::sin(2 * kPi * phase); }
inline double Triangle(double phase) { return 4.0 * std::fabs(phase - 0.5) - 1.0; }
inline double Saw(double phase, double dt) { return 2.0 * phase - 1.0 - PolyBlep(phase, dt); }
inline double Pulse(double phase, double dt, double width) {
    double shifted = phase + 1.0 - width;
    shifted -= std::floor(shifted);
    // Less the pulse's mean, so narrow pulses add no offset to the mix.
    return (phase < width ? 1.0 : -1.0) + PolyBlep(phase, dt) - PolyBlep(shifted, dt) - (2.0 * width - 1.0);
}

// Topology-preserving state-variable filter: stable for any cutoff, so sweeps are safe.
class Filter {
public:
    struct Out {
        double low, band, high;
    };
    Out Step(double x, double cutoffHz, double q) {
        const double g = std::tan(kPi * std::clamp(cutoffHz, 20.0, kRate * 0.45) / kRate);
        const double k = 1.0 / q;
        const double a1 = 1.0 / (1.0 + g * (g + k)), a2 = g * a1, a3 = g * a2;
        const double v3 = x - ic2_;
        const double v1 = a1 * ic1_ + a2 * v3;
        const double v2 = ic2_ + a2 * ic1_ + a3 * v3;
        ic1_ = 2 * v1 - ic1_;
        ic2_ = 2 * v2 - ic2_;
        return {v2, v1, x - k * v1 - v2};
    }

private:
    double ic1_ = 0, ic2_ = 0;
};

// Linear attack, then exponential decay with the given time constant.
inline double Decay(double t, double attack, double decay) { return t < attack ? t / attack : std::exp(-(t - attack) / decay); }

// Attack, decay to a sustain level, and a release that starts at `hold` seconds.
inline double Adsr(double t, double attack, double decay, double sustain, double hold, double release) {
    double level = t < attack ? t / attack : sustain + (1 - sustain) * std::exp(-(t - attack) / decay);
    if (t > hold) level *= std::exp(-(t - hold) / release);
    return level;
}

// Exponential glide from one value to another with time constant tau.
inline double Glide(double t, double from, double to, double tau) { return to + (from - to) * std::exp(-t / tau); }

}  // namespace synth
