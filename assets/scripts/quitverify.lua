-- Asked to close the window during a game: the player decides. Leaving
-- saves the garden (a save that fails is told before the game ends) and
-- the quit ends the game through the main loop; staying
-- goes back to the garden. The main loop sets "gQuitVerifyPause" ("pause"
-- while a garden runs unpaused: it stands still while the player reads) and
-- "gQuitVerifyText" (the tutorial's garden is not kept).
if not gQuitVerifyOpen then
  gQuitVerifyOpen = true
  local pause = gQuitVerifyPause == "pause" and CPP_SetPause
  if pause then CPP_SetPause(true) end
  local answer = MessageBox("quitverifytitle", GetString(gQuitVerifyText or "quitverifytext"), true)
  gQuitVerifyOpen = nil
  if answer == "yes" then
    SaveGardenBeforeLeaving()
    PostMessage(CreateNamedMessage(kQuitNow, "quit"))
  elseif pause and CPP_SetPause then
    CPP_SetPause(false)
  end
end
