// SoundSynth.cpp -- the six effects: plucked and struck tones with smooth envelopes, filtered seeded
// noise, and a raised-cosine fade into silence at the end of each.
#include "app/SoundSynth.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Log.h"

namespace {

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 2.0f * kPi;
constexpr int kMinRate = 8000;
constexpr int kMaxRate = 192000;

// What shapes one effect: its length, the fade into silence at its end, and how loud its peak is.
struct Shape {
    float seconds;
    float fadeSeconds;
    float peak;  // fraction of full scale, at most SoundSynth::kPeakLimit
};

Shape ShapeOf(SoundCue cue) {
    switch (cue) {
        case SoundCue::Tap:
            return {0.09f, 0.02f, 0.32f};
        case SoundCue::SlideOut:
            return {0.38f, 0.05f, 0.30f};
        case SoundCue::Bounce:
            return {0.20f, 0.05f, 0.45f};
        case SoundCue::Win:
            return {0.80f, 0.15f, 0.40f};
        case SoundCue::Fail:
            return {0.60f, 0.12f, 0.38f};
        case SoundCue::Button:
            return {0.05f, 0.012f, 0.20f};
    }
    return {0.05f, 0.01f, 0.0f};
}

// xorshift32: the same noise on every run and every machine.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : state_(seed) {}
    float Next() {
        state_ ^= state_ << 13;
        state_ ^= state_ >> 17;
        state_ ^= state_ << 5;
        return static_cast<float>(state_ >> 8) * (2.0f / 16777216.0f) - 1.0f;
    }

private:
    std::uint32_t state_;
};

// A one-pole low-pass whose cutoff may change every sample (for sweeps).
class LowPass {
public:
    float Run(float in, float cutoffHz, int rate) {
        const float a = 1.0f - std::exp(-kTwoPi * cutoffHz / static_cast<float>(rate));
        out_ += a * (in - out_);
        return out_;
    }

private:
    float out_ = 0.0f;
};

// An oscillator that integrates its phase, so a changing frequency never jumps.
class Phase {
public:
    float Step(float hz, int rate) {
        const float now = phase_;
        phase_ = std::fmod(phase_ + kTwoPi * hz / static_cast<float>(rate), kTwoPi);
        return now;
    }

private:
    float phase_ = 0.0f;
};

// A struck envelope: a raised-cosine rise from silence over `attack`, then an exponential decay with time
// constant `decay`; silent before t = 0.
float Strike(float t, float attack, float decay) {
    if (t <= 0.0f) return 0.0f;
    const float rise = t < attack ? 0.5f - 0.5f * std::cos(kPi * t / attack) : 1.0f;
    return rise * std::exp(-t / decay);
}

float Seconds(int i, int rate) {
    return static_cast<float>(i) / static_cast<float>(rate);
}

// A short pluck that settles from a slightly higher pitch, with a soft noise transient for the finger.
void Tap(std::vector<float>& out, int rate) {
    Phase phase;
    LowPass click;
    Noise noise(0x7a91u);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i), rate);
        const float p = phase.Step(880.0f + 170.0f * std::exp(-t / 0.02f), rate);
        const float tone = std::sin(p) + 0.35f * std::sin(2.0f * p) * std::exp(-t / 0.012f);
        out[i] = tone * Strike(t, 0.002f, 0.022f) +
                 0.3f * click.Run(noise.Next(), 3000.0f, rate) * Strike(t, 0.0005f, 0.003f);
    }
}

// A rising whoosh: noise through a band whose cutoff sweeps upward, over a quiet upward-gliding tone.
void SlideOut(std::vector<float>& out, int rate) {
    Phase phase;
    LowPass fast, slow;
    Noise noise(0x51deu);
    const float length = static_cast<float>(out.size()) / static_cast<float>(rate);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float u = Seconds(static_cast<int>(i), rate) / length;
        const float cutoff = 500.0f * std::pow(8.0f, u);
        const float n = noise.Next();
        const float band = fast.Run(n, cutoff, rate) - slow.Run(n, 0.25f * cutoff, rate);
        const float swell = std::pow(std::sin(kPi * u), 2.0f);
        const float sweep = std::sin(phase.Step(260.0f * std::pow(3.5f, u), rate));
        out[i] = swell * (band + 0.12f * sweep);
    }
}

// A low thud: a sine whose pitch drops fast, with a muffled noise knock at its start.
void Bounce(std::vector<float>& out, int rate) {
    Phase phase;
    LowPass knock;
    Noise noise(0xb0ccu);
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i), rate);
        const float p = phase.Step(55.0f + 95.0f * std::exp(-t / 0.03f), rate);
        out[i] = std::sin(p) * Strike(t, 0.003f, 0.045f) +
                 0.5f * knock.Run(noise.Next(), 400.0f, rate) * Strike(t, 0.001f, 0.012f);
    }
}

