// Synthesises every clip the game plays (two looping music tracks, the fight and prop effects,
// the UI clicks and the victory fanfare) and writes them as WAV files into the "audios" group.
// The output is deterministic: the same program always writes the same bytes.
// Usage: make_sounds [output folder]
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "tools/sound/Instruments.h"

using namespace synth;

namespace {

// Eighth notes of a melody, eight to the bar: a MIDI note, kHold to lengthen the previous note,
// kRest for silence.
constexpr int kHold = 0;
constexpr int kRest = -1;

void PlayMelody(Track& track, const std::vector<std::vector<int>>& bars, double eighth, double gain, double width) {
    std::vector<int> steps;
    for (const auto& bar : bars) steps.insert(steps.end(), bar.begin(), bar.end());
    for (std::size_t i = 0; i < steps.size(); ++i) {
        if (steps[i] <= 0) continue;
        std::size_t length = 1;
        while (i + length < steps.size() && steps[i + length] == kHold) ++length;
        Lead(track, static_cast<double>(i) * eighth, steps[i], static_cast<double>(length) * eighth * 0.92, gain, width);
    }
}

// Relaxed menu music: 96 BPM in C major, C - Am - F - G twice, harp arpeggios, round bass, light
// drums and a singing lead with an echo.
Track MainTheme() {
    const double beat = 60.0 / 96.0, eighth = beat / 2, bar = beat * 4;
    const int bars = 8;
    Track mix(bar * bars, true), lead(bar * bars, true);
    const std::vector<std::vector<double>> chords = {{60, 64, 67}, {57, 60, 64}, {53, 57, 60}, {55, 59, 62}};
    const int roots[] = {36, 33, 29, 31};
    for (int b = 0; b < bars; ++b) {
        const auto& chord = chords[b % 4];
        const double start = b * bar;
        Pad(mix, start, chord, bar * 0.95, 0.05);
        const double arpeggio[] = {chord[0], chord[1], chord[2], chord[1] + 12, chord[2], chord[1], chord[0] + 12, chord[1]};
        for (int s = 0; s < 8; ++s) Harp(mix, start + s * eighth, arpeggio[s] + 12, 0.22);
        Bass(mix, start, roots[b % 4], beat * 1.4, 0.55);
        Bass(mix, start + beat * 2, roots[b % 4], beat * 0.9, 0.45);
        Bass(mix, start + beat * 3, roots[b % 4] + 7, beat * 0.9, 0.4);
        Kick(mix, start, 0.6);
        Kick(mix, start + beat * 2.5, 0.35);
        Snare(mix, start + beat, 0.22, 11 + b);
        Snare(mix, start + beat * 3, 0.22, 31 + b);
        for (int s = 0; s < 8; ++s) Hat(mix, start + s * eighth, s % 2 ? 0.06 : 0.1, 101 + b * 8 + s);
    }
    PlayMelody(lead,
               {{72, kHold, 76, kHold, 79, kHold, 76, kHold},
                {81, kHold, 79, kHold, 76, kHold, 72, kHold},
                {77, kHold, 76, kHold, 74, kHold, 72, kHold},
                {74, kHold, kHold, kHold, kRest, 71, 74, kHold},
                {72, kHold, 76, kHold, 79, kHold, 84, kHold},
                {81, kHold, kHold, 79, 76, kHold, 72, kHold},
                {77, kHold, 81, kHold, 79, kHold, 77, kHold},
                {74, kHold, 76, kHold, 74, kHold, 71, kHold}},
               eighth, 0.16, 0.35);
    mix.Mix(lead, 1.0);
    mix.Mix(lead, 0.35, eighth * 3);
    mix.Mix(lead, 0.15, eighth * 6);
    mix.Finish(0.85, false);
    return mix;
}

// Driving fight music: 140 BPM in A minor, a pumping octave bass, four-on-the-floor drums with
// sixteenth hats and a bright riff.
Track FightTheme() {
    const double beat = 60.0 / 140.0, eighth = beat / 2, sixteenth = beat / 4, bar = beat * 4;
    const int bars = 8;
    Track mix(bar * bars, true);
    const std::vector<std::vector<double>> chords = {{57, 60, 64}, {53, 57, 60}, {48, 52, 55}, {55, 59, 62},
                                                     {57, 60, 64}, {53, 57, 60}, {55, 59, 62}, {52, 56, 59}};
    for (int b = 0; b < bars; ++b) {
        const double start = b * bar;
        const double root = chords[b][0] - 24;
        Pad(mix, start, chords[b], bar * 0.95, 0.035);
        for (int s = 0; s < 8; ++s) Bass(mix, start + s * eighth, root + (s % 2 ? 12 : 0), eighth * 0.7, 0.5);
        for (int k = 0; k < 4; ++k) Kick(mix, start + k * beat, 0.75);
        Snare(mix, start + beat, 0.4, 7 + b);
        Snare(mix, start + beat * 3, 0.4, 57 + b);
        if (b % 4 == 3) Snare(mix, start + beat * 3.75, 0.25, 91 + b);
        for (int s = 0; s < 16; ++s) Hat(mix, start + s * sixteenth, s % 4 == 2 ? 0.12 : 0.06, 301 + b * 16 + s);
    }
    Track lead(bar * bars, true);
    PlayMelody(lead,
               {{69, kHold, 72, 76, kHold, 72, 74, 72},
                {69, kHold, 72, 77, kHold, 76, 74, 72},
                {67, kHold, 72, 76, kHold, 79, 76, 72},
                {71, kHold, 74, 79, kHold, 74, 71, 67},
                {69, 72, 76, 81, kHold, 79, 76, 72},
                {77, kHold, 76, kHold, 74, kHold, 72, kHold},
                {74, kHold, 71, kHold, 67, kHold, 71, 74},
                {76, kHold, kHold, kHold, 68, 71, 74, 76}},
               eighth, 0.13, 0.25);
    mix.Mix(lead, 1.0);
    mix.Mix(lead, 0.25, eighth * 3);
    mix.Finish(0.85, false);
    return mix;
}

// Pure tones sound louder than noisy hits at the same peak, so they get a lower one.
Track Effect(double seconds, const std::function<void(Track&)>& build, double peak = 0.89) {
    Track t(seconds, false);
    build(t);
    t.Finish(peak, true);
    return t;
}

// A short rising chirp (the jump button): a springy sine glide with a little vibrato.
void Spring(Track& t, double at, double fromHz, double toHz, double duration, double gain) {
    Phase phase;
    t.Render(at, duration, [&](double s) {
        const double hz = fromHz * std::pow(toHz / fromHz, s / duration) * (1 + 0.03 * std::sin(2 * kPi * 28 * s));
        return gain * Sine(phase.Step(hz)) * Adsr(s, 0.005, 0.1, 0.7, duration * 0.7, 0.04);
    });
}

void Blip(Track& t, double at, double hz, double duration, double gain) {
    Phase phase;
    t.Render(at, duration + 0.05, [&](double s) { return gain * Triangle(phase.Step(hz)) * Adsr(s, 0.003, 0.04, 0.5, duration, 0.02); });
}

struct Clip {
    const char* name;
    std::function<Track()> make;
};

const std::vector<Clip>& Clips() {
    static const std::vector<Clip> clips = {
        {"BGM_main", MainTheme},
        {"BGM_fight", FightTheme},
        // A quick swing through the air.
        {"Clip_Attack", [] { return Effect(0.28, [](Track& t) { Swoosh(t, 0, 0.26, 700, 2600, 1.0, 1); }); }},
        {"Clip_PunchOnHit", [] { return Effect(0.25, [](Track& t) { Thump(t, 0, 150, 55, 0.05, 1.0, 2); }); }},
        // A heavier blow with a crack on top.
        {"Clip_JumpKickOnHit", [] {
             return Effect(0.4, [](Track& t) {
                 Thump(t, 0, 130, 40, 0.08, 1.0, 3);
                 Swoosh(t, 0, 0.06, 3000, 1500, 0.7, 4, 0.6);
             });
         }},
        // A hollow wooden bonk.
        {"Clip_HeadButt", [] {
             return Effect(0.35, [](Track& t) {
                 Phase a, b;
                 t.Render(0, 0.3, [&](double s) {
                     const double hz = Glide(s, 820, 560, 0.03);
                     return (Sine(a.Step(hz)) + 0.4 * Sine(b.Step(hz * 2.7))) * Decay(s, 0.001, 0.05);
                 });
                 Thump(t, 0, 110, 60, 0.04, 0.6, 5);
             });
         }},
        {"Clip_HammerKick", [] {
             return Effect(0.8, [](Track& t) {
                 Thump(t, 0, 95, 32, 0.12, 1.0, 6);
                 Clang(t, 0.005, 182, 0.22, 0.35);
             });
         }},
        {"Clip_PanOnHit", [] {
             return Effect(0.9, [](Track& t) {
                 Clang(t, 0, 330, 0.3, 0.6);
                 Thump(t, 0, 200, 120, 0.02, 0.4, 7);
             });
         }},
        {"Clip_WeaponAttack", [] {
             return Effect(0.4, [](Track& t) {
                 Swoosh(t, 0, 0.36, 300, 1600, 1.0, 8, 1.6);
                 Swoosh(t, 0.05, 0.25, 1200, 3400, 0.35, 9, 3.0);
             });
         }},
        // The jump kick taking off: a rising rush of air.
        {"Clip_JumpKick", [] {
             return Effect(0.45, [](Track& t) {
                 Swoosh(t, 0, 0.42, 350, 3200, 1.0, 10);
                 Spring(t, 0, 260, 620, 0.3, 0.2);
             });
         }},
        // Light, quick footsteps: a sprint plays it once, so it lasts as long as a long sprint.
        {"Clip_Running", [] {
             return Effect(4.2, [](Track& t) {
                 for (int s = 0; s < 16; ++s) {
                     const double at = 0.02 + s * 0.26;
                     Thump(t, at, s % 2 ? 95 : 110, 50, 0.025, s % 4 == 3 ? 0.65 : 0.8, 20 + s);
                     Swoosh(t, at, 0.05, 2500, 1200, 0.25, 40 + s, 0.8);
                 }
             });
         }},
        // Strokes through water with a few bubbles each, enough for a long swim.
        {"Clip_Swimming", [] {
             return Effect(4.2, [](Track& t) {
                 for (int s = 0; s < 6; ++s) {
                     const double at = s * 0.7;
                     Swoosh(t, at, 0.5, 500, 1400, 1.0, 60 + s, 0.9);
                     for (int b = 0; b < 3; ++b) Bubble(t, at + 0.3 + b * 0.09, 500 + 140 * ((s + b) % 3), 0.25);
                 }
             });
         }},
        // A big heave: a low rush that rises and falls away.
        {"Clip_Throw", [] {
             return Effect(0.6, [](Track& t) {
                 Swoosh(t, 0, 0.55, 200, 1500, 1.0, 70, 1.0);
                 Spring(t, 0, 420, 220, 0.35, 0.15);
             });
         }},
        // A splash, then bubbles rising.
        {"Clip_FallIntoWater", [] {
             return Effect(1.0, [](Track& t) {
                 Swoosh(t, 0, 0.5, 4000, 500, 1.0, 80, 0.5);
                 Thump(t, 0, 90, 45, 0.05, 0.6, 81);
                 const double times[] = {0.28, 0.36, 0.41, 0.52, 0.6, 0.71, 0.8};
                 for (int b = 0; b < 7; ++b) Bubble(t, times[b], 420 + 90 * (b % 4), 0.3);
             });
         }},
        {"Clip_Click", [] { return Effect(0.05, [](Track& t) { Blip(t, 0, 2100, 0.012, 1.0); }, 0.6); }},
        {"button", [] {
             return Effect(0.16, [](Track& t) {
                 Blip(t, 0, 880, 0.04, 1.0);
                 Blip(t, 0.05, 1320, 0.05, 0.9);
             }, 0.6);
         }},
        // The jump itself: a springy rising chirp.
        {"jump_kick", [] { return Effect(0.3, [](Track& t) { Spring(t, 0, 300, 900, 0.26, 1.0); }, 0.55); }},
        // Victory: a rising C major arpeggio into a held, sparkling chord.
        {"game_win", [] {
             return Effect(2.4, [](Track& t) {
                 const double step = 0.12;
                 const int run[] = {72, 76, 79};
                 for (int i = 0; i < 3; ++i) Lead(t, i * step, run[i], step * 0.9, 0.5, 0.3);
                 for (int n : {72, 76, 79, 84}) Lead(t, 3 * step, n, 1.3, 0.28, 0.4);
                 Pad(t, 3 * step, {60, 64, 67}, 1.3, 0.12);
                 for (int i = 0; i < 6; ++i) Harp(t, 3 * step + 0.1 + i * 0.11, 96 - (i % 3) * 5, 0.18);
                 Kick(t, 3 * step, 0.5);
             });
         }},
    };
    return clips;
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path out = argc > 1 ? argv[1] : KNOCKABOUT_SOURCE_ASSETS "/MyGame/Audios";
    std::filesystem::create_directories(out);
    int failures = 0;
    for (const Clip& clip : Clips()) {
        const Track track = clip.make();
        const auto path = out / (std::string(clip.name) + ".wav");
        if (!track.WriteWav(path)) {
            std::fprintf(stderr, "could not write %s\n", path.c_str());
            ++failures;
            continue;
        }
        std::printf("%-20s %6.2f s\n", clip.name, track.seconds());
    }
    return failures ? 1 : 0;
}
