-- The window framework: constants, state and functions on which every
-- window-definition script and the main loop script rely. Built into the
-- program (compiled at build time) and run once in the main window script's
-- state under the chunk name "gScreenInit".
--
-- "LUA_PATH" is the host's script search path, set by the window script
-- before this chunk runs and before every text it runs; the framework keeps it.

-- Alignment bits of the "align" creation key.
kHAlignLeft = 0
kHAlignCenter = 1
kHAlignRight = 2
kVAlignTop = 0
kVAlignCenter = 4
kVAlignBottom = 8

-- Button types (the "type" key of a button).
kPush = 0
kToggle = 1
kRadio = 2
kAllLayers = -1

-- Relative coordinates.
kCenter = 80000
kMax = 160000
kDefault = 128

kPushButtonAlignment = kHAlignCenter + kVAlignCenter
kRadioButtonAlignment = kHAlignLeft + kVAlignCenter
kToggleButtonAlignment = kHAlignCenter + kVAlignCenter

-- Message types (the "type" field of a message).
kGeneric = 0
kCloseWindow = kGeneric + 1
kDefaultAction = kCloseWindow + 1
kButtonPress = kDefaultAction + 1
kPressAnyKey = kButtonPress + 1
kQuitNow = kPressAnyKey + 1
kModalClosed = kQuitNow + 1
kTextEditChanged = kModalClosed + 1
kCommandOnly = kTextEditChanged + 1
kSliderValChanged = kCommandOnly + 1
kSliderMouseUp = kSliderValChanged + 1
kSliderPageUp = kSliderMouseUp + 1
kSliderPageDown = kSliderPageUp + 1
kUserMessageBase = 1000

-- Game-state keys.
kCmdLine = "cmdline"
kLevel = "level"
kSubLevel = "sublevel"
kPause = "pause"
kMute = "mute"
kBreakNow = "breaknow"
kScore = "score"
kGameMode = "gamemode"
kGameOver = "gameover"
kRestartButton = "restartbutton"
kSystemMode = "systemmode"

-- The value a modal call returns.
gReturnValue = nil

-- Setting keys.
kCheatMode = "cheatmode"
kComputerId = "computerid"
kInstallKey = "installkey"
kGameName = "gamename"
kGameVersion = "version"
kEncryptionKey = "encryptionkey"
kHiscoreLocalOnly = "hiscorelocal"
kHiscoreAnonymous = "hiscoreanon"

-- State.
idtable = {}
gParent = {}
gCurrentDefaultStyle = {}
gCurID = 100
gBeginGroup = 0
-- Ids of windows whose close arrived while another window was awaited.
gClosedWindows = {}
-- Filled by the window script's DeliverMessage; taken first in, first out.
gCommandQueue = {}
gMessageQueue = {}
-- The table last handed to DisplayDialog.
gDialogTable = {}

function Color(r, g, b, a)
  return { r / 255, g / 255, b / 255, a and a / 255 or 1 }
end

function FColor(r, g, b, a)
  return { r, g, b, a or 1 }
end

function Push(value)
  table.insert(gParent, 1, value)
end

function Pop()
  table.remove(gParent, 1)
end

-- The body of every window type's closure: creates the window, runs the
-- table's elements inside it and leaves it. A table whose type is unknown
-- creates nothing, its elements included, and leaves the creation stack as
-- it was.
function DoWindow(t)
  t.beginGroup = gBeginGroup
  gBeginGroup = 0
  if GenericCreate(t) then
    MakeDialog(t)
    PopWindow()
  end
end

function DoDialogCommand(index, value)
  value()
end

-- Runs a table's elements in the window on top of the creation stack;
-- styles set by the elements end with the table.
function MakeDialog(t)
  local style = gCurrentDefaultStyle
  if t.name and t.name ~= "" then
    SetWindowName(t.name)
  end
  -- A plain loop, so that an element may wait for messages.
  local n = table.getn(t)
  for i = 1, n do
    DoDialogCommand(i, t[i])
  end
  typename = t.typename
  SetDefaultStyle(style)
  if typename then
    PostCreate(t, typename)
  end
