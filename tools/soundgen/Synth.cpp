/*
 * Renders each voice into a mono sample vector, filters and pans it, then mixes it into a stereo
 * float buffer of the sound's frames plus a tail. Effects then rework that buffer in place, across
 * the tail as well. Finish reads the buffer without changing it. It folds a loop's tail onto the
 * start, removes DC, fades a one-shot's end, optionally brings the sound to a loudness through a
 * soft limiter, caps the peak and interleaves the result. Samples mixed past the tail are dropped.
 */
#include "tools/soundgen/Synth.h"

#include <algorithm>
#include <cmath>

#include "tools/recipe/RecipeLua.h"

namespace soundgen {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// One-pole filters, run in place.
void OnePoleLow(std::vector<double>& x, double cutoff) {
    if (cutoff <= 0) return;
    // Smoothing coefficient from the cutoff: at 1000 Hz, 2π·1000/44100 ≈ 0.1425, so a = 1 −
    // e^−0.1425 ≈ 0.133. The state starts at 0, so the output ramps up from silence.
    const double a = 1.0 - std::exp(-kTwoPi * cutoff / kRate);
    double y = 0;
    for (double& s : x) s = y += a * (s - y);
}

void OnePoleHigh(std::vector<double>& x, double cutoff) {
    if (cutoff <= 0) return;
    const double a = 1.0 - std::exp(-kTwoPi * cutoff / kRate);
    double low = 0;
    for (double& s : x) {
        // The high-pass is the input minus a low-passed copy of itself.
        low += a * (s - low);
        s -= low;
    }
}

// Band-limited-ish waves: a few harmonics summed, soft enough for this music.
double WaveAt(Wave w, double phase) {
    switch (w) {
        case Wave::Sine:
            return std::sin(phase);
        case Wave::Triangle: {
            // A positive phase gives p in [0,1): p = 0 gives 1, p = 0.25 gives 0 and p = 0.5 gives
            // −1.
            const double p = std::fmod(phase / kTwoPi, 1.0);
            return 4.0 * std::abs(p - 0.5) - 1.0;
        }
        case Wave::Saw: {
            double s = 0;
            // Harmonics 1..8 at 1/k amplitude; 0.55 keeps the sum's overshoot modest.
            for (int k = 1; k <= 8; ++k) s += std::sin(phase * k) / k;
            return s * 0.55;
        }
        case Wave::Square: {
            double s = 0;
            // Only the odd harmonics 1, 3, 5, 7 and 9, at 1/k.
            for (int k = 1; k <= 9; k += 2) s += std::sin(phase * k) / k;
            return s * 0.9;
        }
    }
    return 0;
}

// Comb and all-pass filters of the reverb (the classic parallel combs and
// serial all-passes), on one channel.
struct Comb {
    std::vector<float> buf;
    size_t pos = 0;
    float store = 0;
    float Run(float in, float feedback, float damp) {
        // The delayed sample is returned, and a damped (low-passed) copy of it is fed back with
        // the input.
        const float out = buf[pos];
        store = out * (1 - damp) + store * damp;
        buf[pos] = in + store * feedback;
        if (++pos == buf.size()) pos = 0;
        return out;
    }
};

struct AllPass {
    std::vector<float> buf;
    size_t pos = 0;
    float Run(float in) {
        // Feedback of 0.5; the output is the delayed sample minus the input.
        const float b = buf[pos];
        buf[pos] = in + b * 0.5f;
        if (++pos == buf.size()) pos = 0;
        return b - in;
    }
};

}  // namespace

uint64_t SeedBits(double x) {
    if (std::isnan(x)) return 0;
    // 18446744073709551616 is 2^64; the cast truncates toward zero, so 3.9 gives 3.
    if (x >= 0) return x < 18446744073709551616.0 ? uint64_t(x) : UINT64_MAX;
    // A negative value wraps through int64: −1.5 becomes −1, which is all bits set.
    return x > -9223372036854775808.0 ? uint64_t(int64_t(x)) : uint64_t(INT64_MIN);
}

