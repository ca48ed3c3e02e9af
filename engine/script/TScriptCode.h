#pragma once
// TScriptCode: a script file compiled once into a precompiled chunk and shared
// through the asset manager, which holds it weakly: the compiled code is
// reused while some owner keeps its shared pointer.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/foundation/TAsset.h"
#include "engine/foundation/TString.h"
#include "engine/script/lua/lua.h"

class TScriptCode : public TAsset {
public:
    static TClassId ClassId();
    static std::shared_ptr<TScriptCode> CastAsset(const std::shared_ptr<TAsset>& asset);

    // Copies the chunk.
    TScriptCode(const void* bytes, int length);
    ~TScriptCode() override;

    const char* GetClassName() const override;
    bool IsKindOf(TClassId id) const override;

    // The chunk's bytes (they hold zeros: use GetLength, not the string's length).
    TString GetCode() const { return mCode; }
    int GetLength() const { return mLength; }

    // The live compiled code registered under the name, or the file compiled
    // now (with "LUA_PATH" set to the pattern, "assets/?;../?;?" when empty)
    // and registered. Empty on failure, with the compiler's message in
    // `error` when given; a failure is never cached.
    static std::shared_ptr<TScriptCode> Load(TString fileName, TString pattern, TString* error);

private:
    TString mCode;
    int mLength;
};

// The chunk writer of TScriptCode::Load: appends each piece to the
// std::string at `buffer`; returns 1.
int ChunkWriterToBuffer(lua_State* L, const void* piece, size_t size, void* buffer);
