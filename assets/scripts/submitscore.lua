-- The score submission dialog, opened with DoModal from the hiscore screen
-- ("scripts/submitscore.lua" sends the score with the earned medals,
-- "scripts/submitmedals.lua" only the medals). It returns "qualified" when
-- the score entered the online table, "success" when it was sent, and nil
-- when the player cancelled.
--
-- The player types a display name, or the name and password of an online
-- account. GetLuaServerSubmitSetupVars sets gNameEdit, gAccountEdit,
-- gPassEdit, gRemember, gMedalsMode and gEligibleScore as plain values.

GetLuaServerSubmitSetupVars(gSubmitMedalsOnly == true)
gSubmitMedalsOnly = nil

local kInk = {0.36, 0.24, 0.16, 1}
local kLeaf = {0.24, 0.42, 0.18, 1}
local kRose = {0.78, 0.30, 0.40, 1}

local function Label(t)
  t.font = t.font or {"__DEFAULT", 17, kInk}
  return Text(t)
end

-- A text field on its background. The background is the field's sibling,
-- placed just before it: a field's children are drawn inside its own
-- rectangle only, and the plate is larger than the text.
local function Field(t)
  t.font = {"__DEFAULT", 18, kInk}
  t.length = t.length or 24
  -- The plate (240 x 36) is scaled to the field's width and centred on its
  -- line.
  local scale = (t.w + 16) / 240
  return Group {
    Bitmap {name = t.name .. "back", image = "ui/textfield_normal", alpha = true, scale = scale,
            x = t.x - 8, y = t.y + t.h / 2 - 18 * scale},
    TextEdit(t),
  }
end

local function PushButton(t)
  local label = t.label
  t.label = nil
  t.graphics = {"ui/button_normal", "ui/button_pressed", "ui/button_rollover"}
  t.scale = 0.6
  t.sound = "audio/sfx/button_press"
  t.rolloversound = "audio/sfx/button_rollover"
  table.insert(t, Text {name = "label", label = label, x = 0, y = 1, w = 120, h = 28,
                        flags = kHAlignCenter + kVAlignCenter, font = {"__DEFAULT", 16, {1, 0.98, 0.9, 1}}})
  return Button(t)
end

local function Send()
  SubmitToServer(GetLabel("nameedit"), GetLabel("accountedit"), GetLabel("passedit"),
                 GetButtonToggleState("remember"), gMedalsMode)
end

-- Entry mode shows the fields; connecting mode the progress and the result.
function SwitchModes(connecting)
  for _, name in ipairs({"entry", "submittoserver"}) do EnableWindow(name, not connecting) end
  EnableWindow("submitconnect", connecting)
  EnableWindow("submiterror", false)
  EnableWindow("submiterrorok", false)
  if not connecting then
    -- Back to typing: the submit button shows only with a name to send.
    EnableWindow("submittoserver", GetLabel("nameedit") ~= "" or GetLabel("accountedit") ~= "")
  end
end

local title = gMedalsMode and "submitmedalstitle" or "submittitle"

MakeDialog {
  SubmitWindow {
    -- Centred on the 800x600 screen, as the other dialogs.
    name = "submitwindow", x = (800 - 480) / 2, y = (600 - 340) / 2, w = 480, h = 340,
    Bitmap {name = "panel", image = "ui/dialog_panel", alpha = true, x = 0, y = 0},
    Label {name = "title", label = title, x = 30, y = 34, w = 420, h = 32, flags = kHAlignCenter,
           font = {"__DEFAULT", 24, kLeaf}},
    Label {name = "score", label = gMedalsMode and "submitmedalshint"
                                 or "#" .. GetString("submitscore", tostring(gEligibleScore)),
           x = 30, y = 66, w = 420, h = 24, flags = kHAlignCenter},
    Window {
      name = "entry", x = 50, y = 96, w = 380, h = 170,
      Label {name = "namehint", label = "submitnamehint", x = 0, y = 0, w = 380, h = 22},
      Field {name = "nameedit", label = gNameEdit, x = 8, y = 28, w = 224, h = 24},
      Label {name = "accounthint", label = "submitaccounthint", x = 0, y = 62, w = 380, h = 22},
      Field {name = "accountedit", label = gAccountEdit, x = 8, y = 90, w = 160, h = 24},
      Field {name = "passedit", label = gPassEdit, password = true, x = 200, y = 90, w = 160, h = 24},
      -- The box's caption stands beside it (a button draws only inside
      -- its own rectangle): for a password kept for this run only, it says so.
      Button {name = "remember", type = kToggle, on = gRemember, x = 0, y = 128,
              graphics = {"ui/checkbox_off_normal", "ui/checkbox_on_normal", "ui/checkbox_off_rollover",
                          "ui/checkbox_on_rollover"},
              sound = "audio/sfx/button_press"},
      Label {name = "rememberlabel", label = gRememberForRun and "submitrememberrun" or "submitremember",
             x = 40, y = 134, w = 340, h = 22},
    },
    Label {name = "submitconnect", label = "submitconnecting", x = 30, y = 150, w = 420, h = 40,
           flags = kHAlignCenter + kVAlignCenter},
    Label {name = "submiterror", label = "", x = 40, y = 110, w = 400, h = 110,
           flags = kHAlignCenter + kVAlignCenter, font = {"__DEFAULT", 17, kRose}},
    PushButton {name = "submiterrorok", label = "ok", x = kCenter, y = 236,
                command = function() SwitchModes(false) end},
    PushButton {name = "submittoserver", label = "submitsend", x = 90, y = 270, default = true,
                command = Send},
    PushButton {name = "cancel", label = "cancel", x = 270, y = 270, close = true, cancel = true},
  }
}
SwitchModes(false)