end

-- Called by every window type's function before it returns the closure.
function Creating(typeName, t)
end

function SetBeginGroup(ignored)
  gBeginGroup = 1
end

function BeginGroup()
  return function() SetBeginGroup() end
end

-- The value of a key along the style chain: the table, then the default
-- style and its "parent" tables. A false value counts as absent.
function GetTag(t, key, inner)
  if t[key] then
    return t[key]
  end
  if not inner then
    return GetTag(gCurrentDefaultStyle, key, true)
  end
  if t.parent then
    return GetTag(t.parent, key, true)
  end
  return nil
end

function SetDefaultStyle(style)
  gCurrentDefaultStyle = style
end

function SetStyle(style)
  return function() SetDefaultStyle(style) end
end

function AppendStyle(style)
  return function()
    style.parent = gCurrentDefaultStyle
    SetDefaultStyle(style)
  end
end

function SetFocus(name)
  RealSetFocus(name)
end

function SetDefault(ignored)
  return function() end
end

-- n positions spread evenly across an extent.
local function Spread(n, extent)
  local positions = {}
  for i = 1, n do
    positions[i] = i / (n + 1) * extent
  end
  return positions
end

-- n positions across the width (height) of the window just created.
function DistributeX(n)
  divisor = n + 1
  d = Spread(n, gDialogWidth)
  return d
end

function DistributeY(n)
  return Spread(n, gDialogHeight)
end

-- Waits until the window with the id has closed. A close of another window
-- seen meanwhile is remembered for a later wait on that window.
function WaitForCloseMessage(id)
  while true do
    local msg = WaitForMessage()
    if msg then
      gLastMessage = msg
      if msg.type == kModalClosed then
        if msg.name == id then
          return
        end
        gClosedWindows[msg.name] = true
      end
    end
    if gClosedWindows[id] then
      gClosedWindows[id] = nil
      return
    end
  end
end

-- Opens the script's window as a modal window, waits for it to close and
-- returns the value it set (ModalReturn, CloseWindow, a close button).
function DoModal(scriptName)
  local id = PushModal(scriptName)
  ReadFile(scriptName)
  DoFitToChildren()
  WaitForCloseMessage(id)
  local value = gReturnValue
  gReturnValue = nil
  return value
end

-- Opens the main window of a script and runs until it is popped.
function DoMainWindow(scriptName)
  PushModal(scriptName)
  local depth = GetWindowDepth()
  ReadFile(scriptName)
  DoFitToChildren()
  while true do
    local msg = WaitForMessage()
    if msg then
      gLastMessage = msg
      if GetWindowDepth() < depth then
        return
      end
    end
  end
end

function ModalReturn(value)
  gReturnValue = value
end

-- A splash screen: a movie when one can play, else the image, for the
-- duration (ms); a key press ends it early unless the default style sets
-- "disableAbort".
function DisplaySplash(movieName, imageName, duration)
  local id = PushModal("DisplaySplash")
  local translate = GetTag({}, "translate") or false
  local allow = GetTag({}, "allowInput") or false
  inMovie = StartMovie(movieName, translate, allow)
  local deadline = GetTimer() + duration
  local abortOff = GetTag({}, "disableAbort") or false
  if not inMovie then
    local overlay = GetTag({}, "splashoverlay") or Group({})
    if not imageName or not Bitmap then
      -- Nothing to show (no image, or no image window type): the layer
      -- goes again at once.
      PopModal(id)
      return
    end
    MakeDialog({ Bitmap({ name = "splashimage", image = imageName, autoscale = true, overlay }) })
    UpdateWindow()
    Pause(50)
    UpdateWindow()
    Pause(50)
  end
  if inMovie or ImageLoaded("splashimage") then
    while true do
      local msg = WaitForMessage(1)
      if not inMovie and deadline < GetTimer() then
        break
      end
      if msg then
        if msg.type == kCloseWindow then
          break
        elseif msg.type == kModalClosed then
          if msg.name == id then
            break
          end
          gClosedWindows[msg.name] = true
        elseif not abortOff and msg.type == kPressAnyKey then
          break
        end
      end
      if inMovie and not IsMoviePlaying() then
        break
      end
    end
  end
  if inMovie then
    StopMovie()
  end
  PopModal(id)
