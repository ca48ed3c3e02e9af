-- The diploma of record 1 (scripts/certificate.lua lays it out).
ReadFile("scripts/certificate.lua")
Certificate {record = 1, type = FloricultureAward, prefix = "Flo", emblem = "ui/cert/awrd_floriculture", rows = {25}}
