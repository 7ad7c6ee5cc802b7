#pragma once
// The voices the generator's music and effects are made of. Each adds one note or hit to a track.
#include "tools/sound/Synth.h"

namespace synth {

inline void Kick(Track& track, double at, double gain) {
    Phase phase;
    track.Render(at, 0.35, [&](double t) {
        const double hz = Glide(t, 160, 42, 0.045);
        return gain * (Sine(phase.Step(hz)) * Decay(t, 0.002, 0.11) + 0.3 * Sine(t * 1800) * Decay(t, 0.0, 0.004));
    });
}

inline void Snare(Track& track, double at, double gain, std::uint32_t seed) {
    Noise noise(seed);
    Filter filter;
    Phase body;
    track.Render(at, 0.3, [&](double t) {
        const double rattle = filter.Step(noise(), 2200, 0.8).band * Decay(t, 0.001, 0.07);
        const double tone = Sine(body.Step(Glide(t, 240, 180, 0.02))) * Decay(t, 0.001, 0.04);
        return gain * (1.4 * rattle + 0.5 * tone);
    });
}

inline void Hat(Track& track, double at, double gain, std::uint32_t seed) {
    Noise noise(seed);
    Filter filter;
    track.Render(at, 0.08, [&](double t) { return gain * filter.Step(noise(), 7000, 0.7).high * Decay(t, 0.0005, 0.018); });
}

inline void Bass(Track& track, double at, double note, double duration, double gain) {
    Phase phase;
    Filter filter;
    const double hz = MidiHz(note);
    track.Render(at, duration + 0.1, [&](double t) {
        const double p = phase.Step(hz);
        const double tone = 0.8 * Sine(p) + 0.35 * Saw(p, phase.increment());
        return gain * filter.Step(tone, 900, 0.7).low * Adsr(t, 0.006, 0.2, 0.7, duration, 0.03);
    });
}

// A plucked, slightly hollow tone for chords and arpeggios.
inline void Harp(Track& track, double at, double note, double gain) {
    Phase a, b;
    Filter filter;
    const double hz = MidiHz(note);
    track.Render(at, 0.9, [&](double t) {
        const double tone = Triangle(a.Step(hz)) + 0.25 * Pulse(b.Step(hz * 2.001), b.increment(), 0.3);
        const double bright = 900 + 3000 * std::exp(-t / 0.08);
        return gain * filter.Step(tone, bright, 0.7).low * Decay(t, 0.003, 0.22);
    });
}

// A soft square lead with a gentle vibrato that comes in on long notes.
inline void Lead(Track& track, double at, double note, double duration, double gain, double width = 0.35) {
    Phase phase;
    Filter filter;
    const double hz = MidiHz(note);
    track.Render(at, duration + 0.15, [&](double t) {
        const double vibrato = t > 0.18 ? 1.0 + 0.006 * std::sin(2 * kPi * 5.2 * t) : 1.0;
        const double p = phase.Step(hz * vibrato);
        const double tone = Pulse(p, phase.increment(), width);
        return gain * filter.Step(tone, 2600, 0.8).low * Adsr(t, 0.01, 0.25, 0.6, duration, 0.05);
    });
}

// Three detuned saws through a closed filter: a warm chord bed.
inline void Pad(Track& track, double at, const std::vector<double>& notes, double duration, double gain) {
    for (std::size_t n = 0; n < notes.size(); ++n) {
        Phase a, b;
        Filter filter;
        const double hz = MidiHz(notes[n]);
        track.Render(at, duration + 0.5, [&](double t) {
            const double tone = Saw(a.Step(hz * 0.997), a.increment()) + Saw(b.Step(hz * 1.003), b.increment());
            return gain * filter.Step(tone, 1100, 0.6).low * Adsr(t, 0.25, 0.6, 0.8, duration, 0.25);
        });
    }
}

// Filtered noise whose centre sweeps from one frequency to another: swings, swooshes, splashes.
inline void Swoosh(Track& track, double at, double duration, double fromHz, double toHz, double gain, std::uint32_t seed,
                   double q = 1.2) {
    Noise noise(seed);
    Filter filter;
    track.Render(at, duration, [&](double t) {
        const double x = t / duration;
        const double centre = fromHz * std::pow(toHz / fromHz, x);
        const double shape = std::sin(kPi * std::pow(x, 0.6));
        return gain * filter.Step(noise(), centre, q).band * shape * shape;
    });
}

// A dull body blow: a falling sine with a short noisy attack.
inline void Thump(Track& track, double at, double fromHz, double toHz, double decay, double gain, std::uint32_t seed) {
    Noise noise(seed);
    Filter filter;
    Phase phase;
    track.Render(at, decay * 6, [&](double t) {
        const double body = Sine(phase.Step(Glide(t, fromHz, toHz, decay * 0.5))) * Decay(t, 0.002, decay);
        const double slap = filter.Step(noise(), 1800, 0.7).low * Decay(t, 0.0005, 0.012);
        return gain * (body + 0.8 * slap);
    });
}

// Struck metal: inharmonic partials that ring out at different rates.
inline void Clang(Track& track, double at, double baseHz, double ring, double gain) {
    const double ratios[] = {1.0, 2.32, 4.25, 6.63, 9.38};
    const double levels[] = {1.0, 0.6, 0.45, 0.25, 0.15};
    for (int k = 0; k < 5; ++k) {
        Phase phase;
        const double hz = baseHz * ratios[k];
        const double decay = ring / (1.0 + 0.7 * k);
        track.Render(at, ring * 4, [&](double t) { return gain * levels[k] * Sine(phase.Step(hz)) * Decay(t, 0.001, decay); });
    }
}

// A water bubble: a sine whose pitch rises quickly as it pops.
inline void Bubble(Track& track, double at, double hz, double gain) {
    Phase phase;
    track.Render(at, 0.09, [&](double t) { return gain * Sine(phase.Step(hz * (1.0 + 6.0 * t))) * Decay(t, 0.004, 0.025); });
}

}  // namespace synth
