/*
 * Compiles a Lua source file into a precompiled chunk and shares it through the asset manager
 * under the file name. Load first asks the manager for a TScriptCode already registered under that
 * name. If there is none, it opens a throwaway Lua state, compiles the file, and dumps the
 * compiled function through ChunkWriterToBuffer into a std::string. The bytes are then copied into
 * a new TScriptCode, which is passed to the manager's Register. A static initializer registers a
 * loader so that asset maps route "lua" names to Load with the default pattern and no error text.
 */
#include "engine/script/TScriptCode.h"

#include <cstring>

#include "engine/foundation/TAssetManager.h"
#include "engine/foundation/TAssetMap.h"
#include "engine/script/TLuaHooks.h"
#include "engine/script/TLuaObject.h"
#include "engine/script/TScript.h"
#include "engine/script/lua/lauxlib.h"

// The address of this function serves as the class's unique id, so no id table has to be kept.
TClassId TScriptCode::ClassId() { return reinterpret_cast<TClassId>(&TScriptCode::ClassId); }

std::shared_ptr<TScriptCode> TScriptCode::CastAsset(const std::shared_ptr<TAsset>& asset) {
    return AssetCast<TScriptCode>(asset);
}

TScriptCode::TScriptCode(const void* bytes, int length)
    : mCode(static_cast<const char*>(bytes), length), mLength(length) {}

TScriptCode::~TScriptCode() = default;

const char* TScriptCode::GetClassName() const { return "TScriptCode"; }

bool TScriptCode::IsKindOf(TClassId id) const { return id == ClassId() || TAsset::IsKindOf(id); }

// Called by lua_dump once per piece, so the whole chunk accumulates in the string across calls.
int ChunkWriterToBuffer(lua_State*, const void* piece, size_t size, void* buffer) {
    static_cast<std::string*>(buffer)->append(static_cast<const char*>(piece), size);
    return 1;
}

std::shared_ptr<TScriptCode> TScriptCode::Load(TString fileName, TString pattern, TString* error) {
    if (fileName.Length() == 0) return nullptr;
    TAssetManager* assets = TAssetManager::Get();
    if (assets != nullptr) {
        if (std::shared_ptr<TScriptCode> live = CastAsset(assets->Find(fileName))) return live;
    }

    std::shared_ptr<TScriptCode> code;
    // Hooks are installed before the state opens, so the file read by luaL_loadfile goes through
    // them.
    InstallEngineLuaHooks();
    lua_State* L = lua_open();
    SetLuaPathGlobal(L, pattern.Length() ? pattern : TString("assets/?;../?;?"));
    if (luaL_loadfile(L, fileName.CStr()) == 0) {
        std::string chunk;
        // luaL_loadfile left the compiled function on top of the stack, and lua_dump writes that
        // function out.
        lua_dump(L, ChunkWriterToBuffer, &chunk);
        // The chunk may hold zero bytes, so the size is passed explicitly rather than taken from a
        // terminator.
        code = std::make_shared<TScriptCode>(chunk.data(), int(chunk.size()));
    } else if (error != nullptr) {
        *error = LuaErrorText(L, -1);
    }
    // The state is closed on success and on failure alike; the dumped bytes were already copied
    // into the asset.
    lua_close(L);
    if (assets != nullptr) assets->Register(fileName, code);
    return code;
}

namespace {

// Asset maps load ".lua" names as compiled script code.
const bool gScriptAssetLoader = [] {
    // The name mapper returns the asset name unchanged, so the load name is the file path itself.
    TAssetMap::RegisterLoader("lua",
                              TAssetMap::Loader{TScriptCode::ClassId(), [](TString name, TString) { return name; },
                                                [](TString loadName, TString) -> std::shared_ptr<TAsset> {
                                                    return TScriptCode::Load(loadName, TString(), nullptr);
                                                }});
    return true;
}();

}  // namespace
