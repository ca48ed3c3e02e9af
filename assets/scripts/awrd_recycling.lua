-- The diploma of record 10 (scripts/certificate.lua lays it out).
ReadFile("scripts/certificate.lua")
Certificate {record = 10, type = RecyclingAward, prefix = "Rec", emblem = "ui/cert/awrd_recycling", rows = {43}}
