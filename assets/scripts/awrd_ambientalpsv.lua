-- The diploma of record 11 (scripts/certificate.lua lays it out).
ReadFile("scripts/certificate.lua")
Certificate {record = 11, type = AmbientalPsvAward, prefix = "AmbPre", emblem = "ui/cert/awrd_ambientalpsv", rows = {44}}
