-- The medal submission dialog: the score submission dialog sending only the
-- earned medals. Opened with DoModal("scripts/submitmedals.lua").
gSubmitMedalsOnly = true
ReadFile("scripts/submitscore.lua")
