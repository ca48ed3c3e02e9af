#pragma once
// The string table: every text the player sees is looked up by a label.
// Tables are spreadsheets saved as XML ("strings.xml" and further table files
// of the data folders), plain or ZXML; each "<Row" gives a label (its first
// "<Data" cell) and a text (its second). A text may hold numbered arguments
// "%1%" to "%n%", "%%" for a percent sign, and "%LABEL%" for another label's
// text. A missing label shows as "#####" and is logged. Main thread only.
#include <cstddef>
#include <map>
#include <vector>

#include "engine/foundation/TString.h"

class TStringTable {
public:
    TStringTable();

    // Adds the rows of a table file; a label read again replaces its text.
    // False when the file cannot be opened or its ZXML block is damaged.
    bool Load(TString name);
    // Clear, then Load of that one file.
    bool Reload(TString name);
    void Clear();
    // Loads the table files of a data folder: the indexed names under the
    // prefix ("user:" or "common:", no sub-folders) whose part after the
    // prefix begins with "string" and contains ".xml".
    void LoadFolderTables(TString prefix);

    // The label's text with its "%" sequences substituted. Arguments are
    // inserted as they are, never read as labels or escapes. With the setting
    // "stringtest" on, every byte but the blank becomes "x". "#####" when the
    // label, an argument or a referenced label is missing.
    TString Format(TString label, int count, const TString* arguments);
    TString GetString(TString label, TString a1 = TString(), TString a2 = TString(), TString a3 = TString(),
                      TString a4 = TString(), TString a5 = TString());

    // Appends the labels the Flash host fills in: those beginning with
    // "FLASH_", then those of the form "flash" + number + "_" + number.
    void CollectFlashStrings(std::vector<TString>& list);

    // The raw text of a label; false when it is missing.
    bool Find(TString label, TString& text) const;
    size_t Size() const { return mStrings.size(); }

private:
    std::map<TString, TString> mStrings;
};
