-- The player choice: one radio button per gardener (at most ten, in two
-- columns), "New Gardener", "Delete" and "OK", which makes the chosen
-- gardener the current one. The ChoosePlayerWindow hands the list to
-- UpdatePlayerChoices when it opens; the script asks for it again after a
-- change.

-- current: index of the current gardener (-1: none); count: the number of
-- gardeners; names: the first ten names, as plain Lua strings.
function UpdatePlayerChoices(current, count, names)
  for i = 0, 9 do
    local name = names[i + 1]
    EnableWindow("button" .. i, name ~= nil)
    EnableWindow("name" .. i, name ~= nil)
    if name then
      SetLabel("name" .. i, LiteralText(name))
    end
  end
  if current >= 0 and current < 10 then
    SetButtonToggleState("button" .. current, true)
  end
  EnableWindow("deleteplayer", count > 0)
  EnableWindow("empty", count == 0)
end

local function NewPlayer()
  if GetNumUsers() >= 10 then
    MessageBox("newplayertitle", GetString("namefull"))
    return
  end
  DoModal("scripts/newplayer.lua")
  SetPlayerChoices()
end

local function DeletePlayer()
  if GetNumUsers() == 0 then
    return
  end
  local index = GetCurrentSelectedUser()
  local name = GetSelectedPlayerName()
  -- Return keeps the gardener: deleting cannot be undone.
  local answer = MessageBox("deleteplayertitle", GetString("deleteplayerconfirm", LiteralText(name)), true, "no")
  if answer ~= "yes" then
    return
  end
  -- The gardener goes whole, with his scores and his garden; a row that
  -- cannot go (a full disk) keeps him whole. What cannot go at once goes at
  -- the next start, and the player is told.
  if DeleteUser(index) then
    local problem = GetDeleteProblem()
    if problem ~= "" then
      MessageBox("deleteplayertitle", problem)
    end
  else
    MessageBox("deleteplayertitle", GetString("playernotdeleted", LiteralText(name), GetStorageReason()))
  end
  SetPlayerChoices()
  -- The menu behind greets the gardener who is current now, and nobody once
  -- the last one has gone (a new name is then asked for under it).
  if SetWelcomeName then
    SetWelcomeName()
  end
end

local function Choose()
  if GetNumUsers() > 0 then
    SetCurrentUser(GetCurrentSelectedUser())
  end
  CloseWindow("ok")
end

local rows = {}
for i = 0, 9 do
  -- Five rows in each of two columns.
  local column = 0
  if i >= 5 then
    column = 1
  end
  local x = 40 + column * 204
  local y = 94 + (i - column * 5) * 32
  if i == 0 then
    table.insert(rows, BeginGroup())
  end
  table.insert(rows, Button {
    name = "button" .. i, x = x, y = y, type = kRadio,
    graphics = {"ui/radio_off_normal", "ui/radio_on_normal", "ui/radio_off_rollover", "ui/radio_on_rollover"},
    sound = "audio/sfx/button_press",
  })
  -- A name too long for its place ends in "...".
  table.insert(rows, Text {name = "name" .. i, label = "# ", x = x + 36, y = y, w = 160, h = 32, ellipsis = true,
                           flags = kHAlignLeft + kVAlignCenter, font = {"__DEFAULT", 19, kInk}})
end

MakeDialog {
  FrontPanel {
    type = ChoosePlayerWindow,
    name = "chooseplayer",
    FrontText {name = "title", label = "chooseplayertitle", x = 30, y = 26, w = 420, h = 38, size = 28, color = kLeaf},
    FrontText {name = "hint", label = "chooseplayerhint", x = 30, y = 62, w = 420, h = 26, size = 16,
               color = kInkSoft},
    FrontText {name = "empty", label = "noplayers", x = 30, y = 130, w = 420, h = 60, size = 18},
    Group(rows),
    -- Three buttons inside the frame. Return chooses; Escape closes and keeps
    -- the current gardener.
    FrontButton {name = "newplayer", label = "newplayer", x = 36, y = 256, scale = 0.66, size = 17,
                 command = NewPlayer},
    FrontButton {name = "deleteplayer", label = "deleteplayer", x = 174, y = 256, scale = 0.66, size = 17,
                 command = DeletePlayer},
    FrontButton {name = "ok", label = "ok", x = 312, y = 256, scale = 0.66, size = 17, default = true,
                 command = Choose},
    Button {name = "close", x = 0, y = 0, w = 0, h = 0, close = true, cancel = true},
  },
}
