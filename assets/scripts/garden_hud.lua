-- The garden's HUD, run inside the garden screen's window by
-- scripts/garden.lua. The garden screen finds these buttons by name and
-- hands them to the HUD controller: the dig-or-drop choice (hidden until
-- the gardener asks), the shop list's scroll buttons and the bench's
-- orientation buttons (hidden until a bench is placed).

-- A HUD button: the leaf-green pill with a label; its command calls the
-- HUD's "CPP_" function through call, when the build has the function.
local function HudButton(name, label, x, y, call)
  return FrontButton {name = name, label = label, x = x, y = y, scale = 0.6, size = 15, command = call}
end

-- The bench's orientation buttons all end the orientation choice.
local function BenchTurn(orientation)
  return function()
    if CPP_HideBenchOrientation then CPP_HideBenchOrientation(true, orientation) end
  end
end

MakeDialog {
  -- The dig-or-drop choice, low on the screen.
  HudButton("DigButton", "ok", 160, 520, function() if CPP_StateDig then CPP_StateDig() end end),
  HudButton("DropButton", "done", 290, 520, function() if CPP_StateDrop then CPP_StateDrop() end end),
  HudButton("DestroyButton", "quit", 420, 520, function() if CPP_StateDestroy then CPP_StateDestroy() end end),
  HudButton("CancelButton", "cancel", 550, 520, function() if CPP_StateCancel then CPP_StateCancel() end end),
  -- The bench's orientation.
  HudButton("BenchUpButton", "yes", 200, 470, BenchTurn("up")),
  HudButton("BenchDownButton", "yes", 300, 470, BenchTurn("down")),
  HudButton("BenchLeftButton", "yes", 400, 470, BenchTurn("left")),
  HudButton("BenchRightButton", "yes", 500, 470, BenchTurn("right")),
  -- The shop list's scroll buttons sit in the shop panel, which the HUD
  -- slides in; parked out of sight until then.
  Window {
    name = "ShopScroll", x = 2000, y = 2000, w = 520, h = 40,
    HudButton("ScrollFFLeftButton", "hiscoreprevious", 0, 0,
              function() if CPP_DecreaseShopIndexFF then CPP_DecreaseShopIndexFF() end end),
    HudButton("ScrollLeftButton", "hiscoreprevious", 130, 0,
              function() if CPP_DecreaseShopIndex then CPP_DecreaseShopIndex() end end),
    HudButton("ScrollRightButton", "hiscorenext", 260, 0,
              function() if CPP_IncreaseShopIndex then CPP_IncreaseShopIndex() end end),
    HudButton("ScrollFFRightButton", "hiscorenext", 390, 0,
              function() if CPP_IncreaseShopIndexFF then CPP_IncreaseShopIndexFF() end end),
  },
}