end

-- Drains what is pending, then starts with empty queues.
function FlushMessages()
  while HandleGetMessage(1) do
  end
  gCommandQueue = {}
  gMessageQueue = {}
end

-- Waits for one message: the oldest queued one unless skipQueue is set, else
-- whatever the host delivers before the time-out (nil counts as 0 ms). A
-- command that arrives with the message, or else the oldest queued command,
-- runs here; its result is what the next wait yields to the host.
function WaitForMessage(timeout, skipQueue)
  local n = table.getn(gMessageQueue)
  if not skipQueue and n > 0 then
    message = table.remove(gMessageQueue, 1)
    return message
  end
  local msg, command = HandleGetMessage(timeout)
  if command then
    gYieldResult = command()
  elseif table.getn(gCommandQueue) > 0 then
    gYieldResult = table.remove(gCommandQueue, 1)()
  end
  return msg
end

function Yield()
  return coroutine.yield()
end

-- Runs a script of the assets; an error in it ends the caller with that
-- error. (loadfile and a Lua call, so that the script may wait for messages.)
function ReadFile(name)
  local chunk, problem = loadfile("assets/" .. name)
  if not chunk then
    error(problem, 2)
  end
  return chunk()
end

function CloseWindow(value)
  PostMessage(CreateCloseMessage())
  if value then
    ModalReturn(value)
  end
end

function CustomCreator(ignored)
end

function GetString(key, a1, a2, a3, a4, a5)
  return _GetString(key, a1 or "", a2 or "", a3 or "", a4 or "", a5 or "")
end

function SetBitmap(name, imageName, scale)
  _SetBitmap(name, imageName, scale or 1)
end

function PopModal(nameOrId)
  DoPopModal(nameOrId)
end

-- Replaces the contents of the top modal window with a script's.
function SwapToModal(scriptName)
  ClearModalChildren()
  ReadFile(scriptName)
  DoFitToChildren()
end

-- Opens the dialog script T[1] with T readable as gDialogTable; returns its value.
function DisplayDialog(t)
  local scriptName = t[1]
  if not scriptName or scriptName == "" then
    DebugOut("DisplayDialog called with empty script; aborting")
    return
  end
  local id = PushModal(scriptName)
  gDialogTable = t
  ReadFile(scriptName)
  WaitForCloseMessage(id)
  local value = gReturnValue
  gReturnValue = nil
  return value
end

function SelectLayer(layer)
  return function() DoSelectLayer(layer) end
end

-- Elements that run in the current window without a window of their own.
function Group(t)
  return function() MakeDialog(t) end
end

function FitToChildren()
  return function() DoFitToChildren() end
end

-- Waits for the time (ms); with anyKey a key press ends the wait early.
-- Other messages that arrive meanwhile join the end of gMessageQueue.
function Pause(ms, anyKey)
  anyKey = anyKey or false
  local deadline = GetTimer() + ms
  while GetTimer() < deadline do
    local msg = WaitForMessage(deadline - GetTimer(), true)
    if msg then
      if anyKey and msg.type == kPressAnyKey then
        return
      end
      table.insert(gMessageQueue, msg)
    end
  end
end

function SetState(key, value)
  if value == true then
    value = 1
  elseif value == false then
    value = 0
  end
  _SetState(tostring(key), tostring(value))
end

function RegisterHotkey(key, buttonName)
  if key and buttonName then
    _RegisterHotkey(key, buttonName)
  end
end
