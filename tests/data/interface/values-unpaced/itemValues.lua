-- Plant values of an unpaced garden: one plant thirsts too soon, one too
-- late, one dies too fast; daisies and elms grow as shipped.
Items = {
    Plants = {
        Atractive = {FlowerDaisy_AtractiveWeight = 5, TreeElm_AtractiveWeight = 15},
        Grow = {
            FlowerDaisy_minTimeToGrowStage1 = 30000, FlowerDaisy_maxTimeToGrowStage1 = 60000,
            FlowerDaisy_minTimeToGrowStage2 = 30000, FlowerDaisy_maxTimeToGrowStage2 = 60000,
            FlowerDaisy_minTimeToGrowStage3 = 30000, FlowerDaisy_maxTimeToGrowStage3 = 60000,
            FlowerDaisy_minTimeToGrowStage4 = 30000, FlowerDaisy_maxTimeToGrowStage4 = 60000,
            TreeElm_minTimeToGrowStage1 = 120000, TreeElm_maxTimeToGrowStage1 = 180000,
            TreeElm_minTimeToGrowStage2 = 120000, TreeElm_maxTimeToGrowStage2 = 180000,
            TreeElm_minTimeToGrowStage3 = 120000, TreeElm_maxTimeToGrowStage3 = 180000,
            TreeElm_minTimeToGrowStage4 = 120000, TreeElm_maxTimeToGrowStage4 = 180000,
        },
        NeedWater = {
            FlowerDaisy_minTimeNeedWaterStage1 = 50000, FlowerDaisy_maxTimeNeedWaterStage1 = 70000,
            TreeElm_minTimeNeedWaterStage1 = 300000, TreeElm_maxTimeNeedWaterStage1 = 600000,
        },
        Die = {
            FlowerDaisy_minTimeToDieStage1 = 20000, FlowerDaisy_maxTimeToDieStage1 = 30000,
        },
    },
}
