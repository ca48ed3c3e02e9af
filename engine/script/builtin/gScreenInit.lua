-- The window framework's message queues. TWindowScript appends delivered
-- messages to gMessageQueue and commands to gCommandQueue while the script
-- runs; the waits below take them from the end.

gCommandQueue = {}
gMessageQueue = {}

-- Waits for one message: the last queued one unless skipQueue is set, else
-- whatever the host delivers before the time-out (nil counts as 0 ms). A
-- command that arrives with the message, or else the last queued command,
-- runs here; its result is what the next wait yields to the host.
function WaitForMessage(timeout, skipQueue)
  local n = table.getn(gMessageQueue)
  if not skipQueue and n > 0 then
    message = table.remove(gMessageQueue, n)
    return message
  end
  local msg, command = HandleGetMessage(timeout)
  if command then
    gYieldResult = command()
  elseif table.getn(gCommandQueue) > 0 then
    gYieldResult = table.remove(gCommandQueue)()
  end
  return msg
end

-- Drains what is pending, then starts with empty queues.
function FlushMessages()
  while HandleGetMessage(1) do
  end
  gCommandQueue = {}
  gMessageQueue = {}
end
