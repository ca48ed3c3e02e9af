/*
 * Reads, maps and writes NBPK pack files. OpenPackFiles lists a folder's pack files and hands them
 * in sorted order to OpenPackFile. OpenPackFile maps a pack with TFileMapHandler and checks its
 * index with ParsePackIndex. It then writes one alias per entry naming the pack's slot in a
 * process-wide table, which GetPackHandler reads by number. BuildPackFile goes the other way: it
 * collects a folder's files recursively, lays out the index in memory ahead of the data, and
 * writes both through TFileReplacer.
 */
#include "engine/foundation/TPackFile.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "engine/foundation/TByteOrder.h"
#include "engine/foundation/TLog.h"
#include "engine/foundation/TMappedFile.h"
#include "engine/foundation/TPathUtils.h"

namespace {

// The pack table, indexed by pack number. Entries are never removed; a pack
// opened again by name replaces its own slot.
std::vector<std::unique_ptr<TFileMapHandler>>& PackTable() {
    // A function-local static, so the table exists from the first call whatever the order of
    // static initialisation.
    static std::vector<std::unique_ptr<TFileMapHandler>> table;
    return table;
}

}  // namespace

bool ParsePackIndex(const unsigned char* data, size_t size, std::vector<TPackEntry>& entries, std::string& error) {
    entries.clear();
    if (!data || size < 8 || std::memcmp(data, "NBPK", 4) != 0) {
        error = "not a pack file (no NBPK magic)";
        return false;
    }
    uint32_t count = ReadLE32(data + 4);
    // Every entry takes at least 9 bytes of index.
    if (count > (size - 8) / 9) {
        error = "entry count " + std::to_string(count) + " does not fit in the file";
        return false;
    }
    entries.reserve(count);
    size_t pos = 8;
    for (uint32_t i = 0; i < count; ++i) {
        if (pos >= size) {
            error = "index truncated at entry " + std::to_string(i);
            return false;
        }
        size_t nameLength = data[pos++];
        // The earlier pos < size test and the increment keep pos at most size, so size - pos
        // cannot wrap.
        if (size - pos < nameLength + 8) {
            error = "index truncated at entry " + std::to_string(i);
            return false;
        }
        TPackEntry entry;
        entry.name.assign(reinterpret_cast<const char*>(data + pos), nameLength);
        pos += nameLength;
        entry.offset = ReadLE32(data + pos);
        entry.size = ReadLE32(data + pos + 4);
        pos += 8;
        if (entry.name.empty() || entry.name.find('\0') != std::string::npos) {
            error = "entry " + std::to_string(i) + " has an empty or broken name";
            return false;
        }
        // The test subtracts so that offset plus size cannot overflow: in a 100-byte pack, offset
        // 90 with size 20 fails because 20 > 100 - 90.
        if (entry.offset > size || entry.size > size - entry.offset) {
            error = "entry '" + entry.name + "' lies outside the file";
            return false;
        }
        entries.push_back(std::move(entry));
    }
    return true;
}

TFileMapHandler* GetPackHandler(int number) {
    auto& table = PackTable();
    if (number < 0 || static_cast<size_t>(number) >= table.size()) return nullptr;
    return table[static_cast<size_t>(number)].get();
}

void OpenPackFile(TString name, TFileAliasMap& aliases) {
    auto& table = PackTable();
    size_t slot = table.size();
    for (size_t i = 0; i < table.size(); ++i) {
        if (table[i]->GetName() == name) {
            // The old mapping goes once the new one takes the slot and the
            // last open entry of it is closed.
            slot = i;
            break;
        }
    }
    auto handler = std::make_unique<TFileMapHandler>();
    // A failed open or index check returns before the aliases or the table are touched, so a pack
    // of the same name opened earlier keeps its slot and its aliases.
    if (!handler->Open(name)) {
        Log("Failed to open flat file %s", name.CStr());
        return;
    }
    std::vector<TPackEntry> entries;
    std::string error;
    if (!ParsePackIndex(handler->GetBase(), handler->GetSize(), entries, error)) {
        Log("OpenPackFile: pack %s refused: %s", name.CStr(), error.c_str());
        return;
    }
    for (const TPackEntry& entry : entries) {
        TString key(entry.name.c_str());
        key.ToLower();
        // Keys are lower-cased, so names that differ only in case share one alias and the later
        // entry wins. The slot number is already fixed before the handler is stored.
        aliases[key] = TString::Format("@%zu:%u,%u", slot, entry.offset, entry.size);
    }
    if (slot == table.size())
        table.push_back(std::move(handler));
    else
        table[slot] = std::move(handler);
}

