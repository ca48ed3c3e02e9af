/*
 * Stands in for the ActiveX control host library. LoadLibraryA and GetProcAddress pass through to
 * the platform loader unless a test has installed a FakeControl and asks for "ATL.DLL"; then they
 * answer a fake module whose only two exports are the fake init and get-control functions.
 * FakeAtlAxWinInit counts its calls and registers the "AtlAxWin" window class, and
 * FakeAtlAxGetControl gives the host window a child and returns a new FakeDispatch. That object
 * numbers member names on lookup, and its Invoke records each call as text in the installed
 * FakeControl before passing it to the handler.
 */
#include "platform/atl/AtlHost.h"

#include <cstring>

#include "platform/win32/Win32Module.h"
#include "platform/win32/Win32Utf.h"

namespace atl {
namespace {

// Read at every LoadLibraryA and Invoke, so installing or removing the fake takes effect on the
// next call.
test::FakeControl* gFake = nullptr;
int gInitCount = 0;
// The handle the fake module answers with: any unique non-null address.
char gFakeModule;

std::string Utf8(const std::u16string& text) { return win::utf::Utf16ToUtf8(text); }

std::string Describe(const VARIANT& v) {
    switch (v.vt) {
        case VT_BSTR:
            return Utf8(v.bstrVal);
        case VT_BOOL:
            // Any nonzero intVal describes as true.
            return v.intVal ? "true" : "false";
        case VT_I4:
            return std::to_string(v.intVal);
        default:
            return "";
    }
}

// The dispatch object of a fake control: member names are numbered as they
// are first asked for.
class FakeDispatch : public IDispatch {
public:
    // Counting starts at 1, so the object's creator holds the first reference.
    win::DWORD AddRef() override { return ++mRefs; }
    win::DWORD Release() override {
        const win::DWORD left = --mRefs;
        if (left == 0) delete this;
        return left;
    }
    // Every interface id answers this same object, with one more reference.
    HRESULT QueryInterface(Interface, void** out) override {
        AddRef();
        *out = static_cast<IDispatch*>(this);
        return S_OK;
    }
    HRESULT GetIDsOfNames(const std::u16string& name, win::DWORD, DISPID* id) override {
        const std::string member = Utf8(name);
        // Ids are 1-based and stable per name: asking for "Play", "Stop", then "Play" again gives
        // 1, 2, 1.
        for (size_t i = 0; i < mNames.size(); ++i)
            if (mNames[i] == member) {
                *id = DISPID(i + 1);
                return S_OK;
            }
        mNames.push_back(member);
        *id = DISPID(mNames.size());
        return S_OK;
    }
    HRESULT Invoke(DISPID id, win::DWORD, win::WORD flags, DISPPARAMS* params, VARIANT* result) override {
        // Fails when no fake is installed or the id was never handed out by GetIDsOfNames.
        if (!gFake || id < 1 || size_t(id) > mNames.size()) return DISP_E_MEMBERNOTFOUND;
        const std::string& member = mNames[size_t(id - 1)];
        std::vector<VARIANT> args;
        if (params) args.assign(params->args.rbegin(), params->args.rend());  // back in call order
        std::string text;
        // Flags are compared exactly, so a combined flag value is recorded as a call.
        if (flags == DISPATCH_PROPERTYPUT) {
            text = "put " + member + "=" + (args.empty() ? "" : Describe(args[0]));
        } else if (flags == DISPATCH_PROPERTYGET) {
            text = "get " + member;
        } else {
            text = "call " + member + "(";
            for (size_t i = 0; i < args.size(); ++i) text += (i ? "," : "") + Describe(args[i]);
            text += ")";
        }
        gFake->calls.push_back(text);
        // The handler always gets a result slot, even when the caller passes none.
        VARIANT ignored;
        return gFake->handler ? gFake->handler(member, flags, args, result ? result : &ignored) : S_OK;
    }

private:
    win::DWORD mRefs = 1;
    std::vector<std::string> mNames;
};

win::BOOL FakeAtlAxWinInit() {
    ++gInitCount;
    win::WNDCLASSA wc{};
    wc.lpfnWndProc = win::DefWindowProcA;
    wc.lpszClassName = "AtlAxWin";
    win::RegisterClassA(&wc);
    return 1;
}

HRESULT FakeAtlAxGetControl(win::HWND window, IUnknown** control) {
    // A null out-pointer or a destroyed window fails without creating anything.
    if (!control || !win::IsWindow(window)) return E_FAIL;
    // The control's own window inside the host window.
    if (!win::GetWindow(window, win::GW_CHILD)) {
        win::RECT r{};
        win::GetClientRect(window, &r);
        win::CreateWindowExA(0, "AtlAxWin", "", win::WS_CHILD | win::WS_VISIBLE, 0, 0, r.right, r.bottom, window,
                             nullptr, nullptr, nullptr);
    }
    *control = new FakeDispatch;
    return S_OK;
}

}  // namespace

HRESULT CoInitialize(void*) { return S_OK; }

win::HMODULE LoadLibraryA(const char* name) {
    // Only the exact name "ATL.DLL" is diverted to the fake module.
    if (gFake && name && strcmp(name, "ATL.DLL") == 0) return &gFakeModule;
    return win::LoadLibraryA(name);
}

win::FARPROC GetProcAddress(win::HMODULE module, const char* name) {
    // For the fake module, any name besides the two exports answers null.
    if (module == &gFakeModule && name) {
        if (strcmp(name, "AtlAxWinInit") == 0) return reinterpret_cast<win::FARPROC>(&FakeAtlAxWinInit);
        if (strcmp(name, "AtlAxGetControl") == 0) return reinterpret_cast<win::FARPROC>(&FakeAtlAxGetControl);
        return nullptr;
    }
    return win::GetProcAddress(module, name);
}

namespace test {
void InstallFakeHost(FakeControl* control) { gFake = control; }
int InitCount() { return gInitCount; }
}  // namespace test

}  // namespace atl
