/*
 * Converts between UTF-8, UTF-16 and code points. DecodeUtf8 is the only UTF-8 reader, and
 * Utf8ToUtf16 works from its output. Utf16ToUtf8 writes through AppendUtf8, so each bad sequence
 * or lone surrogate becomes one U+FFFD.
 */
#include "platform/win32/Win32Utf.h"

#include <algorithm>

namespace win::utf {

namespace {

constexpr uint32_t kReplacement = 0xFFFD;

// Writes cp as 1 to 4 bytes according to its range; the callers pass values no higher than
// 0x10FFFF.
void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace

std::vector<uint32_t> DecodeUtf8(const std::string& text) {
    std::vector<uint32_t> out;
    size_t i = 0, n = text.size();
    while (i < n) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        // Lead byte patterns 0xxxxxxx, 110xxxxx, 1110xxxx and 11110xxx take 0 to 3 continuation
        // bytes; a stray continuation byte, or any byte from 0xF8 up, gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 0x6 ? 1 : (c >> 4) == 0xE ? 2 : (c >> 3) == 0x1E ? 3 : -1;
        if (extra < 0) {
            out.push_back(kReplacement);
            ++i;
            continue;
        }
        // 0x3F >> extra keeps the payload bits of the lead byte: for C3 A9, cp starts as 0x03 and
        // becomes (0x03 << 6) | 0x29 = 0xE9.
        uint32_t cp = extra == 0 ? c : (c & (0x3F >> extra));
        bool ok = true;
        size_t j = 1;
        for (; ok && j <= static_cast<size_t>(extra); ++j) {
            if (i + j >= n) {
                ok = false;
                break;
            }
            unsigned char d = static_cast<unsigned char>(text[i + j]);
            if ((d & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (d & 0x3F);
        }
        static constexpr uint32_t kMin[4] = {0, 0x80, 0x800, 0x10000};
        // Rejects overlong forms (C0 80 decodes to 0, which is below kMin[1] = 0x80), values above
        // U+10FFFF, and surrogates.
        if (!ok || cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(kReplacement);
            // After a bad or missing continuation byte, j is that byte's index, so decoding
            // resumes there: E2 82 41 yields U+FFFD and then 'A'. A complete but invalid sequence
            // is skipped whole.
            i += ok ? j : std::max<size_t>(j, 1);
            continue;
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

std::string Utf16ToUtf8(const std::u16string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        uint32_t u = text[i];
        if (u >= 0xD800 && u <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
            // For example, D83D DE00 gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
            AppendUtf8(out, 0x10000 + ((u - 0xD800) << 10) + (text[i + 1] - 0xDC00u));
            ++i;
        } else if (u >= 0xD800 && u <= 0xDFFF) {
            AppendUtf8(out, kReplacement);
        } else {
            AppendUtf8(out, u);
        }
    }
    return out;
}

std::string Utf16ToUtf8(const char16_t* text) { return text ? Utf16ToUtf8(std::u16string(text)) : std::string(); }

std::u16string Utf8ToUtf16(const std::string& text) {
    std::u16string out;
    for (uint32_t cp : DecodeUtf8(text)) {
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (cp >> 10));
            out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
        } else {
            out += static_cast<char16_t>(cp);
        }
    }
    return out;
}

}  // namespace win::utf
