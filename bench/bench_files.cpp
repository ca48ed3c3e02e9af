// Reading and writing XML, and reading files out of a mapped pack.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/foundation/TFile.h"
#include "engine/foundation/TPackFile.h"
#include "engine/foundation/TXmlNode.h"

namespace {

// Builds a document of `elements` item elements under one root, each with an id attribute, a kind
// attribute and text holding an &amp; entity; 2 gives items with ids 0 and 1.
std::string MakeDocument(int elements) {
    std::string doc = "<?xml version=\"1.0\"?>\n<root>\n";
    for (int i = 0; i < elements; ++i)
        doc += "  <item id=\"" + std::to_string(i) + "\" kind=plant>text &amp; more text " + std::to_string(i) +
               "</item>\n";
    return doc + "</root>\n";
}

void BM_XmlParse(benchmark::State& state) {
    std::string doc = MakeDocument(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        // A fresh node in each iteration, so every parse starts from an empty tree.
        TXmlNode node;
        node.Parse(doc.data(), doc.size());
        benchmark::DoNotOptimize(node.HasChildren());
    }
    // Bytes are the whole document per iteration, so the report reads as parse throughput.
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(doc.size()));
}
BENCHMARK(BM_XmlParse)->Arg(100)->Arg(10000);

// Writing the same tree again starts from the size hint of the last write.
void BM_XmlWrite(benchmark::State& state) {
    std::string doc = MakeDocument(static_cast<int>(state.range(0)));
    TXmlNode node;
    // Parsed once outside the loop, so only ToString is timed.
    node.Parse(doc.data(), doc.size());
    TXmlNode* root = node.FindChild("root");
    for (auto _ : state) benchmark::DoNotOptimize(root->ToString().Length());
}
BENCHMARK(BM_XmlWrite)->Arg(100)->Arg(10000);

// Opening and reading every entry of a pack of small files.
void BM_PackRead(benchmark::State& state) {
    namespace fs = std::filesystem;
    // The process id in the folder name keeps two runs at once apart.
    fs::path dir = fs::temp_directory_path() / ("bench_pack_" + std::to_string(getpid()));
    fs::create_directories(dir / "src");
    const int files = 200;
    for (int i = 0; i < files; ++i)
        std::ofstream(dir / "src" / ("f" + std::to_string(i) + ".txt")) << std::string(4096, 'a' + i % 26);
    std::string error;
    std::string pack = (dir / "bench.nbp").string();
    if (!BuildPackFile((dir / "src").c_str(), pack.c_str(), error)) {
        state.SkipWithError(error.c_str());
        return;
    }
    // Aliases are cleared before the pack is opened and again after the loop.
    ClearFileAliases();
    OpenPackFile(TString(("::" + pack).c_str()), GetFileAliasMap());
    // Sized like each file, so one FileRead takes a whole entry.
    char buffer[4096];
    for (auto _ : state) {
        for (int i = 0; i < files; ++i) {
            TFile* f = FileOpen(("f" + std::to_string(i) + ".txt").c_str(), kFileReadBinary);
            benchmark::DoNotOptimize(FileRead(f, buffer, sizeof buffer));
            FileClose(f);
        }
    }
    // Every iteration opens and reads all 200 files.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * files);
    ClearFileAliases();
    fs::remove_all(dir);
}
BENCHMARK(BM_PackRead);

}  // namespace

BENCHMARK_MAIN();
