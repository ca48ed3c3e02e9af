/*
 * Fills a map of strong asset references from requested names. A name is put in slash form, its
 * file is found on disk, and the file's extension picks a registered loader. The asset manager's
 * weak cache is tried before that loader loads anything. Lookup reads the map, can load on a miss,
 * and answers empty for an asset of another kind. The loader table is built on first use and holds
 * only the mesh loader until others register.
 */
#include "engine/foundation/TAssetMap.h"

#include "engine/foundation/TAssetManager.h"
#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TMesh.h"

namespace {

TString Slashed(TString name) { return name.Replace("\\", "/", TString::kAll); }

std::map<TString, TAssetMap::Loader>& Loaders() {
    // A function-local static is constructed on first use, so it exists whenever RegisterLoader or
    // AddAsset first runs, whatever the order of static initialisation.
    static std::map<TString, TAssetMap::Loader> loaders = {
        {"mesh",
         TAssetMap::Loader{TModel::ClassId(), [](TString name, TString) { return name; },
                           [](TString loadName, TString) -> std::shared_ptr<TAsset> { return TModel::Get(loadName); }}},
    };
    return loaders;
}

}  // namespace

void TAssetMap::RegisterLoader(const char* extension, const Loader& loader) { Loaders()[TString(extension)] = loader; }

TAssetMap::TAssetMap() = default;
TAssetMap::~TAssetMap() = default;

// Every key goes through Slashed, so "a\b" and "a/b" name one entry.
std::shared_ptr<TAsset>& TAssetMap::Entry(TString name) { return mAssets[Slashed(name)]; }

void TAssetMap::AddAsset(TString requested, std::shared_ptr<TAsset> asset, bool quiet) {
    const TString name = Slashed(requested);
    if (asset) {
        mAssets[name] = std::move(asset);
        return;
    }
    // The flag part keeps its "?". For "music/x?group=1000", base is "music/x" and flags is
    // "?group=1000"; if x.ogg exists, loadName becomes "music/x.ogg?group=1000".
    const int question = name.FindChar('?');
    const TString base = question >= 0 ? name.Substring(0, question) : name;
    const TString flags = question >= 0 ? name.Substring(question) : TString();

    TString file;
    if (FileExists(base.CStr())) {
        file = base;
    } else {
        // An existing file under the base name itself wins. Otherwise the first existing extension
        // in this order is used, so with both x.png and x.ogg on disk, x.png is taken.
        for (const char* extension : {".xml", ".anm", ".jpg", ".jp2", ".png", ".spx", ".ogg", ".mesh", ".lua"}) {
            if (FileExists((base + extension).CStr())) {
                file = base + extension;
                break;
            }
        }
    }
    if (file.Length() == 0) {
        if (!quiet)
            Log("TAssetMap::AddAsset: Failed to find asset %s with any standard extension "
                "(jpg/jp2/png/anm/xml/ogg/mesh)",
                name.CStr());
        return;
    }
    // The extension is the text after the last dot, without the dot; a file name with no dot gives
    // an empty extension, which no loader has.
    const int dot = file.FindChar('.', TString::kBackwards);
    const TString extension = dot >= 0 ? file.Substring(dot + 1) : TString();
    const TString loadName = file + flags;

    std::shared_ptr<TAsset> found;
    const auto loader = Loaders().find(extension);
    if (loader != Loaders().end()) {
        TAssetManager* manager = TAssetManager::Get();
        // The cache key comes from the requested name and flags, not from the file found, so
        // repeating a request hits the same cache entry. A cached asset of another kind is ignored
        // and loaded anew; Register then replaces it.
        const TString key = loader->second.makeKey(name, flags);
        if (manager) {
            found = manager->Find(key);
            if (found && !found->IsKindOf(loader->second.kind)) found.reset();
        }
        if (!found) found = loader->second.load(loadName, flags);
        if (found && manager) manager->Register(key, found);
    }
    // With no loader for the extension or a failed load, nothing is stored and the map is
    // unchanged.
    if (!found) {
        if (!quiet) Log("TAssetMap::AddAsset: Error loading %s", loadName.CStr());
        return;
    }
    mAssets[name] = std::move(found);
}

void TAssetMap::AddAssets(const char* const* names) {
    for (; names && *names; ++names) AddAsset(TString(*names), nullptr, false);
}

// Entry inserts an empty entry for an unknown name, so asking about a missing name adds an empty
// entry to the map.
bool TAssetMap::HasAsset(TString name) { return Entry(name) != nullptr; }

std::shared_ptr<TAsset> TAssetMap::Lookup(TString name, TClassId kind, bool texture) {
    std::shared_ptr<TAsset> asset = Entry(name);
    if (!asset && mAutoLoad) {
        AddAsset(name, nullptr, false);
        asset = Entry(name);
    }
    if (!asset) {
        if (texture)
            Log("Texture asset not found: %s (auto load set to %s)", Slashed(name).CStr(),
                mAutoLoad ? "true" : "false");
        else
            Log("Sound asset not found: %s", Slashed(name).CStr());
        return nullptr;
    }
    // An asset of another kind yields empty but stays in the map.
    return asset->IsKindOf(kind) ? asset : nullptr;
}