void OpenPackFiles(TString folder, TFileAliasMap& aliases) {
    std::vector<TString> names;
    // Listed without isFolder, so only files come back, and ".nbp" may occur anywhere in the name,
    // as in "a.nbp.bak".
    TDirIterator it(folder.CStr());
    TString name;
    while (it.Next(name))
        if (name.Find(".nbp") >= 0) names.push_back(name);
    std::sort(names.begin(), names.end());
    for (const TString& pack : names) OpenPackFile(TString("::") + folder + "/" + pack, aliases);
}

namespace {

void AppendU32(std::string& out, uint32_t v) {
    // Low byte first: 0x0102 becomes the bytes 02 01 00 00.
    for (int i = 0; i < 4; ++i) out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// Collects the files below a folder with their names relative to the root.
bool CollectPackSources(const std::string& folder, const std::string& relative,
                        std::vector<std::pair<std::string, std::string>>& files, int depth, std::string& error) {
    if (depth > 64) {
        error = "folders nested too deep below " + folder;
        return false;
    }
    TDirIterator it(folder.c_str());
    TString name;
    bool isFolder = false;
    while (it.Next(name, &isFolder)) {
        std::string path = folder + "/" + name.CStr();
        std::string rel = relative + name.CStr();
        if (isFolder) {
            // Subfolder names carry a trailing '/' into the relative name; each pair holds the
            // relative name, then the full path.
            if (!CollectPackSources(path, rel + "/", files, depth + 1, error)) return false;
        } else {
            files.emplace_back(rel, path);
        }
    }
    return true;
}

}  // namespace

bool BuildPackFile(const char* folder, const char* packPath, std::string& error) {
    if (!folder || !packPath || !*folder || !*packPath) {
        error = "no folder or pack name given";
        return false;
    }
    win::DWORD attrs = win::GetFileAttributesW(Utf8ToUtf16(TString(folder)));
    if (attrs == win::INVALID_FILE_ATTRIBUTES || !(attrs & win::FILE_ATTRIBUTE_DIRECTORY)) {
        error = std::string("no such folder: ") + folder;
        return false;
    }
    std::vector<std::pair<std::string, std::string>> files;
    if (!CollectPackSources(folder, "", files, 0, error)) return false;
    // Pairs compare by relative name first, so entries are stored in byte order of their names.
    std::sort(files.begin(), files.end());

    // The index size is summed first so that each entry's data offset is known while the index is
    // written: one file named "a.txt" gives 8 + 1 + 5 + 8 = 22, so its data starts at byte 22.
    uint64_t indexSize = 8;
    for (const auto& f : files) {
        // The name length is stored in a single byte.
        if (f.first.size() > 255) {
            error = "name longer than 255 bytes: " + f.first;
            return false;
        }
        indexSize += 1 + f.first.size() + 8;
    }
    std::string index;
    std::string body;
    index.append("NBPK", 4);
    AppendU32(index, static_cast<uint32_t>(files.size()));
    for (const auto& f : files) {
        FILE* in = win::_wfopen(Utf8ToUtf16(TString(f.second.c_str())), u"rb");
        if (!in) {
            error = "cannot read " + f.second;
            return false;
        }
        std::string data;
        char chunk[65536];
        size_t n;
        while ((n = std::fread(chunk, 1, sizeof chunk, in)) > 0) data.append(chunk, n);
        bool failed = std::ferror(in) != 0;
        std::fclose(in);
        uint64_t offset = indexSize + body.size();
        // Offsets and sizes are stored as 32 bits, so the end of each file's data must stay within
        // 0xFFFFFFFF.
        if (failed || offset + data.size() > 0xFFFFFFFFu) {
            error = failed ? "cannot read " + f.second : std::string("pack larger than 4 GiB");
            return false;
        }
        index.push_back(static_cast<char>(f.first.size()));
        index.append(f.first);
        AppendU32(index, static_cast<uint32_t>(offset));
        AppendU32(index, static_cast<uint32_t>(data.size()));
        body.append(data);
    }

    TFileReplacer out(TFileReplacer::NativePath{packPath});
    // The index is written before the body, matching the offsets computed above, and Commit runs
    // only when both writes succeed.
    if (!out.Write(index.data(), index.size()) || !out.Write(body.data(), body.size()) || !out.Commit()) {
        error = std::string("cannot write ") + packPath;
        return false;
    }
    return true;
}
