-- A new gardener: the name field with "OK" and "Cancel". OK refuses an
-- empty name and a name already in use (whatever its letter case). When the
-- game has no gardener yet (gFirstPlayer), a name must be given: no Cancel.
local function Accept()
  local name = GetLabel("playername")
  name = string.gsub(name, "^%s+", "")
  name = string.gsub(name, "%s+$", "")
  if name == "" then
    MessageBox("newplayertitle", GetString("nameempty"))
    return
  end
  if IsNameInUse(name) then
    MessageBox("newplayertitle", GetString("nameinuse", LiteralText(name)))
    return
  end
  -- A gardener the preferences cannot keep (a full disk, a size limit, a
  -- folder the game may not write in) is not made: the player is told why,
  -- and the dialog closes as Cancel would.
  if not CreateNewUser(name) then
    MessageBox("newplayertitle", GetString("playernotkept", LiteralText(name), GetStorageReason()))
    CloseWindow("cancel")
    return
  end
  CloseWindow("ok")
end

MakeDialog {
  FrontPanel {
    name = "newplayer",
    FrontText {name = "title", label = "newplayertitle", x = 30, y = 30, w = 420, h = 40, size = 30, color = kLeaf},
    FrontText {name = "prompt", label = "newplayerprompt", x = 30, y = 86, w = 420, h = 30, size = 19},
    Bitmap {name = "fieldimage", x = 120, y = 136, image = "ui/textfield_normal"},
    -- Any letter (accented ones too), up to 16 of them: the limit is said.
    TextEdit {name = "playername", x = 134, y = 140, w = 212, h = 28, label = "", length = 16, utf8 = true,
              font = {"__DEFAULT", 20, kInk}, flags = kVAlignCenter},
    FrontText {name = "limit", label = "newplayerlimit", x = 30, y = 180, w = 420, h = 24, size = 15,
               color = kInkSoft},
    FrontButton {name = "ok", label = "ok", x = 50, y = 256, scale = 0.8, default = true, command = Accept},
    FrontButton {name = "cancel", label = "cancel", x = 270, y = 256, scale = 0.8, close = true, cancel = true},
  },
}
if gFirstPlayer then
  -- A name must be given: no Cancel, and OK in the middle.
  EnableWindow("cancel", false)
  SetPosition("ok", 160, 256)
end
SetFocus("playername")