double Envelope::At(double t, double dur) const {
    if (t < 0) return 0;
    double level;
    // With attack or decay at 0 these branches are never taken, so neither division can divide by
    // zero.
    if (t < attack) {
        level = t / attack;
    } else if (t < attack + decay) {
        level = 1.0 - (1.0 - sustain) * (t - attack) / decay;
    } else {
        level = sustain;
    }
    if (t >= dur) {
        // Release from wherever the note got to.
        const double atEnd = At(std::min(dur, std::max(0.0, dur - 1e-9)), dur + 1);
        const double r = release > 0 ? 1.0 - (t - dur) / release : 0.0;
        // A quadratic fade: halfway through the release the level is a quarter of atEnd. A release
        // of 0 cuts to silence.
        level = r > 0 ? atEnd * r * r : 0.0;
    }
    return std::max(0.0, level);
}

Buffer::Buffer(double seconds, bool loop, double tailSeconds)
    : mFrames(size_t(std::max(0.0, seconds) * kRate + 0.5)),
      mLoop(loop),
      mL(mFrames + size_t(std::max(0.0, tailSeconds) * kRate), 0.0f),
      mR(mL.size(), 0.0f) {}

void Buffer::Mix(size_t at, float l, float r) {
    if (at >= mL.size()) return;
    mL[at] += l;
    mR[at] += r;
}

void Buffer::AddVoice(const Voice& v, const std::vector<double>& mono) {
    std::vector<double> x = mono;
    OnePoleLow(x, v.lowpass);
    OnePoleHigh(x, v.highpass);
    const double pan = std::clamp(v.pan, -1.0, 1.0);
    // Equal-power panning.
    const double gl = std::cos((pan + 1) * kTwoPi / 8), gr = std::sin((pan + 1) * kTwoPi / 8);
    // Samples before time 0 are skipped, so a voice starting early loses its head.
    const long start = std::lround(v.start * kRate);
    for (size_t i = 0; i < x.size(); ++i) {
        const long at = start + long(i);
        if (at < 0) continue;
        Mix(size_t(at), float(x[i] * gl * std::sqrt(2.0) * v.amp), float(x[i] * gr * std::sqrt(2.0) * v.amp));
    }
}

void Buffer::Tone(const Voice& v, Wave wave) {
    const size_t n = size_t(v.env.Length(v.duration) * kRate);
    std::vector<double> x(n);
    double phase = 0;
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        double f = v.freq;
        // An exponential glide over the duration, held afterwards: 440 to 880 Hz passes about 622
        // Hz halfway.
        if (v.freqEnd > 0) f = v.freq * std::pow(v.freqEnd / v.freq, std::min(1.0, t / std::max(1e-3, v.duration)));
        if (v.vibratoDepth > 0) f *= std::pow(2.0, v.vibratoDepth / 12 * std::sin(kTwoPi * v.vibratoRate * t));
        // The phase is accumulated so that glide and vibrato change pitch without a jump.
        phase += kTwoPi * f / kRate;
        // Every wave repeats every 2π, so the wrap is silent; it only bounds the value to keep
        // precision.
        if (phase > kTwoPi * 1024) phase = std::fmod(phase, kTwoPi);
        x[i] = WaveAt(wave, phase) * v.env.At(t, v.duration);
    }
    AddVoice(v, x);
}

