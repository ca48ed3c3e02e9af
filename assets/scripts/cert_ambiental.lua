-- The diploma of record 9 (scripts/certificate.lua lays it out).
ReadFile("scripts/certificate.lua")
Certificate {record = 9, type = AmbientalCertificate, prefix = "Amb", emblem = "ui/cert/cert_ambiental", rows = {38, 41, 42}}
