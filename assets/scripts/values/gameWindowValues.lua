-- The garden screen's numbers. Times are milliseconds of the game clock.
GameWindow = {
    {
        initShopTimeToClose = 8000, -- the shop panel closes by itself after 8 s
        musicTime = 1500,           -- a breath between two music tracks
        timeEndWeek = 300000,       -- a game week lasts 5 minutes
        timeToSave = 60000,         -- autosave every minute
    },
    Camera = {
        acelerationCam = 5,     -- pixels per update while the pointer rests at an edge
        speedCam = 4,
        maxSpeedCam = 12,
        distLimitCam = 30,      -- width of the scrolling band along the screen edges
        speedMaxTimeCam = 1000,
        initMaxTimeCamX = 400,
        initMaxTimeCamY = 300,
    },
    Cheat = {
        maxMoney = 999999,
    },
    Bird = {
        minBirdInterval = 40000, -- a bird crosses the garden every 40 to 90 s
        maxBirdInterval = 90000,
        birdSpeed = 3,           -- pixels per update
    },
}
