#pragma once
// Every global setting the engine and the game use, in one table: the key in
// the store, how its value is read, what a reader sees while the key is
// absent, and the libraries that read or write it ("scripts" for the window
// scripts). Code names a setting with Setting("key"), or SettingFamily("prefix")
// for numbered keys; both fail to compile for a key this table does not list.
// tools/check-settings.py keeps the users column true and sees the window
// scripts' keys. Keys that arrive from outside (the settings file,
// "options=", a script's own key) go through the by-name functions of
// TSettings.h.
#include <string_view>

enum class TSettingType {
    kText,   // read as text
    kFlag,   // on when the value read as an integer is not zero
    kInt,    // read as an integer
    kFloat,  // read as a float
};

struct TSettingKey {
    const char* name;          // the key in the store; a family's prefix
    TSettingType type;         // how readers read the value
    const char* defaultValue;  // what readers see while the key is absent
    const char* users;         // the libraries that read or write it, blank-separated
    bool numbered = false;     // a family of keys: name + "1", name + "2", ...
};

// One row per key, in the order of the keys.
inline constexpr TSettingKey kSettingTable[] = {
    // "1" when a host window owns the game ("-wnd=", "--axtest"): no data folders, hardware cursor.
    {"activex", TSettingType::kFlag, "", "foundation media app"},
    // Particles with an animated texture are drawn aligned.
    {"animatedparticles", TSettingType::kFlag, "", "media shell"},
    // A JPEG picture takes the alpha of a mask picture of the same name.
    {"automergemask", TSettingType::kFlag, "", "media shell"},
    // The display draws indexed vertices only, at most 65535 at a time.
    {"brokenindexedverts", TSettingType::kFlag, "", "media"},
    // The internal name from the version resource.
    {"buildtag", TSettingType::kText, "", "foundation"},
    // The enciphered cheat code given after "--cheat".
    {"cheatcode", TSettingType::kText, "", "foundation app"},
    // "1" when the cheat code matches this computer, else "0".
    {"cheatmode", TSettingType::kFlag, "", "foundation"},
    // This computer's identifier.
    {"computerid", TSettingType::kText, "", "foundation services"},
    // Live sprites, published for the statistics line.
    {"current_sprite_count", TSettingType::kInt, "", "media"},
    // The address given after "-url=".
    {"downloadurl", TSettingType::kText, "", "foundation"},
    // "1" while the display cannot draw.
    {"dxbroken", TSettingType::kFlag, "", "media"},
    // The key of the enciphered preferences, hiscores and cheat code; never handed to scripts.
    {"encryptionkey", TSettingType::kText, "", "foundation ui services shell"},
    // Button hit tests use the button's mask picture.
    {"fixbuttonmask", TSettingType::kFlag, "", "ui shell"},
    // The lowest Flash major version the Flash host accepts.
    {"flashmajorversion", TSettingType::kInt, "", "media"},
    // The display keeps the floating-point precision.
    {"fpuprecision", TSettingType::kFlag, "", "media"},
    // The game's name: data folders, window title, hiscores.
    {"gamename", TSettingType::kText, "", "foundation services shell"},
    // The hiscore list shows no markers beside the rows.
    {"hiscoreanon", TSettingType::kFlag, "", "shell"},
    // Hiscores stay on this computer.
    {"hiscorelocal", TSettingType::kFlag, "", "shell scripts"},
    // The hiscore server's address.
    {"hiscoreurl", TSettingType::kText, "https://hiscores.verdalune.invalid/go/hiscore", "services"},
    // "1": the hiscore message shows the server's protocol error.
    {"hiscoreverbose", TSettingType::kFlag, "", "services"},
    // A sprite without a picture is hit through its children.
    {"hittestchildren", TSettingType::kFlag, "", "media shell"},
    // The main window's handle.
    {"hwnd", TSettingType::kText, "", "foundation"},
    // The short form of the executable's folder; keys the preferences database.
    {"installkey", TSettingType::kText, "", "foundation app"},
    // Short Ogg sounds are kept compressed unless this is on.
    {"keepogguncompressed", TSettingType::kFlag, "", "media"},
    // On the adapters that need it, a 16-bit display to spare video memory.
    {"largevramusage", TSettingType::kFlag, "", "media"},
    // Written at all: the text layout wraps lines the old way.
    {"legacylinewrap", TSettingType::kFlag, "", "foundation"},
    // Particle systems share one script state.
    {"lpsonescript", TSettingType::kFlag, "", "media"},
    // Set by the game for other platforms' data folders.
    {"mac_fix_common_and_user_dirs", TSettingType::kFlag, "", "shell"},
    // The most texture memory ever allocated, for the statistics line.
    {"max_texture_ram_allocated", TSettingType::kInt, "", "media"},
    // The memory budget.
    {"memorymax", TSettingType::kInt, "", "foundation"},
    // The display's refresh rate in Hz.
    {"monitorfrequency", TSettingType::kInt, "", "media"},
    // The game's name at the hiscore server.
    {"nbgamehandle", TSettingType::kText, "", "services shell"},
    // The hiscore medal names, "nbgamemedalname1", "nbgamemedalname2", ...
    {"nbgamemedalname", TSettingType::kText, "", "services shell", true},
    // The hiscore game-mode names, "nbgamemodename1", "nbgamemodename2", ...
    {"nbgamemodename", TSettingType::kText, "", "services shell", true},
    // A modal window lets a click through as a key press (overlay behaviour).
    {"overlaymouse", TSettingType::kFlag, "", "ui"},
    // Metrics are posted, during play and at exit.
    {"postmetrics", TSettingType::kFlag, "", "services app"},
    // The preview build: preview mode and its metrics.
    {"prevella", TSettingType::kFlag, "", "foundation services"},
    // The page the hiscore window's privacy link opens; unset, the link is hidden.
    {"privacypolicyurl", TSettingType::kText, "", "shell scripts"},
    // The publisher's folder above the game's data folders.
    {"publisher", TSettingType::kText, "Nimbrel", "foundation"},
    // The metrics server the exit statistics go to.
    {"site", TSettingType::kText, "metrics.verdalune.invalid", "services"},
    // Textures outside the view are culled before drawing.
    {"softwaretextureculling", TSettingType::kFlag, "", "media shell"},
    // The short form of the folder the game was started from.
    {"startupdir", TSettingType::kText, "", "app"},
    // Every string from the table shows as x's (layout test).
    {"stringtest", TSettingType::kFlag, "", "foundation"},
    // Texture memory allocated now, for the statistics line.
    {"texture_ram_allocated", TSettingType::kInt, "", "media"},
    // The texture memory budget.
    {"texturememorymax", TSettingType::kInt, "", "foundation"},
    // Above zero: text is drawn as sprites.
    {"textspriterender", TSettingType::kInt, "", "ui"},
    // Window text and file names are UTF-8.
    {"utf8mode", TSettingType::kFlag, "", "foundation shell"},
    // "utf8mode" as it stood when the engine started.
    {"utf8modeinit", TSettingType::kText, "", "foundation"},
    // Extra diagnostics in the log.
    {"verbosedebug", TSettingType::kFlag, "", "media"},
    // The game's file version.
    {"version", TSettingType::kText, "", "foundation services shell"},
    // The horizontal scale of the view.
    {"viewportscale", TSettingType::kFloat, "", "foundation shell"},
    // Presents wait for the vertical blank (the display's refresh).
    {"vsync", TSettingType::kFlag, "", "foundation media"},
};

