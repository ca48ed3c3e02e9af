/*
 * Runs a sound recipe and writes each sound it makes as an Ogg file. The global `sound{...}`
 * checks the table's name and levels, creates a `Buffer`, and calls the table's draw function with
 * a handle. The handle's methods read voice tables and add tones, plucks, bells, pads, noise and
 * effects to that buffer. After draw returns, the buffer is finished to the peak and optional RMS
 * level, and its samples join `Outputs`. Encoding and writing start only after the whole recipe
 * has run and made at least one sound. A handle points at its buffer only while draw runs.
 */
#include "tools/soundgen/Soundgen.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>

#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lua.h"
#include "tools/recipe/RecipeLua.h"
#include "tools/soundgen/OggWriter.h"
#include "tools/soundgen/Synth.h"

namespace soundgen {

namespace {

const char* kSoundMeta = "soundgen.Sound";
// Caps both a whole sound's length and each voice's envelope length.
constexpr double kMaxSeconds = 600;

struct Output {
    std::string name;
    std::vector<float> samples;
    double quality;
};

// Collects sounds through the `sound` closure's upvalue; it lives on `RunRecipeText`'s stack while
// the recipe runs.
struct Outputs {
    std::vector<Output> sounds;
};

// After draw ends, the handle's pointer is null, so a handle kept by the recipe raises an error
// instead of reaching a freed `Buffer`.
Buffer* CheckBuffer(lua_State* L) {
    auto** p = static_cast<Buffer**>(luaL_checkudata(L, 1, kSoundMeta));
    if (*p == nullptr) luaL_error(L, "sound used after its drawing ended");
    return *p;
}

// Reads from the table passed as argument 2, which is where the handle methods take their options.
double Field(lua_State* L, const char* key, double def) { return recipe::FieldNumber(L, 2, key, def); }

// The voice described by the table at argument 2.
Voice ReadVoice(lua_State* L) {
    luaL_checktype(L, 2, LUA_TTABLE);
    Voice v;
    v.start = Field(L, "t", 0);
    v.duration = std::max(0.0, Field(L, "dur", 0.2));
    lua_pushstring(L, "note");
    lua_gettable(L, 2);
    // A number is a MIDI note and a string is a note name for `NoteNumber`; otherwise `freq` is
    // read, defaulting to 440.
    if (lua_type(L, -1) == LUA_TNUMBER) {
        v.freq = MidiToHz(lua_tonumber(L, -1));
    } else if (lua_isstring(L, -1)) {
        const int n = NoteNumber(lua_tostring(L, -1));
        if (n < 0) luaL_error(L, "unreadable note '%s'", lua_tostring(L, -1));
        v.freq = MidiToHz(n);
    } else {
        v.freq = Field(L, "freq", 440);
    }
    lua_pop(L, 1);
    // The negated test also rejects NaN.
    if (!(v.freq > 0 && v.freq < 20000)) luaL_error(L, "frequency %f outside 0..20000 Hz", v.freq);
    v.freqEnd = Field(L, "glide", 0);
    v.amp = Field(L, "amp", 0.5);
    v.pan = Field(L, "pan", 0);
    lua_pushstring(L, "vibrato");
    lua_gettable(L, 2);
    // vibrato is {rate, depth}; a missing entry reads as 0.
    if (lua_istable(L, -1)) {
        lua_rawgeti(L, -1, 1);
        v.vibratoRate = lua_tonumber(L, -1);
        lua_rawgeti(L, -2, 2);
        v.vibratoDepth = lua_tonumber(L, -1);
        lua_pop(L, 2);
    }
    lua_pop(L, 1);
    v.lowpass = Field(L, "lowpass", 0);
    v.highpass = Field(L, "highpass", 0);
    // The defaults come from `Voice`'s own envelope; attack and decay are kept at least 1e-4.
    v.env.attack = std::max(1e-4, Field(L, "attack", v.env.attack));
    v.env.decay = std::max(1e-4, Field(L, "decay", v.env.decay));
    v.env.sustain = Field(L, "sustain", v.env.sustain);
    v.env.release = std::max(0.0, Field(L, "release", v.env.release));
    // The envelope's length for the voice's duration must fit within `kMaxSeconds`.
    if (v.env.Length(v.duration) > kMaxSeconds) luaL_error(L, "a voice longer than %f seconds", kMaxSeconds);
    return v;
}

int STone(lua_State* L) {
    Buffer* b = CheckBuffer(L);
    const Voice v = ReadVoice(L);
    // The wave defaults to sine, and an unlisted name is an error.
    const std::string w = recipe::FieldString(L, 2, "wave", "sine");
    Wave wave = Wave::Sine;
    if (w == "triangle")
        wave = Wave::Triangle;
    else if (w == "saw")
        wave = Wave::Saw;
    else if (w == "square")
        wave = Wave::Square;
    else if (w != "sine")
        return luaL_error(L, "unknown wave '%s'", w.c_str());
    b->Tone(v, wave);
    return 0;
}

int SPluck(lua_State* L) {
    Buffer* b = CheckBuffer(L);
    const Voice v = ReadVoice(L);
    b->Pluck(v, Field(L, "ring", 1.5), Field(L, "bright", 0.5));
    return 0;
}

int SBell(lua_State* L) {
    Buffer* b = CheckBuffer(L);
    const Voice v = ReadVoice(L);
    b->Bell(v, Field(L, "ratio", 3.5), Field(L, "index", 2));
    return 0;
}

int SPad(lua_State* L) {
    Buffer* b = CheckBuffer(L);
    const Voice v = ReadVoice(L);
    b->Pad(v, Field(L, "detune", 8));
    return 0;
}

int SNoise(lua_State* L) {
    Buffer* b = CheckBuffer(L);
    const Voice v = ReadVoice(L);
    b->Noise(v, recipe::FieldBool(L, 2, "pink", false), SeedBits(Field(L, "seed", 1)));
    return 0;
}

int SDelay(lua_State* L) {
    CheckBuffer(L)->Delay(luaL_checknumber(L, 2), luaL_checknumber(L, 3), luaL_checknumber(L, 4));
    return 0;
}

int SReverb(lua_State* L) {
    CheckBuffer(L)->Reverb(luaL_checknumber(L, 2), luaL_checknumber(L, 3), luaL_checknumber(L, 4));
    return 0;
}

int SLowpass(lua_State* L) {
    CheckBuffer(L)->Lowpass(luaL_checknumber(L, 2));
    return 0;
}

int SGain(lua_State* L) {
    CheckBuffer(L)->Gain(luaL_checknumber(L, 2));
    return 0;
}

int SSeconds(lua_State* L) {
    // The buffer's length in seconds, frames divided by `kRate`.
    lua_pushnumber(L, double(CheckBuffer(L)->Frames()) / kRate);
    return 1;
}

int LNote(lua_State* L) {
    const int n = NoteNumber(luaL_checkstring(L, 1));
    // An unreadable note name is an error rather than a negative number.
    if (n < 0) return luaL_error(L, "unreadable note '%s'", lua_tostring(L, 1));
    lua_pushnumber(L, n);
    return 1;
}

int LHz(lua_State* L) {
    lua_pushnumber(L, MidiToHz(luaL_checknumber(L, 1)));
    return 1;
}

int LSound(lua_State* L) {
    luaL_checktype(L, 1, LUA_TTABLE);
    auto* outputs = static_cast<Outputs*>(lua_touserdata(L, lua_upvalueindex(1)));
    Output out;
    out.name = recipe::FieldString(L, 1, "name", "");
    // A missing name reads as "" and fails this check, as does any path that could leave the
    // output folder.
    if (!recipe::ValidAssetName(out.name)) return luaL_error(L, "bad asset name '%s'", out.name.c_str());
    const double seconds = recipe::FieldNumber(L, 1, "seconds", 0);
    if (!(seconds > 0 && seconds <= kMaxSeconds))
        return luaL_error(L, "sound '%s': length %f outside 0..%f seconds", out.name.c_str(), seconds, kMaxSeconds);
    const bool loop = recipe::FieldBool(L, 1, "loop", false);
    // The tail defaults to 6 seconds for loops and 0 otherwise, clamped to 0..30.
    const double tail = std::clamp(recipe::FieldNumber(L, 1, "tail", loop ? 6 : 0), 0.0, 30.0);
    // The peak is capped at 0 dBFS; for example, -2 becomes a linear peak of 10^(-0.1), about
    // 0.794.
    const double peakDb = std::min(0.0, recipe::FieldNumber(L, 1, "peak", -2));
    // An optional loudness, the RMS level in dBFS the sound is brought to.
    const double rmsDb = recipe::FieldNumber(L, 1, "rms", 0);
    // An RMS of 0 means no loudness target; -20 would become a linear 0.1 below.
    if (rmsDb > 0) return luaL_error(L, "sound '%s': rms %f above 0 dBFS", out.name.c_str(), rmsDb);
    // The quality is clamped to the encoder's range.
    out.quality = std::clamp(recipe::FieldNumber(L, 1, "quality", 0.4), -0.1, 1.0);
    lua_pushstring(L, "draw");
    lua_gettable(L, 1);
    if (!lua_isfunction(L, -1)) return luaL_error(L, "sound '%s' has no draw function", out.name.c_str());
    // A one-shot is cut at its length; its tail would be lost anyway.
    auto buffer = std::make_unique<Buffer>(seconds, loop, loop ? tail : 0.0);
    auto** ud = static_cast<Buffer**>(lua_newuserdata(L, sizeof(Buffer*)));
    *ud = buffer.get();
    luaL_getmetatable(L, kSoundMeta);
    lua_setmetatable(L, -2);
    // The handle sits on top, with the draw function just below it.
    const int handle = lua_gettop(L);
    lua_pushvalue(L, handle - 1);
    lua_pushvalue(L, handle);
    // Draw is called protected so the handle can be cleared before any error is raised again in
    // the recipe.
    const int status = lua_pcall(L, 1, 0, 0);
    *ud = nullptr;
    if (status != 0) return lua_error(L);
    // An RMS target of 0 is passed to `Finish` when none was given.
    out.samples = buffer->Finish(std::pow(10.0, peakDb / 20.0), rmsDb < 0 ? std::pow(10.0, rmsDb / 20.0) : 0.0);
    outputs->sounds.push_back(std::move(out));
    return 0;
}

}  // namespace

bool Soundgen::RunRecipeText(const std::string& text, const std::string& chunkName) {
    recipe::RecipeLua lua(LibDir());
    lua_State* L = lua.State();
    // The table ends with a null entry, as `luaL_openlib` expects.
    static const luaL_reg methods[] = {{"tone", STone},       {"pluck", SPluck},     {"bell", SBell},
                                       {"pad", SPad},         {"noise", SNoise},     {"delay", SDelay},
                                       {"reverb", SReverb},   {"lowpass", SLowpass}, {"gain", SGain},
                                       {"seconds", SSeconds}, {nullptr, nullptr}};
    recipe::RegisterMethods(L, kSoundMeta, methods);
    lua_register(L, "note", LNote);
    lua_register(L, "hz", LHz);
    Outputs outputs;
    lua_pushstring(L, "sound");
    // The closure carries the address of the local `outputs` as light userdata.
    lua_pushlightuserdata(L, &outputs);
    lua_pushcclosure(L, LSound, 1);
    lua_settable(L, LUA_GLOBALSINDEX);
    if (!lua.RunString(text, chunkName)) return false;
    // A recipe that makes no sound counts as a failure.
    if (outputs.sounds.empty()) {
        std::fprintf(stderr, "%s: the recipe makes nothing\n", chunkName.c_str());
        return false;
    }
    for (const Output& o : outputs.sounds) {
        std::string ogg;
        if (!EncodeOgg(o.samples, o.quality, ogg)) {
            std::fprintf(stderr, "%s: cannot encode %s\n", chunkName.c_str(), o.name.c_str());
            return false;
        }
        // Each sound is written as its name plus ".ogg", and `Write` records the path for the
        // stamp.
        if (!Write(o.name + ".ogg", ogg)) return false;
    }
    return true;
}

}  // namespace soundgen
