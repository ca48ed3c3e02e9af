-- The diploma of a certificate or award, shared by the twelve scripts
-- "scripts/cert_*.lua" and "scripts/awrd_*.lua": the parchment with the
-- record's emblem, its title and praise, one progress bar per criterion
-- (the game shows the bar of each row and the medals won once the window
-- exists, through "CPP_InitCertificate"), and the way back to the garden.
--   Certificate{record = 0..11, type = window type function, prefix = label prefix,
--               emblem = image, rows = {statistic ids of the used criteria}}

local function CallGame(name, a)
  local f = _G[name]
  if f then return f(a) end
end

-- Bars sit at (43, 253), (43, 288) and (43, 323); bar 15 is a row whose
-- three medals are won.
local kRowY = {253, 288, 323}

local function Bars()
  local group = {name = "LevelBarGroup", x = 0, y = 0, w = 520, h = 400}
  for b = 0, 15 do
    for row = 1, 3 do
      local image = string.format("ui/cert/CertLevelBar_%02d", b)
      table.insert(group, Button {
        name = string.format("CertLevelBarQ%d%02d", row, b), x = 43, y = kRowY[row],
        graphics = {image, image, image},
      })
    end
  end
  return Window(group)
end

local function Medals()
  local group = {name = "MedalThumbsGroup", x = 0, y = 0, w = 520, h = 400}
  local medals = {
    {"BronzeMedalSmall", 127, 199}, {"SilverMedalSmall", 227, 199}, {"GoldMedalSmall", 327, 199},
    {"BronzeMedalBig", 400, 250}, {"SilverMedalBig", 370, 300}, {"GoldMedalBig", 370, 300},
  }
  for _, m in ipairs(medals) do
    local image = "ui/cert/" .. m[1]
    table.insert(group, Button {name = m[1], x = m[2], y = m[3], graphics = {image, image, image}})
  end
  return Window(group)
end

-- Each row's name, small, beside the right end of its bar (whose groove
-- ends at x 354), on one or two lines: clear of the medals above the bars
-- (the gold one reaches x 375).
local function RowLabels(rows)
  local group = {}
  for i, id in ipairs(rows) do
    table.insert(group, Text {
      name = "RowLabel" .. i, label = "DiplomaRow" .. id, x = 377, y = kRowY[i], w = 112, h = 28,
      flags = kHAlignLeft + kVAlignCenter, font = {"__DEFAULT", 12, kInkSoft},
    })
  end
  return Group(group)
end

-- Leaving the diploma: the final congratulations are asked for once every
-- bronze medal is won, and the garden runs again.
local function BackToGarden()
  CallGame("CPP_VerifyCongratulationsWindow")
  CallGame("CPP_SetPause", false)
end

-- A diploma opened from the Honours page (which sets DiplomaFromHonours
-- while it opens it) closes back to that page, the garden still paused; one
-- opened by its certificate's message goes back to the garden.
function Certificate(c)
  local fromHonours = DiplomaFromHonours
  local backLabel, backCommand = "DiplomaClose", BackToGarden
  if fromHonours then backLabel, backCommand = "DiplomaBackHonours", nil end
  MakeDialog {
    c.type {
      name = "certificate", x = 140, y = 70, w = 520, h = 460,
      Bitmap {name = "diploma", image = "ui/cert/diploma", x = 0, y = 0},
      Bitmap {name = "emblem", image = c.emblem, x = 24, y = 22, scale = 0.9},
      Text {name = "title", label = "DiplomaTitle_" .. c.prefix, x = 145, y = 40, w = 350, h = 34,
            flags = kHAlignCenter + kVAlignCenter, font = {"__DEFAULT", 21, kLeaf}},
      Text {name = "presented", label = "DiplomaPresented", x = 150, y = 78, w = 340, h = 20,
            flags = kHAlignCenter + kVAlignCenter, font = {"__DEFAULT", 14, kInkSoft}},
      Text {name = "praise", label = c.prefix .. "_Msg_Unlock", x = 160, y = 104, w = 320, h = 84,
            flags = kHAlignCenter + kVAlignTop, font = {"__DEFAULT", 16, kInk}},
      Medals(),
      Bars(),
      RowLabels(c.rows),
      FrontButton {name = "back", label = backLabel, x = 185, y = 388, scale = 0.75, size = 15, close = true,
                   default = true, cancel = true, command = backCommand},
      function() CallGame("CPP_InitCertificate", c.record) end,
    },
  }
end
