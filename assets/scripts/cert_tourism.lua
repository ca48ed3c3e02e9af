-- The diploma of record 6 (scripts/certificate.lua lays it out).
ReadFile("scripts/certificate.lua")
Certificate {record = 6, type = TourismCertificate, prefix = "Tour", emblem = "ui/cert/cert_tourism", rows = {38}}
