-- The diploma of record 8 (scripts/certificate.lua lays it out).
ReadFile("scripts/certificate.lua")
Certificate {record = 8, type = QualityServicesAward, prefix = "Qua", emblem = "ui/cert/awrd_qualitysvs", rows = {40}}
