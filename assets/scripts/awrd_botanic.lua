-- The diploma of record 2 (scripts/certificate.lua lays it out).
ReadFile("scripts/certificate.lua")
Certificate {record = 2, type = BotanicAward, prefix = "Bot", emblem = "ui/cert/awrd_botanic", rows = {25, 27, 29}}
