-- A broken garden screen values file for the check script's own test; there
-- is deliberately no itemValues.lua beside it.
GameWindow = {
    {
        initShopTimeToClose = 0/0,
        musicTime = "20000",
        timeEndWeek = 0.5,
    },
    Cheat = { maxMoney = 1e12 },
    Bird = { minBirdInterval = 90000, maxBirdInterval = 40000, birdSpeed = -2.9 },
}
