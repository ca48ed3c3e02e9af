-- The hiscore screen, opened with DoModal("scripts/hiscores.lua") from the
-- main menu. The HiscoreWindow fills and shows its named children: the rows
-- (rank "1".."10", "name1".."name10", "score1".."score10", marker "p1_1"..),
-- the headings and the status texts; this script lays them out and keeps
-- the buttons in step with the window's state through UpdateButtons.

local kInk = {0.36, 0.24, 0.16, 1}
local kLeaf = {0.24, 0.42, 0.18, 1}
local kRowHeight = 24

local function Label(t)
  t.font = t.font or {"__DEFAULT", 18, kInk}
  return Text(t)
end

-- A button of the widget set with a centred text label.
local function PushButton(t)
  local label = t.label
  t.label = nil
  t.graphics = t.graphics or {"ui/button_normal", "ui/button_pressed", "ui/button_rollover"}
  t.scale = t.scale or 0.75
  t.sound = t.sound or "audio/sfx/button_press"
  t.rolloversound = t.rolloversound or "audio/sfx/button_rollover"
  table.insert(t, Text {name = "label", label = label, x = 0, y = 2, w = 150, h = 34,
                        flags = kHAlignCenter + kVAlignCenter, font = {"__DEFAULT", 18, {1, 0.98, 0.9, 1}}})
  return Button(t)
end

-- The ten rows of a table.
local rows = {
  Label {name = "local", label = "hiscorelocal", x = 0, y = 0, w = 380, h = 30, font = {"__DEFAULT", 22, kLeaf}},
  Label {name = "global", label = "hiscoreglobal", x = 0, y = 0, w = 380, h = 30, font = {"__DEFAULT", 22, kLeaf}},
  Label {name = "topplayers", label = "hiscoretopplayers", x = 0, y = 0, w = 380, h = 30,
         font = {"__DEFAULT", 22, kLeaf}},
  Label {name = "category", label = "", x = 0, y = 30, w = 380, h = 24, font = {"__DEFAULT", 16, kInk}},
}
for i = 1, 10 do
  local y = 56 + (i - 1) * kRowHeight
  table.insert(rows, Bitmap {name = "p1_" .. i, image = "ui/radio_on_normal", alpha = true, scale = 0.6,
                             x = -24, y = y})
  table.insert(rows, Label {name = tostring(i), label = "", x = 0, y = y, w = 44, h = kRowHeight})
  table.insert(rows, Label {name = "name" .. i, label = "", x = 48, y = y, w = 220, h = kRowHeight})
  table.insert(rows, Label {name = "score" .. i, label = "", x = 270, y = y, w = 110, h = kRowHeight,
                            flags = kHAlignRight})
end
table.insert(rows, Label {name = "eligibleasterisk", label = "#*", x = 380, y = 0, w = 20, h = 30,
                          font = {"__DEFAULT", 22, {0.85, 0.35, 0.45, 1}}})
-- The online notes (fetching, a failed request) stand where the online
-- table would, under its heading (the window shows the note alone): the
-- heading is the note's child, the note's text starts below it.
local function OnlineNote(name, label)
  return Label {name = name, label = label, x = 0, y = 0, w = 410, h = 80, flags = kHAlignLeft + kVAlignBottom,
                Label {name = name .. "heading", label = "hiscoreglobal", x = 0, y = 0, w = 410, h = 30,
                       font = {"__DEFAULT", 22, kLeaf}}}
end
table.insert(rows, OnlineNote("server", "hiscoreserver"))
table.insert(rows, OnlineNote("error", ""))
-- An empty local table says so, on the first row under the heading.
table.insert(rows, Label {name = "empty", label = "hiscoreempty", x = 0, y = 40, w = 380, h = 30,
                          flags = kHAlignLeft + kVAlignCenter, font = {"__DEFAULT", 20, kInk}})

