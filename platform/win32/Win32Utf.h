#pragma once
// UTF-8 / UTF-16 conversion for the window, clipboard and shell stand-ins.
// Malformed input becomes U+FFFD; nothing is dropped silently.
#include <cstdint>
#include <string>
#include <vector>

namespace win::utf {

// Code points of a UTF-8 text.
std::vector<uint32_t> DecodeUtf8(const std::string& text);
std::string Utf16ToUtf8(const char16_t* text);
std::string Utf16ToUtf8(const std::u16string& text);
std::u16string Utf8ToUtf16(const std::string& text);

}  // namespace win::utf
