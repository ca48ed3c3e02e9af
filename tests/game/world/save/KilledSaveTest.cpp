// A save killed in the middle of its write never costs the garden: a child
// process saves a changing garden again and again (as the autosave does),
// telling the test each save it completed, and is killed with SIGKILL while
// its temporary file is being written. Every time, the file on disk loads as
// the last complete save (or the one after it, completed a moment before the
// child could tell), and every round's saves replaced the file.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>

#include "SaveFixture.h"
#include "game/world/save/CSaveFile.h"
#include "game/world/save/CSaveGame.h"

using savetest::SaveFixture;

class KilledSaveTest : public SaveFixture {};

namespace {

bool Exists(const std::string& path) {
    struct stat st {};
    return stat(path.c_str(), &st) == 0;
}

}  // namespace

TEST_F(KilledSaveTest, AKillDuringAWriteLeavesTheLastCompleteSave) {
    save::NewGarden(*garden);
    ASSERT_TRUE(save::SaveGame(*garden));
    const std::string temporary = SavePath() + ".tmp";
    std::mt19937 random(12345);
    constexpr int kRounds = 30;
    int killedWhileWriting = 0;
    for (int round = 0; round < kRounds; ++round) {
        // Save n of this round holds the clock base + 16 n.
        const int32_t base = (round + 1) * 1000000;
        int done[2];
        ASSERT_EQ(0, pipe(done));
        const pid_t child = fork();
        ASSERT_NE(-1, child);
        if (child == 0) {
            close(done[0]);
            // Saves without end, the garden and the file's length changing
            // every time; each completed save is told by its number.
            for (int32_t n = 1;; ++n) {
                garden->clock.gameClock = base + 16 * n;
                gardenerLink.animation = TString(std::string(size_t(n % 60), 'w').c_str());
                gardenerLink.position = TVec2(float(n % 1600), 300);
                if (save::SaveGame(*garden) && write(done[1], &n, sizeof n) != sizeof n) _exit(1);
            }
        }
        close(done[1]);
        fcntl(done[0], F_SETFL, O_NONBLOCK);
        int32_t told = 0;
        auto readTold = [&] {
            int32_t n = 0;
            while (read(done[0], &n, sizeof n) == sizeof n) told = n;
        };
        // A few saves first, then the kill as soon as a write has begun.
        const int32_t first = int32_t(1 + random() % 8);
        const auto start = std::chrono::steady_clock::now();
        bool writing = false;
        while (std::chrono::steady_clock::now() - start < std::chrono::seconds(5)) {
            readTold();
            if (told >= first && Exists(temporary)) {
                writing = true;
                break;
            }
        }
        ASSERT_EQ(0, kill(child, SIGKILL));
        int status = 0;
        ASSERT_EQ(child, waitpid(child, &status, 0));
        ASSERT_TRUE(writing) << "round " << round << ": no save was seen writing";
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
        readTold();
        close(done[0]);
        // The temporary file is still there when the kill came before the
        // rename.
        if (Exists(temporary)) ++killedWhileWriting;

        const std::string bytes = SavedBytes();
        save::CSaveFile file;
        std::string error;
        ASSERT_TRUE(save::ParseSaveFile(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), &file, &error))
            << "round " << round << ": " << error;
        // This round's saves replaced the file: the last one told, or the
        // next one, complete before the child could tell it.
        const int32_t saved = (file.scene.gameClock - base) / 16;
        EXPECT_EQ(file.scene.gameClock, base + 16 * saved) << "round " << round;
        EXPECT_TRUE(saved == told || saved == told + 1)
            << "round " << round << ": the file holds save " << saved << ", the last told was " << told;
    }
    // Most kills came while a temporary file was being written.
    EXPECT_GE(killedWhileWriting, kRounds / 2) << killedWhileWriting << " of " << kRounds;
    // And the game loads the last file.
    OpenGarden();
    save::LoadGame(*garden);
    EXPECT_NE(nullptr, garden->grid.GetCell(14, 16)->GetItem(1));
    EXPECT_GT(garden->clock.gameClock, kRounds * 1000000);
    // The garden is the player's own.
    struct stat st {};
    ASSERT_EQ(0, stat(SavePath().c_str(), &st));
    EXPECT_EQ(st.st_mode & 0777, 0600u);
}