-- The footnotes under the table: two lines under the last row, left of the
-- "done" button, clear of the panel's corner blossoms.
local kNoteLine = 21
local notes = {
  name = "footnotes", x = 100, y = 444, w = 420, h = 2 * kNoteLine,
  Label {name = "eligible", label = "hiscoreeligible", x = 0, y = 0, w = 420, h = kNoteLine,
         font = {"__DEFAULT", 15, {0.85, 0.35, 0.45, 1}}},
  Label {name = "info", label = "hiscoreinfo", x = 0, y = kNoteLine, w = 420, h = kNoteLine,
         font = {"__DEFAULT", 15, kInk}},
  Label {name = "yourrank", label = "", x = 0, y = 0, w = 420, h = kNoteLine, font = {"__DEFAULT", 16, kLeaf}},
  Label {name = "yourrankglobalinfo", label = "hiscoreyourrankinfo", x = 0, y = 0, w = 420, h = kNoteLine,
         font = {"__DEFAULT", 15, kInk}},
  Label {name = "congratulations", label = "hiscorecongratulations", x = 0, y = kNoteLine, w = 420, h = kNoteLine,
         font = {"__DEFAULT", 16, kLeaf}},
  Label {name = "dnq", label = "hiscorednq", x = 0, y = kNoteLine, w = 420, h = kNoteLine,
         font = {"__DEFAULT", 16, kInk}},
}

rows.name = "leftpanel"
rows.x = 100
rows.y = 146
rows.w = 410
rows.h = 300

-- The submission dialog; a finished submission brings up the online tables.
local function Submit(medals)
  local result = DoModal(medals and "scripts/submitmedals.lua" or "scripts/submitscore.lua")
  if result == "qualified" or result == "success" then
    SubmissionDone(result == "qualified")
  end
  UpdateButtons()
end

-- Called by the window after every change its buttons depend on.
function UpdateButtons()
  local state = HSGetState()
  local here = state == 0 and not IsEnabled("hiscorelocal")
  EnableWindow("submit", here and EligibleScoreAvailable())
  EnableWindow("submitmedals", here and NumMedalsToSubmit ~= nil and NumMedalsToSubmit() > 0)
  EnableWindow("view", here)
  -- No policy page is set: no button that would open nothing.
  EnableWindow("privacy", here and GetConfig("privacypolicyurl", "") ~= "")
  local online = state == 4
  EnableWindow("categoryleft", online)
  EnableWindow("categoryright", online)
  EnableWindow("viewlocal", state ~= 0)
end

MakeDialog {
  HiscoreWindow {
    name = "hiscorewindow", x = 0, y = 0, w = 800, h = 600,
    Bitmap {name = "backdrop", image = "backgrounds/main_menu_sky", x = 0, y = 0},
    Bitmap {name = "panel", image = "ui/dialog_panel", alpha = true, scale = 1.5, x = 40, y = 40},
    Label {name = "title", label = "hiscoretitle", x = 0, y = 84, w = 800, h = 36,
           flags = kHAlignCenter, font = {"__DEFAULT", 30, kLeaf}},
    Label {name = "gamemode", label = "", x = 0, y = 120, w = 800, h = 24, flags = kHAlignCenter},
    Window(rows),
    Window(notes),
    Window {
      name = "rightpanel", x = 530, y = 150, w = 180, h = 290,
      PushButton {name = "view", label = "hiscoreviewonline", x = 15, y = 0},
      PushButton {name = "submit", label = "hiscoresubmit", x = 15, y = 60, command = function() Submit(false) end},
      PushButton {name = "submitmedals", label = "hiscoresubmitmedals", x = 15, y = 120,
                  command = function() Submit(true) end},
      PushButton {name = "privacy", label = "hiscoreprivacy", x = 15, y = 180,
                  command = function() LaunchPrivacyPolicy() end},
    },
    Window {
      name = "rightpanelsmall", x = 530, y = 150, w = 180, h = 290,
      PushButton {name = "viewlocal", label = "hiscoreviewlocal", x = 15, y = 0},
      PushButton {name = "categoryleft", label = "hiscoreprevious", x = 15, y = 60},
      PushButton {name = "categoryright", label = "hiscorenext", x = 15, y = 120},
      PushButton {name = "scrollup", label = "hiscorescrollup", x = 15, y = 180},
      PushButton {name = "scrolldown", label = "hiscorescrolldown", x = 15, y = 240},
    },
    -- Done in the right column, clear of the frame and the footnotes.
    PushButton {name = "done", label = "done", x = 545, y = 448, close = true, cancel = true, default = true},
  }
}


UpdateButtons()
