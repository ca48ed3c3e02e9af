-- What the overview's two pages share (scripts/overview_main.lua and
-- scripts/overview_stat.lua): calling the game, swapping one page for the
-- other in the same modal layer, and leaving for the garden.

-- Calls a function of the game when the game offers it (a page opened
-- without a garden calls nothing).
function OverviewCall(name, a)
  local f = _G[name]
  if f then return f(a) end
end

-- Leaving the overview: the garden's overview flag goes back; the modal
-- layer closes (the button's close) and the garden takes the input again.
function LeaveOverview()
  OverviewCall("CPP_SetOverviewState", false)
end

-- Replaces the page shown with another page's script.
function SwapOverviewPage(scriptName)
  SwapToModal(scriptName)
end

-- The two buttons at the foot of a page: to the other page (with the page
-- turn's sound) and back to the garden.
function OverviewPageButtons(name, label, otherPage)
  return Group {
    FrontButton {name = name, label = label, x = 424, y = 516, scale = 0.8, size = 17,
                 sound = "audio/sfx/beta_build/main_buttons_swap_overview",
                 command = function() SwapOverviewPage(otherPage) end},
    FrontButton {name = "back", label = "OverviewBack", x = 596, y = 516, scale = 0.8, size = 16, close = true,
                 default = true, cancel = true, command = LeaveOverview},
  }
end
