-- The garden at a glance ("OverviewStat"), the overview's second page: how
-- happy visitors leave, how much litter is recycled, what visitors grumble
-- about, what grows and stands in the garden, how many came, the score and
-- the sun's walk across the week. The window reads the statistics once
-- when it is made; resting the pointer on an icon, a mood or the sun clock
-- explains it. "Certificates" swaps back to scripts/overview_main.lua.
ReadFile("scripts/overview_page.lua")

local kLevels = {"Null", "Ideal", "Low", "Medium", "High", "Critical"}

-- The moods of recycling and of the five complaints (the game shows one
-- image of each at its place).
local function Indicators()
  local group = {}
  for _, prefix in ipairs({"Recycling", "TrashComplaint", "RoadComplaint", "DirtyOrn", "DeadPlantComplaint",
                           "VisitorsComplaint"}) do
    for _, level in ipairs(kLevels) do
      table.insert(group, Bitmap {name = prefix .. level, image = "ui/overview/" .. prefix .. level, x = 0, y = 0})
    end
  end
  return Group(group)
end

local function Meter()
  local group = {}
  for j = 1, 10 do
    local name = string.format("SatisfactionLevel%02d", j)
    table.insert(group, Bitmap {name = name, image = "ui/overview/" .. name, x = 23 + 18 * (j - 1), y = 20})
  end
  return Group(group)
end

