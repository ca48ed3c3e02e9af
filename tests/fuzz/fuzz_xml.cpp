// Feeds arbitrary bytes to the XML reader (plain and ZXML), through a string
// source and through a file, then to the writer and the string table.
#include <cstddef>
#include <cstdint>

#include "engine/foundation/TMemoryFile.h"
#include "engine/foundation/TStringTable.h"
#include "engine/foundation/TXmlNode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const char* text = reinterpret_cast<const char*>(data);
    {
        TXmlNode doc;
        doc.Parse(text, size);
        if (size < 2048) doc.ToString();
    }
    // The same bytes as an engine file: the file source and the table reader.
    RegisterMemoryFile("fuzz.xml", size ? data : reinterpret_cast<const uint8_t*>(""), static_cast<uint32_t>(size));
    {
        TXmlNode doc;
        doc.LoadFile("fuzz.xml");
    }
    TStringTable table;
    table.Load("fuzz.xml");
    TString args[5] = {"%1%", "%%", "%X%", "", "a"};
    for (int i = 0; i < 4 && i < static_cast<int>(table.Size()); ++i) table.Format("A", 5, args);
    return 0;
}
