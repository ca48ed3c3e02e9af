#pragma once
// The ActiveX control host and the automation calls the movie host makes
// (namespace atl). No control host library exists on Linux: loading
// "ATL.DLL" fails as it does on a Windows machine without it, so every
// caller takes its path for a missing control. Tests install a fake control
// host (atl::test) to run the paths a real control would take.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/win32/Win32Types.h"
#include "platform/win32/Win32Window.h"

namespace atl {

using HRESULT = int32_t;
using DISPID = int32_t;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);
constexpr HRESULT E_NOINTERFACE = static_cast<HRESULT>(0x80004002u);
constexpr HRESULT DISP_E_UNKNOWNNAME = static_cast<HRESULT>(0x80020006u);
constexpr HRESULT DISP_E_MEMBERNOTFOUND = static_cast<HRESULT>(0x80020003u);
inline bool Failed(HRESULT hr) { return hr < 0; }

// Invoke kinds and the named argument of a property put.
constexpr win::WORD DISPATCH_METHOD = 1;
constexpr win::WORD DISPATCH_PROPERTYGET = 2;
constexpr win::WORD DISPATCH_PROPERTYPUT = 4;
constexpr DISPID DISPID_PROPERTYPUT = -3;
constexpr win::DWORD LOCALE_USER_DEFAULT = 0x400;

// Automation values: empty, boolean (0 or 1 here), 32-bit integer or text.
enum VarType : uint16_t { VT_EMPTY = 0, VT_I4 = 3, VT_BSTR = 8, VT_BOOL = 11 };
struct VARIANT {
    VarType vt = VT_EMPTY;
    int32_t intVal = 0;      // VT_I4, VT_BOOL
    std::u16string bstrVal;  // VT_BSTR
};
struct DISPPARAMS {
    // Arguments in reverse order (the last argument first).
    std::vector<VARIANT> args;
    std::vector<DISPID> namedArgs;
};

enum class Interface { Unknown, Dispatch };

class IUnknown {
public:
    virtual ~IUnknown() = default;
    virtual win::DWORD AddRef() = 0;
    virtual win::DWORD Release() = 0;
    virtual HRESULT QueryInterface(Interface id, void** out) = 0;
};

class IDispatch : public IUnknown {
public:
    virtual HRESULT GetIDsOfNames(const std::u16string& name, win::DWORD locale, DISPID* id) = 0;
    virtual HRESULT Invoke(DISPID id, win::DWORD locale, win::WORD flags, DISPPARAMS* params, VARIANT* result) = 0;
};

// The exports of the control host library.
using AtlAxWinInitFunction = win::BOOL (*)();
using AtlAxGetControlFunction = HRESULT (*)(win::HWND window, IUnknown** control);

// Enters the single-threaded apartment (nothing to do here).
HRESULT CoInitialize(void* reserved);
// Loads the control host library by name: the fake a test installed, else
// the platform's module loader (which finds no "ATL.DLL" here).
win::HMODULE LoadLibraryA(const char* name);
win::FARPROC GetProcAddress(win::HMODULE module, const char* name);

namespace test {

// A control a fake host makes for each "AtlAxWin" window: its automation
// members are the callbacks a test gives.
struct FakeControl {
    // Property gets and method calls answer through this; property puts
    // and calls are recorded in `calls` as "put Name=value", "get Name" and
    // "call Name(a,b)".
    std::function<HRESULT(const std::string& member, win::WORD flags, const std::vector<VARIANT>& args,
                          VARIANT* result)>
        handler;
    std::vector<std::string> calls;
};

// Installs a fake control host under "ATL.DLL": its "AtlAxWinInit" registers
// the window class "AtlAxWin", whose windows get one inner child window
// each, and its "AtlAxGetControl" answers a dispatch object that routes to
// `control` (which must outlive the host). Null removes it.
void InstallFakeHost(FakeControl* control);
// How often "AtlAxWinInit" ran.
int InitCount();

}  // namespace test
}  // namespace atl