-- The sun clock: fifteen faces (the game shows the one of the week's part)
-- under the wooden rim, which is the clock's hot area.
local function SunClock()
  local group = {}
  for i = 0, 14 do
    local name = string.format("SunClock%02d", i)
    table.insert(group, Bitmap {name = name, image = "ui/overview/" .. name, x = 394, y = 2})
  end
  table.insert(group, Bitmap {name = "sun_clock", image = "ui/overview/sun_clock", x = 394, y = 2})
  return Group(group)
end

-- The moods: the meter, recycling, the sun clock, the score and the
-- complaint rows (the places of the meter, the moods and the clock are the
-- game's, within this group).
local kMoodsX, kMoodsY = 34, 112

-- A complaint row: caption, icon (the mood image stands right of it).
local function ComplaintRow(label, icon, y)
  return Group {
    FrontText {name = label, label = label, x = 40, y = y, w = 218, h = 24, size = 15, color = kInkSoft,
               flags = kHAlignRight + kVAlignCenter},
    Bitmap {name = icon, image = "ui/overview/" .. icon, x = 265, y = y, scale = 0.75},
  }
end

local function Moods()
  return Window {
    name = "ButtonGroup", x = kMoodsX, y = kMoodsY, w = 460, h = 330,
    Bitmap {name = "metertrough", image = "ui/overview/meter_trough", x = 19, y = 16},
    Meter(),
    FrontText {name = "recyclingcaption", label = "StatRecycling", x = 285, y = 6, w = 100, h = 20, size = 15,
               color = kLeaf, flags = kHAlignLeft + kVAlignCenter},
    SunClock(),
    FrontText {name = "weekcaption", label = "StatWeek", x = 378, y = 68, w = 96, h = 18, size = 13,
               color = kInkSoft},
    FrontText {name = "scorecaption", label = "StatScore", x = 23, y = 62, w = 200, h = 20, size = 15,
               color = kLeaf, flags = kHAlignLeft + kVAlignCenter},
    FrontText {name = "Score", text = "", x = 23, y = 82, w = 240, h = 34, size = 30, color = kInk,
               flags = kHAlignLeft + kVAlignCenter},
    FrontText {name = "complaintscaption", label = "StatComplaints", x = 40, y = 130, w = 360, h = 22, size = 15,
               color = kLeaf, flags = kHAlignLeft + kVAlignCenter},
    ComplaintRow("StatRowLitter", "icon_trash", 157),
    ComplaintRow("StatRowRoads", "icon_broken_road", 182),
    ComplaintRow("StatRowOrnaments", "icon_dirty_monument", 207),
    ComplaintRow("StatRowNeeds", "icon_unatended_needs", 232),
    ComplaintRow("StatRowPlants", "icon_dead_plant", 257),
    FrontText {name = "hint", label = "StatHint", x = 23, y = 296, w = 420, h = 20, size = 13, color = kInkSoft,
               flags = kHAlignLeft + kVAlignCenter},
    Indicators(),
  }
end

-- The garden's totals: an icon, the number and what it counts, one a band.
local kGardenX, kGardenY = 518, 88

local function Total(icon, text, label, y)
  return Group {
    Bitmap {name = icon, image = "ui/overview/" .. icon, x = kGardenX + 16, y = kGardenY + y},
    FrontText {name = text, text = "", x = kGardenX + 54, y = kGardenY + y + 4, w = 56, h = 24, size = 18,
               color = kInk, flags = kHAlignLeft + kVAlignCenter},
    FrontText {name = text .. "caption", label = label, x = kGardenX + 106, y = kGardenY + y + 4, w = 140, h = 24,
               size = 14, color = kInkSoft, flags = kHAlignLeft + kVAlignCenter},
  }
end

local function Garden()
  return Group {
    Bitmap {name = "gardencard", image = "ui/overview/stat_card_garden", x = kGardenX, y = kGardenY},
    FrontText {name = "gardencaption", label = "StatGarden", x = kGardenX, y = kGardenY + 10, w = 258, h = 22,
               size = 16, color = kLeaf},
    Total("icon_flower", "FlowersTotal", "Flowers_TooltipTitle", 36),
    Total("icon_tree", "TreesTotal", "Trees_TooltipTitle", 70),
    Total("icon_bush", "BushesTotal", "Bushes_TooltipTitle", 104),
    Total("icon_statue", "StatuesTotal", "Statues_TooltipTitle", 138),
    Total("icon_fountain", "FountainsTotal", "Fountains_TooltipTitle", 172),
    Total("icon_road", "RoadsTotal", "RoadBlocks_TooltipTitle", 206),
    FrontText {name = "visitorscaption", label = "StatVisitors", x = kGardenX, y = kGardenY + 244, w = 258, h = 22,
               size = 16, color = kLeaf},
    Total("icon_week_visits", "WeekVisitors", "WeekVisitors_TooltipTitle", 266),
    Total("icon_total_visits", "TotalVisitors", "TotalVisitors_TooltipTitle", 300),
    Total("icon_current_visits", "VisitingNow", "CurrentVisitors_TooltipTitle", 334),
  }
end

-- The tooltip: one card whose text the game sets for the hot widget. The
-- game moves the text to the top left of its parent when it shows it, so
-- the text sits in an inner frame that keeps it clear of the card's rim.
local function ToolTip()
  return Window {
    name = "ToolTip", x = 0, y = 0, w = 250, h = 56,
    Bitmap {name = "tooltipcard", image = "ui/overview/stat_tooltip", x = 0, y = 0},
    Window {
      name = "ToolTipInner", x = 12, y = 4, w = 226, h = 48,
      FrontText {name = "ToolTipText", text = "", x = 0, y = 0, w = 226, h = 48, size = 13, color = kInk},
    },
  }
end

MakeDialog {
  OverviewStat {
    name = "OverviewStat", x = 0, y = 0, w = 800, h = 600,
    Bitmap {name = "page", image = "ui/overview/page", x = 0, y = 0},
    FrontText {name = "title", label = "StatTitle", x = 0, y = 30, w = 800, h = 40, size = 30, color = kLeaf},
    Bitmap {name = "moodscard", image = "ui/overview/stat_card_moods", x = kMoodsX - 16, y = kMoodsY - 24},
    FrontText {name = "satisfactioncaption", label = "StatSatisfaction", x = kMoodsX + 23, y = kMoodsY - 20, w = 200,
               h = 20, size = 15, color = kLeaf, flags = kHAlignLeft + kVAlignCenter},
    Moods(),
    Garden(),
    OverviewPageButtons("certificates", "StatToOverview", "scripts/overview_main.lua"),
    ToolTip(),
  },
}
