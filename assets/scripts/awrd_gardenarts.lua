-- The diploma of record 4 (scripts/certificate.lua lays it out).
ReadFile("scripts/certificate.lua")
Certificate {record = 4, type = GardenArtsAward, prefix = "GardAr", emblem = "ui/cert/awrd_gardenarts", rows = {32, 34}}