void Buffer::Pluck(const Voice& v, double decay, double bright) {
    // 440 Hz gives a period of 100.227 samples: len 100, frac 0.227, apc ≈ 0.630.
    const double period = double(kRate) / std::max(20.0, v.freq);
    const size_t len = std::max<size_t>(2, size_t(period));
    const double frac = period - double(len);  // tuned with a fractional all-pass
    const double apc = (1 - frac) / (1 + frac);
    // The seed comes from pitch and start, so a note at the same time repeats exactly and other
    // notes differ.
    recipe::Random rnd(SeedBits(v.freq * 1000) ^ SeedBits(v.start * 48000));
    std::vector<double> line(len);
    // A soft pluck: noise smoothed by the brightness.
    double sm = 0;
    // k runs from 0.15 (heavily smoothed) to 1 (raw noise at bright = 1).
    const double k = 0.15 + 0.85 * std::clamp(bright, 0.0, 1.0);
    for (double& s : line) s = sm += k * ((rnd.Uniform() * 2 - 1) - sm);
    double mean = 0;
    for (double s : line) mean += s;
    mean /= double(len);
    // The mean is taken out so the string holds no DC.
    for (double& s : line) s -= mean;
    // Loop gain for a fall of 60 dB in `decay` seconds.
    const double g = std::pow(0.001, 1.0 / (std::max(0.05, decay) * v.freq));
    const double dur = std::max(v.duration, decay);
    const size_t n = size_t((dur + v.env.release) * kRate);
    std::vector<double> x(n);
    size_t pos = 0;
    double prev = 0, apIn = 0, apOut = 0;
    for (size_t i = 0; i < n; ++i) {
        const double cur = line[pos];
        // The two-point average is the loop's softening low-pass; the all-pass after it adds the
        // fractional delay.
        const double avg = 0.5 * (cur + prev);
        prev = cur;
        const double ap = apc * avg + apIn - apc * apOut;
        apIn = avg;
        apOut = ap;
        // The filtered value goes back into the line for the next pass.
        line[pos] = ap * g;
        if (++pos == len) pos = 0;
        const double t = double(i) / kRate;
        // Attack from the envelope; the string itself does the decay; a
        // release fades it out once the note's duration has passed.
        double level = t < v.env.attack ? t / v.env.attack : 1.0;
        // A linear fade over the release once the longer of duration and decay has passed.
        if (t > dur) level *= std::max(0.0, 1.0 - (t - dur) / std::max(1e-3, v.env.release));
        x[i] = cur * level;
    }
    AddVoice(v, x);
}

void Buffer::Bell(const Voice& v, double ratio, double index) {
    const size_t n = size_t(v.env.Length(v.duration) * kRate);
    std::vector<double> x(n);
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        const double e = v.env.At(t, v.duration);
        // The index falls as e^−3t, to about 5% after one second, so the tone loses its bright
        // partials.
        const double idx = index * std::exp(-t * 3.0);
        const double mod = std::sin(kTwoPi * v.freq * ratio * t) * idx;
        // A second harmonic decaying as e^−2t is added; 0.8 scales the sum.
        x[i] = (std::sin(kTwoPi * v.freq * t + mod) + 0.25 * std::sin(kTwoPi * v.freq * 2.0 * t) * std::exp(-t * 2)) *
               e * 0.8;
    }
    AddVoice(v, x);
}

