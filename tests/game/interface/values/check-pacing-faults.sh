#!/bin/sh
# The pacing check fails on values files with one fault of each kind and
# names each of them.
#   check-pacing-faults.sh <lua5.1> <check-pacing.lua> <folder of the unpaced file>
lua="$1"; check="$2"; folder="$3"
out=$("$lua" "$check" "$folder")
if [ $? -eq 0 ]; then
    echo "the pacing check passed an unpaced file"
    exit 1
fi
status=0
for expected in \
    "price wellPrice is not above 0" \
    "CertGarden_Reward_Gold does not rise" \
    "CertAmbitental_WeekTrashComplaints: medals do not fall" \
    "AwardBotanic_MaxTreeTypes_Gold (6) is beyond the 5" \
    "AwardFloric_MaxFlowerSeedsShop_UnLock (12) is beyond the 9" \
    "CertGarden_MaxTrees: medals do not rise" \
    "SeedBush_ID does not sort before SeedNarcissus_ID" \
    "the Gardening certificate costs" \
    "minutes of planting" \
    "FlowerDaisy_minTimeNeedWaterStage1 (50000) asks for water sooner than 4 minutes" \
    "TreeElm_maxTimeNeedWaterStage1 (600000) asks for water later than 8 minutes" \
    "FlowerDaisy_minTimeToDieStage1 (20000) lets a thirsty plant die within 8 minutes" \
    "musicTime (20000) leaves the garden silent" \
    "Cond1_Hungry_boy (30) wishes for what the shop does not offer yet" \
    "the Gardening certificate comes after 50.3 minutes, not 8 to 12" \
    "for a player who skipped the tutorial the Gardening certificate comes after 49.3 minutes" \
    "for a player with a dead daisy in the grown bed the Gardening certificate comes after 51.0 minutes" \
    "Bench reaches the shop after never in 70 minutes, not within 30"; do
    if ! printf '%s\n' "$out" | grep -qF "$expected"; then
        echo "not reported: $expected"
        status=1
    fi
done
exit $status
