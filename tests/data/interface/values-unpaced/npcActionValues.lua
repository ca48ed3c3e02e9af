-- A garden that never holds more than two visitors at once.
NPCActionManager = {
    VisitorsLimit = {
        Limit1_minTotalWish = 0, Limit1_maxTotalWish = 20, Limit1_maxVisitors = 2,
        Limit2_minTotalWish = 20, Limit2_maxTotalWish = 50, Limit2_maxVisitors = 2,
        Limit3_minTotalWish = 50, Limit3_maxTotalWish = 90, Limit3_maxVisitors = 2,
        Limit4_minTotalWish = 90, Limit4_maxTotalWish = 140, Limit4_maxVisitors = 2,
        Limit5_minTotalWish = 140, Limit5_maxTotalWish = 200, Limit5_maxVisitors = 2,
        Limit6_minTotalWish = 200, Limit6_maxTotalWish = 270, Limit6_maxVisitors = 2,
        Limit7_minTotalWish = 270, Limit7_maxTotalWish = 350, Limit7_maxVisitors = 2,
        Limit8_minTotalWish = 350, Limit8_maxTotalWish = 450, Limit8_maxVisitors = 2,
        Limit9_minTotalWish = 450, Limit9_maxTotalWish = 600, Limit9_maxVisitors = 2,
        Limit10_minTotalWish = 600, Limit10_maxTotalWish = 100000, Limit10_maxVisitors = 2,
    },
}
