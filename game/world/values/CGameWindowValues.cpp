// Reads the garden screen's values file.
#include "game/world/values/CGameWindowValues.h"

// Each section is read through its own table view, so a missing table or key leaves those fields
// at 0 and reading goes on with the next section.
CGameWindowValues CGameWindowValues::Read(const CValuesFile& file) {
    CGameWindowValues v;
    const CValuesTable window = file.Global("GameWindow");
    // The four timing keys sit in the first array element of "GameWindow" (Lua's GameWindow[1]),
    // not directly under it, hence TableAt(1).
    window.TableAt(1).Read({
        {"initShopTimeToClose", &v.initShopTimeToClose},
        {"musicTime", &v.musicTime},
        {"timeEndWeek", &v.timeEndWeek},
        {"timeToSave", &v.timeToSave},
    });
    CCameraValues& camera = v.camera;
    window.Table("Camera").Read({
        {"acelerationCam", &camera.acelerationCam},
        {"speedCam", &camera.speedCam},
        {"maxSpeedCam", &camera.maxSpeedCam},
        {"distLimitCam", &camera.distLimitCam},
        {"speedMaxTimeCam", &camera.speedMaxTimeCam},
        {"initMaxTimeCamX", &camera.initMaxTimeCamX},
        {"initMaxTimeCamY", &camera.initMaxTimeCamY},
    });
    window.Table("Cheat").Read({{"maxMoney", &v.maxMoney}});
    // The bird interval is one range under two keys; Range swaps the ends when the minimum read
    // exceeds the maximum.
    window.Table("Bird").Read({
        {"minBirdInterval", "maxBirdInterval", &v.birdInterval},
        {"birdSpeed", &v.birdSpeed},
    });
    return v;
}

// The record is built from the cached snapshot of the game window file on the first call only;
// later calls return the same static record.
const CGameWindowValues& CGameWindowValues::Get() { return SharedValues<CGameWindowValues>(kGameWindowValuesFile); }