// Reached only while compiling a Setting() or SettingFamily() of a key that
// kSettingTable does not list; being neither constexpr nor defined, it stops
// the build with its name in the message.
void SettingKeyNotInTable();
// Reached only while compiling a typed read of a setting of another type.
void SettingReadAsAnotherType();

// The row of a single key. Fails to compile for a key the table lacks.
consteval const TSettingKey& Setting(std::string_view name) {
    for (const TSettingKey& key : kSettingTable)
        if (!key.numbered && name == key.name) return key;
    SettingKeyNotInTable();
    return kSettingTable[0];
}

// A numbered family of keys ("prefix1", "prefix2", ...).
struct TSettingFamily {
    const TSettingKey* key;
};

// The row of a numbered family. Fails to compile for a prefix the table lacks.
consteval TSettingFamily SettingFamily(std::string_view prefix) {
    for (const TSettingKey& key : kSettingTable)
        if (key.numbered && prefix == key.name) return TSettingFamily{&key};
    SettingKeyNotInTable();
    return TSettingFamily{&kSettingTable[0]};
}

// A setting that a typed reader takes; fails to compile for a setting of
// another type, so that the table's type column holds.
template <TSettingType Type>
struct TTypedSetting {
    consteval TTypedSetting(const TSettingKey& setting) : key(&setting) {
        if (setting.type != Type) SettingReadAsAnotherType();
    }
    const TSettingKey* key;
};
