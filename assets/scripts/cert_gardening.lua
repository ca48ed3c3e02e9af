-- The diploma of record 0 (scripts/certificate.lua lays it out).
ReadFile("scripts/certificate.lua")
Certificate {record = 0, type = GardCertificate, prefix = "Gard", emblem = "ui/cert/cert_gardening", rows = {24, 26}}
