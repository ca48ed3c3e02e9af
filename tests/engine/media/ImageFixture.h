#pragma once
// The renderer fixture with an asset folder: the image fixtures of
// tests/data/images are copied to assets/images of a folder that becomes
// the working directory, and the file layer indexes it. Tests add their own
// files with AddAsset before reading them.
#include <filesystem>
#include <string>

#include "engine/foundation/TFile.h"
#include "tests/engine/media/RendererFixture.h"

namespace mediatest {

class ImageFixture : public RendererFixture {
protected:
    void SetUp() override {
        RendererFixture::SetUp();
        namespace fs = std::filesystem;
        mOldCwd = fs::current_path();
        mRoot = testharness::TestDir() + "/game";
        fs::create_directories(mRoot + "/assets/images");
        fs::copy(testharness::DataDir() + "/images", mRoot + "/assets/images", fs::copy_options::recursive);
        fs::current_path(mRoot);
        Reindex();
    }

    void TearDown() override {
        ClearFileAliases();
        std::filesystem::current_path(mOldCwd);
        RendererFixture::TearDown();
    }

    // Writes a file below assets/ and indexes it.
    void AddAsset(const std::string& name, const std::string& bytes) {
        ASSERT_TRUE(testharness::WriteFile(mRoot + "/assets/" + name, bytes));
        Reindex();
    }

    static void Reindex() {
        ClearFileAliases();
        InitFileSystem();
    }

    // One presented frame on a black background.
    void Drawn(const std::function<void()>& draw) {
        Frame([&] {
            Quad(0, 0, float(kWidth), float(kHeight), 0xFF000000u);
            draw();
        });
    }

    // The raw bytes of a fixture of tests/data/images.
    static std::string Fixture(const std::string& name) {
        return testharness::ReadFile(testharness::DataDir() + "/images/" + name);
    }

    std::filesystem::path mOldCwd;
    std::string mRoot;
};

}  // namespace mediatest
