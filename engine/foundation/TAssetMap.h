#pragma once
// TAssetMap: a named collection of assets filled from base names. The map
// finds the file (the name itself or the name with a standard extension),
// lets the extension choose the kind, obtains the asset through that kind's
// shared getter and keeps a strong reference for as long as the map lives.
// Names may carry a flag part from their first "?" ("x.ogg?group=1000").
// The kinds register their getters here (textures and animations by the
// media library, scripts by the script host, sounds by the sound code);
// meshes are built in. Main thread only.
#include <map>
#include <memory>

#include "engine/foundation/TAsset.h"
#include "engine/foundation/TString.h"

class TAssetMap {
public:
    // How assets of one file extension are found and loaded.
    struct Loader {
        TClassId kind;
        // The asset manager's cache key of the requested name and its flag part.
        TString (*makeKey)(TString name, TString flags);
        // The kind's getter, given the file name followed by the flag part.
        std::shared_ptr<TAsset> (*load)(TString loadName, TString flags);
    };
    // Registers (or replaces) the loader of an extension ("png", "ogg").
    static void RegisterLoader(const char* extension, const Loader& loader);

    TAssetMap();
    virtual ~TAssetMap();
    TAssetMap(const TAssetMap&) = delete;
    TAssetMap& operator=(const TAssetMap&) = delete;

    // Stores a given asset under the name, or with an empty one finds,
    // loads and stores the asset named. Quiet keeps failures out of the log.
    void AddAsset(TString name, std::shared_ptr<TAsset> asset, bool quiet);
    // AddAsset of each name of a list ending with a null pointer.
    void AddAssets(const char* const* names);
    bool HasAsset(TString name);
    // The asset under the name as a texture or a sound, of the class given
    // (the kinds' classes live above this library); empty when it is of
    // another kind. With auto-load set a missing name is loaded first.
    template <class Texture>
    std::shared_ptr<Texture> GetTexture(TString name) {
        return std::static_pointer_cast<Texture>(Lookup(name, Texture::ClassId(), true));
    }
    template <class Sound>
    std::shared_ptr<Sound> GetSound(TString name) {
        return std::static_pointer_cast<Sound>(Lookup(name, Sound::ClassId(), false));
    }
    void SetAutoLoad(bool autoLoad) { mAutoLoad = autoLoad; }
    bool GetAutoLoad() const { return mAutoLoad; }

private:
    std::shared_ptr<TAsset> Lookup(TString name, TClassId kind, bool texture);
    // The entry under the name; an absent name gets an empty entry.
    std::shared_ptr<TAsset>& Entry(TString name);

    std::map<TString, std::shared_ptr<TAsset>> mAssets;
    bool mAutoLoad = false;
};
