-- The library every animated sprite runs before its animation's own script:
-- frame lists with a frame delay, fades, pauses and the short names that
-- animation scripts call. Frame numbers count from 1.
alpha = 1
alphadelta = 0
alphacount = 0
local framedelay = 16

function delay(ms)
  framedelay = ms
end

function pause(ms)
  WaitLuaNextFrame(ms)
end

function showFrame()
  WaitLuaNextFrame(framedelay)
end

function fadeout(n)
  alphadelta = -alpha / n
  alphacount = n
end

function fadein(n)
  alphadelta = (1 - alpha) / n
  alphacount = n
end

function setAlpha(a)
  alpha = a
  SetAlpha(a)
end

function frames(t)
  SetFrameList(t)
  for i = 1, table.getn(t) do
    frame = t[i]
    if alphacount ~= 0 then
      alpha = alpha + alphadelta
      SetAlpha(alpha)
      alphacount = alphacount - 1
      if alphacount == 0 then
        alphadelta = 0
      end
    end
    SetCurrentFrame(frame - 1)
    WaitLuaNextFrame(framedelay)
  end
end

function loop(n, t)
  for i = 1, n do
    frames(t)
  end
end

-- Switches to another animation and plays one of its functions ("DoAnim"
-- unless t.anim names another). The function is looked up by name after
-- the animation's script ran; its name never becomes code.
function run(t)
  local name = t[1]
  local image = t.image or ""
  local mask = t.mask or ""
  local anim = t.anim or "DoAnim"
  if Load(name, image, mask) then
    local chunk = loadstring(GetScript())
    if chunk then
      chunk()
      local f = _G[anim]
      f()
    end
  end
end

function die()
  Die()
end

function halt()
  Pause(true, -1)
end

function isPlaying(depth)
  return IsPlaying(depth or -1)
end

function endReferences()
end

function stop(depth)
  Pause(true, depth or -1)
end

function random(low, high)
  return Random(low, high)
end
