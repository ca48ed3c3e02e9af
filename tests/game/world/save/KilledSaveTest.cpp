// A save killed at any moment never costs the garden: a child process saves
// a changing garden again and again (as the autosave does) and is killed
// with SIGKILL at random moments; every time, the file on disk reads back
// whole as one complete save.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <random>

#include "SaveFixture.h"
#include "game/world/save/CSaveFile.h"

using savetest::SaveFixture;

class KilledSaveTest : public SaveFixture {};

TEST_F(KilledSaveTest, TheFileAlwaysLoadsAsOneCompleteSave) {
    garden->NewGarden();
    ASSERT_TRUE(garden->SaveGame());
    std::mt19937 random(12345);
    int killedWhileSaving = 0;
    for (int round = 0; round < 60; ++round) {
        const pid_t child = fork();
        ASSERT_NE(-1, child);
        if (child == 0) {
            // Saves without end, the garden and the file's length changing
            // every time.
            for (int32_t n = 1;; ++n) {
                garden->gameClock += 16;
                gardenerLink.animation = TString(std::string(size_t(n % 60), 'w').c_str());
                gardenerLink.position = TVec2(float(n % 1600), 300);
                garden->SaveGame();
            }
        }
        usleep(useconds_t(500 + random() % 20000));
        ASSERT_EQ(0, kill(child, SIGKILL));
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        if (WIFSIGNALED(status)) ++killedWhileSaving;
        const std::string bytes = SavedBytes();
        save::CSaveFile file;
        std::string error;
        ASSERT_TRUE(save::ParseSaveFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &file, &error))
            << "round " << round << ": " << error;
    }
    EXPECT_EQ(60, killedWhileSaving);
    // And the game loads it.
    OpenGarden();
    garden->LoadGame();
    EXPECT_NE(nullptr, garden->GetCell(14, 16)->GetItem(1));
}
