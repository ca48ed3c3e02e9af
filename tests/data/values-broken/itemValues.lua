-- A broken items values file for the check script's own test.
Items = {
    Builds = {
        Broke = {
            choiceBroke_Road = 50,
            weight1_MaxTimeToBroke_Road = 100,
            weight1_MinTimeToBroke_Road = 200,
            weight2_MaxTimeToBroke_Road = 300,
            weight2_MinTimeToBroke_Road = 200,
        },
    },
    Tools = { maxQtyUse_Watering = -1e10 },
}
