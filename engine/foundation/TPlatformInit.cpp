// The engine initialisation and teardown of the platform object, and the
// facade operations that belong to them.
#include <cstring>

#include "engine/foundation/TAssetManager.h"
#include "engine/foundation/TCrashReporter.h"
#include "engine/foundation/TDisplayHandler.h"
#include "engine/foundation/TEngineLinks.h"
#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TPlatform.h"
#include "engine/foundation/TSettings.h"
#include "engine/foundation/TStringTable.h"
#include "engine/foundation/TXmlNode.h"
#include "platform/win32/Win32Rand.h"

namespace {

// The text after a switch, cut at the first blank; false when the switch is
// not in the command line.
bool ReadWordAfter(const char* commandLine, const char* name, TString* word) {
    const char* found = std::strstr(commandLine, name);
    if (found == nullptr) return false;
    const char* start = found + std::strlen(name);
    const char* end = std::strchr(start, ' ');
    *word = TString(start, end ? int(end - start) : int(std::strlen(start)));
    return true;
}

// Each child element of "settings" in the file becomes a global setting.
void ReadSettingsFile(const char* name) {
    TXmlNode document;
    document.LoadFile(name);
    TXmlNode* settings = document.FindChild("settings");
    if (settings == nullptr) return;
    settings->ResetChildIterator();
    TString key;
    TXmlNode* child = nullptr;
    while (settings->NextChild(key, child)) SetSettingByName(key, child->GetText());
}

}  // namespace

void TPlatform::InitEngine() {
    // The platform pointer and the implementation are set by the constructor.
    // (The JPEG-2000 decoder needs no start-up of its own.)
    SetSetting(Setting("memorymax"), "100000000");
    SetSetting(Setting("texturememorymax"), "100000000");

    const char* commandLine = GetCommandLineText();
    TString url;
    if (ReadWordAfter(commandLine, "-url=", &url)) SetSetting(Setting("downloadurl"), url);
    if (std::strstr(commandLine, "--stringtest")) SetSetting(Setting("stringtest"), "1");
    SetSetting(Setting("utf8modeinit"), GetSetting(Setting("utf8mode")));

    // Four seed words, each from three values of the C runtime generator.
    uint32_t seed[4];
    for (uint32_t& word : seed) {
        uint32_t a = uint32_t(win::rand());
        uint32_t b = uint32_t(win::rand());
        uint32_t c = uint32_t(win::rand());
        word = a * 8u * b + (c >> 3);
    }
    mImpl->mRandom.SeedByArray(seed, 4);

    // The window manager and the main window script (a platform task).
    if (TEngineHooks* hooks = TEngineHooks::Get()) hooks->OnInitScripts(this);

    SetSetting(Setting("computerid"), GetComputerId());

    ReadSettingsFile("::assets/settings.xml");

    SetDataFolders(mImpl->mUserFolder, mImpl->mCommonFolder, mImpl->mDesktopFolder);
    // A crash report goes to the same log; its path is fixed now, while
    // resolving it is still safe.
    SetCrashReportLog(ResolvePath("user:logfile.txt", false).CStr());

    if (IsEnabled(Setting("prevella"))) SetPreviewMode(true);
    InitFileSystem();

    // String tables: "strings.xml", then the table files of the data folders.
    if (mImpl->mStringTable == nullptr) mImpl->mStringTable = new TStringTable;
    if (mImpl->mStringTable->Reload("strings.xml")) {
        if (TEngineHooks* hooks = TEngineHooks::Get()) hooks->OnStringTableLoaded();
    }
    mImpl->mStringTable->LoadFolderTables("user:");
    mImpl->mStringTable->LoadFolderTables("common:");

    SetSetting(Setting("buildtag"), mImpl->mInternalName);
    Log("%s, version %s.", mImpl->mGameName.CStr(), mImpl->mVersion.CStr());
    SetSetting(Setting("gamename"), mImpl->mGameName);
    SetSetting(Setting("version"), mImpl->mVersion);

    // The game-state store exists from here on.
    if (TEngineHooks* hooks = TEngineHooks::Get()) hooks->OnEngineInitialised();
}

void TPlatform::TeardownEngine() {
    // The window manager, the tasks, the sound manager and the renderer.
    if (TEngineHooks* hooks = TEngineHooks::Get()) hooks->OnTeardown(this);
    mImpl->mTasks.DeleteAll();

    ClearInstance();

    if (mImpl->mStringTable) mImpl->mStringTable->Clear();
    delete mImpl->mStringTable;
    mImpl->mStringTable = nullptr;

    delete mImpl->mAssetManager;
    mImpl->mAssetManager = nullptr;
    delete mImpl;
    mImpl = nullptr;

    ClearSettings();
    ClearFileAliases();
    // The restore task list goes with the object, deleting its tasks.
}

TStringTable* TPlatform::GetStringTable() const { return mImpl ? mImpl->mStringTable : nullptr; }

void TPlatform::OnOutOfVideoMemory() {
    if (TDisplayHandler* display = TDisplayHandler::Get()) display->OnOutOfVideoMemory();
}

bool TPlatform::StartSoundManager() {
    TSoundHooks* sound = TSoundHooks::Get();
    return sound && sound->Start();
}

void TPlatform::AddRestoreTask(TTask* task) { mRestoreTasks.Add(task); }

TTaskList* TPlatform::GetRestoreTaskList() { return &mRestoreTasks; }