// A bell-like partial set: fundamental, octave and a quickly fading twelfth.
float Bell(float p, float t) {
    return std::sin(p) + 0.3f * std::sin(2.0f * p) + 0.12f * std::sin(3.0f * p) * std::exp(-t / 0.08f);
}

// A bright rising arpeggio (C E G C), each note ringing on under the next.
void Win(std::vector<float>& out, int rate) {
    struct Note {
        float hz, onset, decay, gain;
    };
    constexpr Note kNotes[] = {{523.25f, 0.0f, 0.16f, 0.8f},
                               {659.25f, 0.1f, 0.16f, 0.85f},
                               {783.99f, 0.2f, 0.16f, 0.9f},
                               {1046.5f, 0.3f, 0.28f, 1.0f}};
    for (const Note& note : kNotes) {
        Phase phase;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = Seconds(static_cast<int>(i), rate) - note.onset;
            if (t <= 0.0f) continue;
            out[i] += note.gain * Bell(phase.Step(note.hz, rate), t) * Strike(t, 0.004f, note.decay);
        }
    }
}

// A falling two-tone (G, then a sagging E flat), mellow partials.
void Fail(std::vector<float>& out, int rate) {
    struct Note {
        float hz, glideHz, onset, decay;
    };
    constexpr Note kNotes[] = {{392.0f, 0.0f, 0.0f, 0.12f}, {311.13f, -18.0f, 0.26f, 0.16f}};
    for (const Note& note : kNotes) {
        Phase phase;
        for (std::size_t i = 0; i < out.size(); ++i) {
            const float t = Seconds(static_cast<int>(i), rate) - note.onset;
            if (t <= 0.0f) continue;
            const float p = phase.Step(note.hz + note.glideHz * std::min(t / 0.3f, 1.0f), rate);
            const float tone = std::sin(p) + 0.2f * std::sin(2.0f * p) + 0.08f * std::sin(3.0f * p);
            out[i] += tone * Strike(t, 0.006f, note.decay);
        }
    }
}

// A soft tick: a brief high sine with a faster overtone.
void Button(std::vector<float>& out, int rate) {
    Phase phase;
    for (std::size_t i = 0; i < out.size(); ++i) {
        const float t = Seconds(static_cast<int>(i), rate);
        const float p = phase.Step(1500.0f, rate);
        out[i] =
            (std::sin(p) + 0.3f * std::sin(2.0f * p) * std::exp(-t / 0.004f)) * Strike(t, 0.0015f, 0.008f);
    }
}

// Fades the last `seconds` into exact silence along a raised cosine.
void FadeOut(std::vector<float>& out, float seconds, int rate) {
    const std::size_t n = std::min(out.size(), static_cast<std::size_t>(seconds * static_cast<float>(rate)));
    for (std::size_t k = 0; k < n; ++k) {
        const float u = static_cast<float>(k) / static_cast<float>(n);  // 0 at the last sample
        out[out.size() - 1 - k] *= 0.5f - 0.5f * std::cos(kPi * u);
    }
}

// Scales the effect so its loudest sample is `peak` of full scale, and rounds it to 16 bits.
SoundClip ToPcm(const std::vector<float>& samples, float peak) {
    float loudest = 0.0f;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    const float scale = loudest > 0.0f ? peak * std::numeric_limits<std::int16_t>::max() / loudest : 0.0f;
    SoundClip clip(samples.size());
    for (std::size_t i = 0; i < samples.size(); ++i)
        clip[i] = static_cast<std::int16_t>(std::lround(samples[i] * scale));
    return clip;
}

}  // namespace

float SoundSynth::Seconds(SoundCue cue) {
    return ShapeOf(cue).seconds;
}

SoundClip SoundSynth::Make(SoundCue cue, int sampleRate) {
    if (sampleRate < kMinRate || sampleRate > kMaxRate) {
        Log::Error("SoundSynth: unusable sample rate " + std::to_string(sampleRate) + ", using " +
                   std::to_string(kDefaultRate));
        sampleRate = kDefaultRate;
    }
    const Shape shape = ShapeOf(cue);
    std::vector<float> samples(static_cast<std::size_t>(std::lround(shape.seconds * sampleRate)), 0.0f);
    switch (cue) {
        case SoundCue::Tap:
            Tap(samples, sampleRate);
            break;
        case SoundCue::SlideOut:
            SlideOut(samples, sampleRate);
            break;
        case SoundCue::Bounce:
            Bounce(samples, sampleRate);
            break;
        case SoundCue::Win:
            Win(samples, sampleRate);
            break;
        case SoundCue::Fail:
            Fail(samples, sampleRate);
            break;
        case SoundCue::Button:
            Button(samples, sampleRate);
            break;
    }
    FadeOut(samples, shape.fadeSeconds, sampleRate);
    return ToPcm(samples, std::min(shape.peak, kPeakLimit));
}

SoundBank SoundSynth::MakeBank(int sampleRate) {
    SoundBank bank;
    for (SoundCue cue : Sound::kAllCues) bank[static_cast<std::size_t>(cue)] = Make(cue, sampleRate);
    return bank;
}
