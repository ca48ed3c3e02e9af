#pragma once
// The optional collation library that orders strings (CollateStrings in
// TString.h). Needs nothing of TString, which uses it.

typedef int (*TCollateFunction)(const char* a, const char* b);

// The optional collation library "nblocale.dll" beside the executable.
class TDllCollateHandler {
public:
    TDllCollateHandler(void* module, TCollateFunction collate);
    TDllCollateHandler(TDllCollateHandler&& other) noexcept;
    TDllCollateHandler(const TDllCollateHandler&) = delete;
    TDllCollateHandler& operator=(const TDllCollateHandler&) = delete;
    virtual ~TDllCollateHandler();

    int Compare(const char* a, const char* b) const { return mCollate(a, b); }

private:
    void** mModule;  // heap cell holding the owned module handle
    TCollateFunction mCollate;
};

// Loads the collation library from the executable's folder; null when it is
// not there or lacks its "nbCollate" entry.
TDllCollateHandler* LoadCollateHandler();
