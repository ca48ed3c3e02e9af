-- Asked to close the window during a game: the player decides. Leaving
-- saves the garden (the quit ends the game through the main loop); staying
-- goes back to the garden.
if not gQuitVerifyOpen then
  gQuitVerifyOpen = true
  local answer = MessageBox("quitverifytitle", GetString("quitverifytext"), true)
  gQuitVerifyOpen = nil
  if answer == "yes" then
    PostMessage(CreateNamedMessage(kQuitNow, "quit"))
  end
end
