// Reads the garden screen's values file.
#include "game/world/values/CGameWindowValues.h"

CGameWindowValues CGameWindowValues::Read(const CValuesFile& file) {
    CGameWindowValues v;
    const CValuesTable window = file.Global("GameWindow");
    const CValuesTable main = window.TableAt(1);
    v.initShopTimeToClose = main.Int("initShopTimeToClose");
    v.musicTime = main.Int("musicTime");
    v.timeEndWeek = main.Int("timeEndWeek");
    v.timeToSave = main.Int("timeToSave");
    const CValuesTable camera = window.Table("Camera");
    v.acelerationCam = camera.Int("acelerationCam");
    v.speedCam = camera.Int("speedCam");
    v.maxSpeedCam = camera.Int("maxSpeedCam");
    v.distLimitCam = camera.Int("distLimitCam");
    v.speedMaxTimeCam = camera.Int("speedMaxTimeCam");
    v.initMaxTimeCamX = camera.Int("initMaxTimeCamX");
    v.initMaxTimeCamY = camera.Int("initMaxTimeCamY");
    v.maxMoney = window.Table("Cheat").Int("maxMoney");
    const CValuesTable bird = window.Table("Bird");
    v.birdInterval = bird.Range("minBirdInterval", "maxBirdInterval");
    v.birdSpeed = bird.Int("birdSpeed");
    return v;
}

const CGameWindowValues& CGameWindowValues::Get() {
    static const CGameWindowValues values = Read(CValuesFile::Get(kGameWindowValuesFile));
    return values;
}