void Buffer::Pad(const Voice& v, double detune) {
    const size_t n = size_t(v.env.Length(v.duration) * kRate);
    std::vector<double> x(n);
    // partial multiple, level, detune sign
    const double parts[][3] = {{1, 1.0, 0}, {1, 0.7, 1}, {1, 0.7, -1}, {2, 0.35, 0.5}, {3, 0.12, -0.5}, {4, 0.06, 0.3}};
    for (const auto& p : parts) {
        // In cents: detune 10 on the row with sign 1 multiplies the frequency by 2^(10/1200) ≈
        // 1.0058.
        const double f = v.freq * p[0] * std::pow(2.0, p[2] * detune / 1200.0);
        // Each partial starts at its own phase, so the partials do not all start together at zero.
        const double ph0 = p[0] * 1.3 + p[2];
        for (size_t i = 0; i < n; ++i) {
            const double t = double(i) / kRate;
            x[i] += p[1] * std::sin(kTwoPi * f * t + ph0);
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const double t = double(i) / kRate;
        // a slow swell makes the pad breathe
        x[i] *= v.env.At(t, v.duration) * 0.32 * (0.85 + 0.15 * std::sin(kTwoPi * 0.23 * t));
    }
    AddVoice(v, x);
}

void Buffer::Noise(const Voice& v, bool pink, uint64_t seed) {
    const size_t n = size_t(v.env.Length(v.duration) * kRate);
    std::vector<double> x(n);
    recipe::Random rnd(seed);
    double b0 = 0, b1 = 0, b2 = 0;
    for (size_t i = 0; i < n; ++i) {
        const double w = rnd.Uniform() * 2 - 1;
        double s = w;
        if (pink) {
            // Three leaky sums with different decays, plus some of the white input, tilt the
            // spectrum down for pink noise.
            b0 = 0.99765 * b0 + w * 0.0990460;
            b1 = 0.96300 * b1 + w * 0.2965164;
            b2 = 0.57000 * b2 + w * 1.0526913;
            s = (b0 + b1 + b2 + w * 0.1848) * 0.25;
        }
        x[i] = s * v.env.At(double(i) / kRate, v.duration);
    }
    AddVoice(v, x);
}

void Buffer::Delay(double seconds, double feedback, double mix) {
    // At least one sample; 0.25 s gives 11025.
    const size_t d = std::max<size_t>(1, size_t(seconds * kRate));
    // Feedback capped at 0.95, so the repeats die away.
    feedback = std::clamp(feedback, 0.0, 0.95);
    std::vector<float> dl(d, 0.0f), dr(d, 0.0f);
    size_t pos = 0;
    for (size_t i = 0; i < mL.size(); ++i) {
        // A ping-pong echo: each repeat crosses to the other side.
        const float el = dr[pos], er = dl[pos];
        dl[pos] = mL[i] + float(feedback) * el;
        dr[pos] = mR[i] + float(feedback) * er;
        mL[i] += float(mix) * el;
        mR[i] += float(mix) * er;
        if (++pos == d) pos = 0;
    }
}

void Buffer::Reverb(double size, double damping, double mix) {
    // Lengths in samples; the right channel adds 23 so the two sides differ.
    static const int combTuning[] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
    static const int allTuning[] = {556, 441, 341, 225};
    // Feedback runs from 0.7 to 0.98 with size.
    const float fb = float(0.7 + 0.28 * std::clamp(size, 0.0, 1.0));
    const float damp = float(std::clamp(damping, 0.0, 1.0) * 0.4);
    for (int ch = 0; ch < 2; ++ch) {
        std::vector<float>& x = ch == 0 ? mL : mR;
        const int spread = ch == 0 ? 0 : 23;
        // Fresh comb and all-pass state for each channel and each call.
        std::vector<Comb> combs;
        for (int t : combTuning) combs.push_back(Comb{std::vector<float>(size_t(t + spread), 0.0f)});
        std::vector<AllPass> alls;
        for (int t : allTuning) alls.push_back(AllPass{std::vector<float>(size_t(t + spread), 0.0f)});
        for (float& s : x) {
            // The input is scaled down before the eight comb outputs are summed.
            const float in = s * 0.015f;
            float out = 0;
            for (Comb& c : combs) out += c.Run(in, fb, damp);
            for (AllPass& a : alls) out = a.Run(out);
            // The loop covers the tail as well, so reverb rings into it; Finish folds it back for
            // a loop.
            s += float(mix) * out;
        }
    }
}

void Buffer::Lowpass(double cutoff) {
    for (std::vector<float>* ch : {&mL, &mR}) {
        std::vector<double> x(ch->begin(), ch->end());
        OnePoleLow(x, cutoff);
        std::copy(x.begin(), x.end(), ch->begin());
    }
}

void Buffer::Gain(double g) {
    for (float& s : mL) s = float(s * g);
    for (float& s : mR) s = float(s * g);
}

std::vector<float> Buffer::Finish(double maxPeak, double targetRms) {
    // Copies only the first mFrames; mL and mR are left as they are.
    std::vector<float> l(mL.begin(), mL.begin() + long(mFrames)), r(mR.begin(), mR.begin() + long(mFrames));
    if (mLoop && mFrames > 0) {
        // What rings past the end continues at the start of the next pass.
        for (size_t i = mFrames; i < mL.size(); ++i) {
            // The modulo wraps a tail longer than the loop several times: a 0.4 s loop with a 6 s
            // tail folds 15 times.
            l[(i - mFrames) % mFrames] += mL[i];
            r[(i - mFrames) % mFrames] += mR[i];
        }
    }
    for (std::vector<float>* ch : {&l, &r}) {
        if (mLoop) {
            // A loop is circular: taking out its mean keeps the seam intact.
            double mean = 0;
            for (float s : *ch) mean += s;
            // The max avoids dividing by zero when there are no frames.
            mean /= double(std::max<size_t>(1, ch->size()));
            for (float& s : *ch) s = float(s - mean);
        } else {
            // A one-shot starts from silence: a DC blocker keeps it there.
            double x1 = 0, y1 = 0;
            for (float& s : *ch) {
                // A one-pole DC blocker; the first output sample equals the input.
                const double y = s - x1 + 0.99715 * y1;  // about 20 Hz
                x1 = s;
                y1 = y;
                s = float(y);
            }
        }
    }
    if (!mLoop) {
        // 44100/200 = 220 frames. At i = 0 the gain is 0, so the last sample is silent.
        const size_t fade = std::min<size_t>(mFrames, kRate / 200);
        for (size_t i = 0; i < fade; ++i) {
            const float g = float(i) / float(fade);
            l[mFrames - 1 - i] *= g;
            r[mFrames - 1 - i] *= g;
        }
    }
    if (targetRms > 0 && mFrames > 0) {
        double sum = 0;
        for (size_t i = 0; i < mFrames; ++i) sum += double(l[i]) * l[i] + double(r[i]) * r[i];
        const double rms = std::sqrt(sum / double(2 * mFrames));
        // A silent sound keeps a gain of 1.
        const double gain = rms > 0 ? targetRms / rms : 1.0;
        // Below the knee a sample keeps its level; above it, the rest of the
        // way to the peak is rounded off (tanh), so nothing reaches maxPeak.
        // Sample by sample, so a loop's seam stays as smooth as it was.
        const double knee = 0.5 * maxPeak, room = maxPeak - knee;
        for (std::vector<float>* ch : {&l, &r}) {
            for (float& s : *ch) {
                const double x = s * gain, a = std::abs(x);
                s = float(a <= knee ? x : std::copysign(knee + room * std::tanh((a - knee) / room), x));
            }
        }
    }
    double peak = 0;
    for (size_t i = 0; i < mFrames; ++i) peak = std::max({peak, double(std::abs(l[i])), double(std::abs(r[i]))});
    // Scales down only.
    const double g = peak > maxPeak ? maxPeak / peak : 1.0;
    std::vector<float> out(mFrames * 2);
    for (size_t i = 0; i < mFrames; ++i) {
        // Interleaved as L, R.
        out[2 * i] = float(l[i] * g);
        out[2 * i + 1] = float(r[i] * g);
    }
    return out;
}

// 60 gives about 261.63 Hz.
double MidiToHz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

int NoteNumber(const std::string& name) {
    // Semitones above C within the octave, for the letters A to G.
    static const int base[] = {9, 11, 0, 2, 4, 5, 7};  // A B C D E F G
    if (name.empty()) return -1;
    // Clearing bit 0x20 upper-cases an ASCII letter: 'c' becomes 'C'.
    const char l = char(name[0] & ~0x20);
    if (l < 'A' || l > 'G') return -1;
    int n = base[l - 'A'];
    size_t i = 1;
    while (i < name.size() && (name[i] == '#' || name[i] == 'b')) n += name[i++] == '#' ? 1 : -1;
    if (i >= name.size()) return -1;
    char* end = nullptr;
    const long octave = std::strtol(name.c_str() + i, &end, 10);
    // The rest must be a whole octave number from −1 to 9. "C4" gives 0 + 5·12 = 60 and "A4" gives
    // 69.
    if (*end != 0 || octave < -1 || octave > 9) return -1;
    return int(n + (octave + 1) * 12);
}

}  // namespace soundgen
