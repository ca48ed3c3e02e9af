-- The diploma of record 5 (scripts/certificate.lua lays it out).
ReadFile("scripts/certificate.lua")
Certificate {record = 5, type = LandscapeAward, prefix = "LandDes", emblem = "ui/cert/awrd_landscape", rows = {35, 36}}
