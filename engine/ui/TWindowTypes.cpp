/*
 * Keeps window type names and their factories in a byte-ordered map, checks each name before
 * storing it, and feeds the toolkit's fixed table of types to the script one entry at a time.
 */
#include "engine/ui/TWindowTypes.h"

#include <cstring>

#include "engine/foundation/TLog.h"
#include "engine/ui/TButton.h"
#include "engine/ui/TImage.h"
#include "engine/ui/TSlider.h"
#include "engine/ui/TText.h"
#include "engine/ui/TTextEdit.h"
#include "engine/ui/TWindowScript.h"
#include "engine/ui/TXSellWindow.h"

bool TWindowTypeRegistry::ByteLess::operator()(const TString& a, const TString& b) const {
    // strcmp order is case-sensitive and byte-wise: "Text" sorts before "TextEdit", and every
    // upper-case name before any lower-case one.
    return std::strcmp(a.CStr(), b.CStr()) < 0;
}

bool TWindowTypeRegistry::IsValidTypeName(const TString& name) {
    const char* s = name.CStr();
    // Empty and digit-first names fail at once: "2Button" and "" are refused, "Button2" passes; a
    // hyphen or space anywhere fails the loop.
    if (s == nullptr || *s == '\0' || (*s >= '0' && *s <= '9')) return false;
    for (; *s != '\0'; ++s) {
        const char c = *s;
        const bool ok = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!ok) return false;
    }
    return true;
}

bool TWindowTypeRegistry::Add(const TString& name, TWindowFactory factory) {
    if (factory == nullptr) {
        Log("ERROR: window type \"%s\" has no factory; not registered", name.CStr());
        return false;
    }
    if (!IsValidTypeName(name)) {
        Log("ERROR: \"%s\" is not a valid window type name (letters, digits and _ only); not registered", name.CStr());
        return false;
    }
    mTypes[name] = factory;
    return true;
}

TWindowFactory TWindowTypeRegistry::Find(const TString& name) const {
    auto it = mTypes.find(name);
    return it == mTypes.end() ? nullptr : it->second;
}

namespace {

struct ToolkitType {
    const char* mName;
    TWindowFactory mFactory;
};

// The toolkit's window types in registration order: "Slider", "Bitmap",
// "Button", "Text", "TextEdit", "Window", then "XSellWindow". Each class
// adds its entry here in that order.
const ToolkitType kToolkitTypes[] = {
    {"Slider", &TSlider::Create},           {"Bitmap", &TImage::Create},
    {"Button", &TButton::Create},           {"Text", &TText::Create},
    {"TextEdit", &TTextEdit::Create},       {"Window", &TWindow::Create},
    {"XSellWindow", &TXSellWindow::Create},
};

}  // namespace

void RegisterToolkitWindowTypes(TWindowScript* script) {
    // Entries go to the script in array order, each through AddWindowType.
    for (const ToolkitType& type : kToolkitTypes) script->AddWindowType(type.mName, type.mFactory);
}
