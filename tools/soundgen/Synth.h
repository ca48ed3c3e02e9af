#pragma once
// The synthesiser of the sound generator: a stereo buffer at 44100 Hz that
// voices are mixed into and effects run over.
#include <cstdint>
#include <string>
#include <vector>

namespace soundgen {

constexpr int kRate = 44100;

struct Envelope {
    double attack = 0.005;  // seconds to full level
    double decay = 0.1;     // seconds from full level to the sustain level
    double sustain = 1.0;   // level held until the release starts
    double release = 0.05;  // seconds to silence after the note's duration
    // Level at time t (seconds from the note's start) of a note `dur` long.
    double At(double t, double dur) const;
    double Length(double dur) const { return dur + release; }
};

struct Voice {
    double start = 0;                          // seconds
    double duration = 0.2;                     // seconds until the release
    double freq = 440;                         // Hz
    double freqEnd = 0;                        // glide target (0: none)
    double amp = 0.5;                          // peak level, 1.0 = full scale
    double pan = 0;                            // -1 left .. 1 right
    double vibratoRate = 0, vibratoDepth = 0;  // Hz, semitones
    double lowpass = 0;                        // one-pole low-pass cutoff in Hz (0: none)
    double highpass = 0;                       // one-pole high-pass cutoff in Hz (0: none)
    Envelope env;
};

enum class Wave { Sine, Triangle, Saw, Square };

// The bits of a recipe's number as a noise seed: its whole part, a negative one
// (a note humanised to start a moment before its beat) taken through a signed
// integer, so it wraps to the same bits on every machine; beyond 64 bits it
// saturates, and NaN gives 0.
uint64_t SeedBits(double x);

class Buffer {
public:
    // A buffer of `seconds`; a looping buffer keeps a tail (`tailSeconds`)
    // that Finish() folds back onto its start, so sounds that ring past the
    // end continue at the beginning of the next pass.
    Buffer(double seconds, bool loop, double tailSeconds = 8.0);

    size_t Frames() const { return mFrames; }
    bool Loops() const { return mLoop; }

    void Tone(const Voice& v, Wave wave);
    // A plucked string (a delay line with a softening loop filter); `decay`
    // is the time to fall by 60 dB, `bright` (0..1) the pluck's brightness.
    void Pluck(const Voice& v, double decay, double bright);
    // A bell: frequency modulation with an inharmonic ratio and a fading index.
    void Bell(const Voice& v, double ratio, double index);
    // A soft pad: a few slightly detuned partials, each fading in and out.
    void Pad(const Voice& v, double detune);
    // Noise: white or pink, shaped by the voice's envelope and filters.
    void Noise(const Voice& v, bool pink, uint64_t seed);

    // Effects over the whole buffer.
    void Delay(double seconds, double feedback, double mix);
    void Reverb(double size, double damping, double mix);
    void Lowpass(double cutoff);
    void Gain(double g);

    // Ends the sound: folds a loop's tail onto its start, removes any DC
    // offset, fades a one-shot's last 5 ms to silence, and scales the peak
    // down to `maxPeak` when it is above. With a loudness (`targetRms` above
    // 0, a linear RMS over both channels), the sound is first brought to it
    // and its peaks are then rounded off smoothly below `maxPeak` (a soft
    // limiter; no sample reaches it). Returns the interleaved samples.
    std::vector<float> Finish(double maxPeak, double targetRms = 0);

private:
    void Mix(size_t at, float l, float r);
    void AddVoice(const Voice& v, const std::vector<double>& mono);

    size_t mFrames;
    bool mLoop;
    std::vector<float> mL, mR;  // frames + tail
};

// Frequency of a MIDI note number (69 = A4 = 440 Hz).
double MidiToHz(double note);
// A note name such as "C4", "F#3", "Bb5" as a MIDI number; -1 when unreadable.
int NoteNumber(const std::string& name);

}  // namespace soundgen
