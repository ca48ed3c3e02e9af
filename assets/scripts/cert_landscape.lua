-- The diploma of record 3 (scripts/certificate.lua lays it out).
ReadFile("scripts/certificate.lua")
Certificate {record = 3, type = LandCertificate, prefix = "Land", emblem = "ui/cert/cert_landscape", rows = {31, 33}}
