// Synth: one small renderer per instrument. Envelopes are exponential (as struck and plucked things
// decay); tones that change pitch integrate their phase, so glides stay smooth.
#include "tools/music/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace loomtools {

namespace {

// Renders one note at a time and adds it to a mono buffer that the caller owns. Render sizes the
// buffer, then runs a per-sample loop where the instrument's case builds s from oscillators, noise
// and filters before velocity and gain scale it. Phases, filters and the delay line start afresh
// in each call, so notes don't disturb each other there. The noise state lives in the Synth and
// runs on, so the order of calls decides which noise a note gets.
constexpr double kTwoPi = 2.0 * std::numbers::pi;

double PolyBlep(double t, double dt) {
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

// A phase in [0, 1) moved on by one sample's worth of cycles.
void Advance(double& phase, double cycles) {
    phase += cycles;
    phase -= std::floor(phase);
}

// Band-limited oscillators over a phase in [0, 1).
double Saw(double phase, double dt) { return 2.0 * phase - 1.0 - PolyBlep(phase, dt); }
double Pulse(double phase, double dt, double width) {
    double v = phase < width ? 1.0 : -1.0;
    v += PolyBlep(phase, dt);
    // The falling edge sits at width, so the phase is shifted to put that edge at 0: with width
    // 0.3, phase 0.35 becomes 0.05.
    v -= PolyBlep(std::fmod(phase + 1.0 - width, 1.0), dt);
    return v;
}

// A state-variable low-pass (Chamberlin), stable for cut-offs below a sixth of the rate.
struct LowPass {
    double low = 0, band = 0;
    double Step(double in, double cutoffHz, double rate, double q = 0.7) {
        // The cap keeps f below about 0.93; at 22050 Hz any cutoff above roughly 3392 Hz is held
        // there.
        const double f = 2.0 * std::sin(std::numbers::pi * std::min(cutoffHz, rate / 6.5) / rate);
        low += f * band;
        // A higher q means less damping and a stronger peak at the cutoff. The new low is used
        // here, so the order of these updates matters.
        const double high = in - low - band / std::max(q, 0.5);
        band += f * high;
        return low;
    }
};

// Attack, then hold at 1 while the note is held, then an exponential release of `release` seconds.
double Envelope(double t, double held, double attack, double release) {
    double a = attack > 0 ? std::min(1.0, t / attack) : 1.0;
    // The factor 4 leaves e^-4, about 2%, once `release` seconds have passed. If the note is
    // shorter than the attack, the ramp keeps climbing underneath the release.
    if (t > held) a *= std::exp(-(t - held) / std::max(release, 1e-3) * 4.0);
    return a;
}

}  // namespace

// Note 69 is 440 Hz and each 12 steps double it, so 81 gives 880.
double Synth::Hz(double midi) const { return 440.0 * std::pow(2.0, (midi - 69.0) / 12.0); }

// Xorshift generator: a state of 0 would stay 0 and return -1 for ever, so the seed must be
// nonzero.
float Synth::Noise() {
    noise_ ^= noise_ << 13;
    noise_ ^= noise_ >> 17;
    noise_ ^= noise_ << 5;
    return static_cast<float>(noise_) / 2147483648.0f - 1.0f;
}

void Synth::Render(const NoteEvent& n, float gain, std::vector<float>& out) {
    const double rate = rate_;
    const double f0 = Hz(n.pitch);
    const double f1 = n.pitchEnd > 0 ? Hz(n.pitchEnd) : f0;
    // The glide is linear in Hz, not in semitones: 440 to 880 is at 660 halfway. It stays at f1
    // through the tail.
    auto freqAt = [&](double t) { return n.length > 0 ? f0 + (f1 - f0) * std::min(1.0, t / n.length) : f0; };
    double tail = 0.3;  // seconds rung after the note's length
    // The loop stops dead after the tail, so each tail must outlast its instrument's decay or the
    // note ends in a click. Pad's 1.6 s is twice its release, which leaves e^-8.
    switch (n.instrument) {
    case Instrument::Pluck: tail = 1.2; break;
    case Instrument::Marimba: tail = 1.0; break;
    case Instrument::Bell: tail = 2.5; break;
    case Instrument::Pad: tail = 1.6; break;
    case Instrument::Bass: tail = 0.25; break;
    case Instrument::Lead: tail = 0.25; break;
    case Instrument::Brass: tail = 0.3; break;
    case Instrument::Kick: tail = 0.45; break;
    case Instrument::Snare: tail = 0.3; break;
    case Instrument::Clap: tail = 0.3; break;
    case Instrument::HiHat: tail = 0.08; break;
    case Instrument::Shaker: tail = 0.1; break;
    case Instrument::Noise: tail = 0.05; break;
    }
    const std::size_t begin = static_cast<std::size_t>(std::max(0.0, n.start) * rate);
    const std::size_t count = static_cast<std::size_t>((n.length + tail) * rate);
    // Only ever grows, so notes already mixed in are kept.
    if (out.size() < begin + count) out.resize(begin + count, 0.0f);
    const double v = n.velocity;

    // Karplus-Strong needs its delay line filled with a burst first.
    std::vector<float> line;
    std::size_t linePos = 0;
    if (n.instrument == Instrument::Pluck) {
        // One period of f0 in whole samples, 100 for 220 Hz at 22050. The length is fixed here, so
        // a pluck ignores pitchEnd.
        line.resize(std::max<std::size_t>(2, static_cast<std::size_t>(rate / f0)));
        for (float& s : line) s = Noise();
        // A soft pick: smooth the burst so the string sounds round, not harsh.
        for (int pass = 0; pass < 2; ++pass)
            for (std::size_t i = 1; i < line.size(); ++i) line[i] = 0.5f * (line[i] + line[i - 1]);
    }
    double phase = 0, phase2 = 0, phase3 = 0, modPhase = 0;
    LowPass lp, lp2;
    double hpPrev = 0, hpOut = 0;
    for (std::size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double f = freqAt(t);
        const double dt = f / rate;
        double s = 0;
        switch (n.instrument) {
        case Instrument::Pluck: {
            const float a = line[linePos];
            const std::size_t next = (linePos + 1) % line.size();
            // Averaging neighbours wears away the high partials first. The loss is per trip round
            // the line, so high notes fade sooner.
            line[linePos] = 0.996f * 0.5f * (a + line[next]);
            linePos = next;
            s = a * Envelope(t, n.length, 0.0, 0.25) * 0.9;
            break;
        }
        case Instrument::Marimba: {
            const double e = std::exp(-t * 7.0);
            s = (std::sin(kTwoPi * phase) + 0.25 * std::sin(kTwoPi * phase * 4.0) * std::exp(-t * 30.0)) * e;
            break;
        }
        case Instrument::Bell: {
            const double index = 2.2 * std::exp(-t * 3.0);
            s = std::sin(kTwoPi * phase + index * std::sin(kTwoPi * modPhase)) * std::exp(-t * 2.2);
            // The modulator needs its own phase: 3.5 times a wrapped phase would jump half a cycle
            // at each wrap. Marimba's whole factor of 4 has no such jump.
            Advance(modPhase, dt * 3.5);
            break;
        }
        case Instrument::Pad: {
            const double raw = Saw(phase, dt) + Saw(phase2, dt * 1.006) + Saw(phase3, dt * 0.994);
            Advance(phase2, dt * 1.006);
            Advance(phase3, dt * 0.994);
            // The cutoff sways between 400 and 1400 Hz, timed from the note's own start.
            s = lp.Step(raw / 3.0, 900.0 + 500.0 * std::sin(t * 1.3), rate) * Envelope(t, n.length, 0.35, 0.8);
            break;
        }
        case Instrument::Bass: {
            const double raw = 0.6 * Pulse(phase, dt, 0.5) + 0.8 * std::sin(kTwoPi * phase);
            s = lp.Step(raw, 300.0 + 1400.0 * std::exp(-t * 18.0), rate) * Envelope(t, n.length, 0.004, 0.06);
            break;
        }
        case Instrument::Lead: {
            const double vib = t > 0.18 ? 0.004 * std::sin(kTwoPi * 5.5 * t) : 0.0;
            const double raw = Pulse(phase, dt * (1 + vib), 0.3) * 0.6 + Saw(phase2, dt * 1.003) * 0.4;
            Advance(phase2, dt * 1.003);
            s = lp.Step(raw, 2600.0, rate) * Envelope(t, n.length, 0.01, 0.12) * (0.85 + 0.15 * std::exp(-t * 6));
            break;
        }
        case Instrument::Brass: {
            const double raw = Saw(phase, dt) * 0.6 + Saw(phase2, dt * 1.005) * 0.4;
            Advance(phase2, dt * 1.005);
            // Opens from 600 Hz to about 2800 in 80 ms, then settles towards 2280.
            const double open = 600.0 + 2400.0 * std::min(1.0, t / 0.08) * (0.7 + 0.3 * std::exp(-t * 4));
            s = lp.Step(raw, open, rate) * Envelope(t, n.length, 0.03, 0.15);
            break;
        }
        case Instrument::Kick: {
            // Drops from 155 to 45 Hz whatever the note's pitch.
            const double kf = 45.0 + 110.0 * std::exp(-t * 28.0);
            Advance(phase, kf / rate);
            s = std::sin(kTwoPi * phase) * std::exp(-t * 7.5) + 0.3 * Noise() * std::exp(-t * 300.0);
            break;
        }
        case Instrument::Snare: {
            const double tone = std::sin(kTwoPi * 185.0 * t) * std::exp(-t * 25.0);
            const double nz = Noise();
            // One-pole high-pass: steady input dies away, and a smaller factor leaves a thinner,
            // brighter sound. hpPrev must be updated after this.
            hpOut = 0.85 * (hpOut + nz - hpPrev);
            hpPrev = nz;
            s = 0.5 * tone + 0.7 * hpOut * std::exp(-t * 16.0);
            break;
        }
        case Instrument::Clap: {
            const double nz = lp.Step(Noise(), 2400.0, rate, 2.0);
            double e = 0;
            // Three quick bursts 11 ms apart, then a slower tail from 30 ms.
            for (double burst : {0.0, 0.011, 0.022}) e += t >= burst ? std::exp(-(t - burst) * 140.0) : 0.0;
            e += t >= 0.03 ? 0.7 * std::exp(-(t - 0.03) * 18.0) : 0.0;
            s = nz * e * 2.2;
            break;
        }
        case Instrument::HiHat: {
            const double nz = Noise();
            hpOut = 0.6 * (hpOut + nz - hpPrev);
            hpPrev = nz;
            // A length above 0.1 s selects the long ring; there is no held stage.
            s = hpOut * std::exp(-t * (n.length > 0.1 ? 18.0 : 55.0));
            break;
        }
        case Instrument::Shaker: {
            const double nz = Noise();
            hpOut = 0.7 * (hpOut + nz - hpPrev);
            hpPrev = nz;
            s = hpOut * std::min(1.0, t / 0.015) * std::exp(-t * 35.0) * 0.8;
            break;
        }
        // At 22050 Hz, both cutoffs reach Step's cap once f passes about 1700 Hz, and the glide
        // stops being heard.
        case Instrument::Noise: {
            // A band of noise whose centre follows the note's pitch glide.
            const double band = lp2.Step(lp.Step(Noise(), f * 2.0, rate, 1.5), f * 2.5, rate, 1.5);
            s = band * 2.5 * Envelope(t, n.length, 0.005, 0.04);
            break;
        }
        }
        // Kick has already advanced its phase by its own sweep, so it adds nothing here.
        Advance(phase, (n.instrument == Instrument::Kick) ? 0.0 : dt);
        out[begin + i] += static_cast<float>(s * v * gain);
    }
}

}  // namespace loomtools
