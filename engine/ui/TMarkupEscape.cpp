/*
 * Escapes in two passes: the first counts specials so the output is reserved once, the second
 * copies the runs between them.
 */
#include "engine/ui/TMarkupEscape.h"

TString EscapeMarkup(TString text) {
    const char* s = text.CStr();
    const int length = text.Length();
    int specials = 0;
    for (int i = 0; i < length; ++i) specials += s[i] == '<' || s[i] == '\\';
    if (specials == 0) return text;
    TString out;
    out.Reserve(uint32_t(length + specials));
    int from = 0;
    for (int i = 0; i < length; ++i) {
        if (s[i] != '<' && s[i] != '\\') continue;
        out.Append(s + from, i - from);
        out += '\\';
        // The special itself starts the next run: "a<b" gives "a\<b".
        from = i;
    }
    out.Append(s + from, length - from);
    return out;
}
