-- The diploma of record 7 (scripts/certificate.lua lays it out).
ReadFile("scripts/certificate.lua")
Certificate {record = 7, type = PopularityAward, prefix = "Pop", emblem = "ui/cert/awrd_popularity", rows = {39}}
