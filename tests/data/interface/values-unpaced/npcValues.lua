-- Visitors who stay as long as the shipped ones.
Npcs = {
    TotalTime = {
        totalTime_Hurried = 90000, totalTime_Lazy = 240000, totalTime_Nervous = 120000,
        totalTime_Calm = 200000, totalTime_Normal = 160000,
    },
}
