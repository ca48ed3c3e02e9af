#pragma once
// CValuesFile: a values script ("scripts/values/....lua") run once in a fresh
// script host and kept as plain numbers; CValuesTable reads its tables.
//
// Every garden values file follows one rule, applied here so that every class
// reading one gets it: a key reads as a number truncated toward zero into a
// 32-bit integer; a missing key reads 0 silently; a value that is not a number
// (a string too, even a numeric one) or is NaN reads 0, and a number outside
// the 32-bit range is clamped to it, each with a log line naming the file and
// the key; a min/max pair read the wrong way round is swapped, also logged.
// A missing table reads as empty, logged once per lookup.
//
// The snapshot keeps every table-valued global the script defines (strings
// and numbers as keys); the script state is closed before Load returns, so a
// file costs no Lua state afterwards. Main thread only.
#include <cstdint>
#include <initializer_list>
#include <map>
#include <memory>
#include <string>

struct CValuesNode;

class CValuesFile;

// The two ends of a range read from a values file, min <= max.
struct CValuesRange {
    int32_t min = 0;
    int32_t max = 0;
    bool operator==(const CValuesRange&) const = default;
};

// One key of a table and where its value goes: an integer, a range under
// two keys, or a float, each read as CValuesTable's Int, Range and Float
// read it. A list of them is a record's keys, named once each.
struct CValuesKey {
    CValuesKey(const char* key, int32_t* value) : key(key), intValue(value) {}
    CValuesKey(const char* minKey, const char* maxKey, CValuesRange* value)
        : key(minKey), maxKey(maxKey), rangeValue(value) {}
    CValuesKey(const char* key, float* value) : key(key), floatValue(value) {}

    const char* key;
    const char* maxKey = nullptr;
    int32_t* intValue = nullptr;
    CValuesRange* rangeValue = nullptr;
    float* floatValue = nullptr;
};

// A view of one table of a values file. Views of a missing table read 0 for
// every key. A view is valid while its file lives.
class CValuesTable {
public:
    // The sub-table under a name or a numeric index (Lua's t[1]).
    CValuesTable Table(const char* name) const;
    CValuesTable TableAt(int32_t index) const;
    bool Exists() const { return mNode != nullptr; }

    // The key as a 32-bit integer under the file's rule.
    int32_t Int(const char* key) const;
    // Two keys that bound a range: read each as Int does; when the minimum
    // exceeds the maximum the two are swapped (logged).
    CValuesRange Range(const char* minKey, const char* maxKey) const;
    // The key as a 32-bit float (speeds, shares): a missing key, a value that
    // is not a number or NaN read 0 (the last two logged); a value beyond the
    // float range is clamped to it (logged).
    float Float(const char* key) const;
    // Each key of the list, in its order, read into its place.
    void Read(std::initializer_list<CValuesKey> keys) const;

    // The dotted path of this table, for log lines ("Items.Builds.Broke").
    const std::string& GetPath() const { return mPath; }

private:
    friend class CValuesFile;
    CValuesTable(const CValuesFile* file, const CValuesNode* node, std::string path)
        : mFile(file), mNode(node), mPath(std::move(path)) {}
    CValuesTable Child(const CValuesNode* node, const std::string& segment) const;
    // The key's number, or null: a missing key silently, a value that is
    // not a number or is NaN with a log line.
    const double* Number(const char* key) const;

    const CValuesFile* mFile;
    const CValuesNode* mNode;
    std::string mPath;
};

class CValuesFile {
public:
    // Runs the file (an engine file name) now in a fresh script host and keeps
    // its tables. A file that is missing or fails to run is logged and reads
    // as empty.
    explicit CValuesFile(const std::string& fileName);
    ~CValuesFile();
    CValuesFile(const CValuesFile&) = delete;
    CValuesFile& operator=(const CValuesFile&) = delete;

    // The process's snapshot of the file: the first call for a name runs it,
    // later calls answer the same object, which lives until the program ends.
    static const CValuesFile& Get(const std::string& fileName);

    // A table-valued global of the script.
    CValuesTable Global(const char* name) const;
    // True when the script ran without an error.
    bool Ran() const { return mRan; }
    const std::string& GetFileName() const { return mFileName; }

private:
    std::string mFileName;
    bool mRan = false;
    std::map<std::string, std::unique_ptr<CValuesNode>> mGlobals;
};

// A values record read from the process's snapshot of its file (V::Read),
// once, at the first call; later calls answer the same record.
template <typename V>
const V& SharedValues(const char* fileName) {
    static const V values = V::Read(CValuesFile::Get(fileName));
    return values;
}

// The garden's values files.
inline constexpr const char kGameWindowValuesFile[] = "scripts/values/gameWindowValues.lua";
inline constexpr const char kItemValuesFile[] = "scripts/values/itemValues.lua";
