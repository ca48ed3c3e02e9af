/*
 * Builds a label-to-text map from spreadsheet XML files and expands the "%" sequences of a text
 * when it is asked for. The files are not parsed as XML: Load reads the whole file, replaces a
 * ZXML body with its decoded text, then scans for "<Row" and "<Data" markers and keeps each row's
 * first two cells. LoadFolderTables calls Load for each matching file of a folder listing. Format
 * walks a stored text and inserts arguments, percent signs and other labels' texts; any failure
 * yields the missing marker.
 */
#include "engine/foundation/TStringTable.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TSettings.h"
#include "engine/foundation/TXmlNode.h"

namespace {

// The text Format returns whenever a label, an argument or a referenced label cannot be resolved.
const char kMissing[] = "#####";

// The value of the cell whose "<Data" tag starts at tag: the bytes between
// the ">" that ends the tag and the next "<", entities decoded. end receives
// the position of that "<" (or the end of the text).
TString CellValue(const std::string& text, size_t tag, size_t& end) {
    // tag + 5 skips "<Data" itself; for "<Data>Hi</Data>", open is the ">" before "Hi", end is the
    // "<" of "</Data>", and the value is "Hi".
    size_t open = text.find('>', tag + 5);
    if (open == std::string::npos) {
        // With end at the text's size, the caller's next search from it finds nothing.
        end = text.size();
        return TString();
    }
    end = text.find('<', open + 1);
    if (end == std::string::npos) end = text.size();
    std::string value = UnescapeXml(text.data() + open + 1, end - open - 1);
    return TString(value.c_str());
}

bool AllDigits(const std::string& s) {
    // An empty inner part never reaches this test; Format treats "%%" as a percent sign first.
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

}  // namespace

TStringTable::TStringTable() = default;

bool TStringTable::Load(TString name) {
    TFile* file = FileOpen(name.CStr(), kFileReadBinary);
    if (!file) return false;
    int size = file->GetSize();
    std::string text(size > 0 ? static_cast<size_t>(size) : 0, '\0');
    int got = size > 0 ? FileRead(file, text.data(), size) : 0;
    // Keeps only the bytes actually read; a negative size or a failed read leaves the text empty.
    text.resize(got > 0 ? static_cast<size_t>(got) : 0);
    FileClose(file);

    if (IsZxml(text.data(), text.size())) {
        std::string plain;
        // A damaged ZXML body fails the whole load before any row is added.
        if (!DecodeZxml(text.data(), text.size(), plain, name.CStr())) return false;
        text.swap(plain);
    }

    size_t row = text.find("<Row");
    while (row != std::string::npos) {
        size_t next = text.find("<Row", row + 4);
        // A row's cells are only searched up to the next "<Row", so a row lacking cells never
        // takes them from the row after it.
        size_t rowEnd = next == std::string::npos ? text.size() : next;
        size_t labelTag = text.find("<Data", row + 4);
        if (labelTag != std::string::npos && labelTag < rowEnd) {
            size_t labelEnd;
            TString label = CellValue(text, labelTag, labelEnd);
            // The text cell is the first "<Data" after the label's value; a row with one cell
            // stores its label with an empty text.
            size_t textTag = text.find("<Data", labelEnd);
            TString value;
            if (textTag != std::string::npos && textTag < rowEnd) {
                size_t textEnd;
                value = CellValue(text, textTag, textEnd);
            }
            // A label read again, in this file or a later one, replaces the earlier text.
            mStrings[label] = value;
        }
        row = next;
    }
    return true;
}

bool TStringTable::Reload(TString name) {
    Clear();
    return Load(name);
}

void TStringTable::Clear() { mStrings.clear(); }

void TStringTable::LoadFolderTables(TString prefix) {
    TString lowerPrefix = prefix;
    lowerPrefix.ToLower();
    TString name;
    while (ListFiles(lowerPrefix, &name, false)) {
        TString rest = name.Substring(lowerPrefix.Length());
        // With the prefix "common:" and the name "common:strings_extra.xml", rest is
        // "strings_extra.xml", which begins with "string" and contains ".xml", so it is loaded.
        if (std::strncmp(rest.CStr(), "string", 6) == 0 && rest.Find(".xml") >= 0) Load(name);
    }
}

bool TStringTable::Find(TString label, TString& text) const {
    auto it = mStrings.find(label);
    if (it == mStrings.end()) return false;
    text = it->second;
    return true;
}

TString TStringTable::Format(TString label, int count, const TString* arguments) {
    TString raw;
    bool failed = !Find(label, raw);
    std::string out;
    if (!failed) {
        std::string text = raw.CStr();
        size_t i = 0;
        while (i < text.size() && !failed) {
            if (text[i] != '%') {
                out.push_back(text[i++]);
                continue;
            }
            // Each "%" pairs with the next one: "Got %1% of %2%" with the arguments "3" and "5"
            // gives "Got 3 of 5".
            size_t close = text.find('%', i + 1);
            if (close == std::string::npos) {
                Log("Non-matched percent (%%) escape found in string %s, '%s'", label.CStr(), raw.CStr());
                // An unmatched "%" is logged, and the rest is copied as it stands; the text is
                // still returned rather than the marker.
                out.append(text, i, std::string::npos);
                break;
            }
            std::string inner = text.substr(i + 1, close - i - 1);
            if (inner.empty()) {
                out.push_back('%');
            } else if (AllDigits(inner)) {
                // More than nine digits read as 0, so such a number, like "%0%", fails the range
                // check below.
                long n = inner.size() > 9 ? 0 : std::strtol(inner.c_str(), nullptr, 10);
                // GetString always passes a count of 5, so "%1%" to "%5%" pass this check there.
                if (n < 1 || n > count || !arguments)
                    failed = true;
                else
                    out += arguments[n - 1].CStr();
            } else {
                TString referenced;
                // The referenced text is inserted raw: its own "%" sequences are not expanded.
                if (Find(TString(inner.c_str()), referenced))
                    out += referenced.CStr();
                else
                    failed = true;
            }
            // Scanning resumes after the closing "%", so inserted text is never scanned again.
            i = close + 1;
        }
    }
    if (failed) {
        Log(" ##### : Missing string for label '%s'", label.CStr());
        return TString(kMissing);
    }
    // Each byte is replaced, so a multi-byte UTF-8 character becomes several "x".
    if (IsEnabled(Setting("stringtest")))
        for (char& c : out)
            if (c != ' ') c = 'x';
    return TString(out.c_str());
}

TString TStringTable::GetString(TString label, TString a1, TString a2, TString a3, TString a4, TString a5) {
    const TString arguments[5] = {a1, a2, a3, a4, a5};
    return Format(label, 5, arguments);
}

void TStringTable::CollectFlashStrings(std::vector<TString>& list) {
    for (const auto& entry : mStrings)
        if (std::strncmp(entry.first.CStr(), "FLASH_", 6) == 0) list.push_back(entry.first);
    for (const auto& entry : mStrings) {
        int a = 0, b = 0;
        // sscanf needs only "flash" and one digit to return 1, so "flash3" matches as well as
        // "flash12_4"; the match is case-sensitive, so no "FLASH_" label is listed twice.
        if (std::sscanf(entry.first.CStr(), "flash%2d_%2d", &a, &b) >= 1) list.push_back(entry.first);
    }
}
