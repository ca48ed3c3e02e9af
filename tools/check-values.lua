-- Checks the garden's values files against the list of their keys.
--
--   lua5.1 tools/check-values.lua <key list> <values folder>
--
-- The key list names, one key a line, the file, the table path (dotted; a
-- number is a list index), the key and its tags: "period" for a time that
-- must not be 0, "min:<key>" for the lower end of a range whose upper end is
-- the other key (whichever of the two the file lists first). Every problem is
-- printed on a line of its own: a file that does not run, a missing table or
-- key, a value that is not a number (or is NaN), a value outside the 32-bit
-- range, a range whose lower end is above its upper end, a zero period.
-- Exits with 1 when anything was printed. Plain Lua 5.1.

local INT_MIN, INT_MAX = -2147483648, 2147483647

local function trunc(v)
    if v < 0 then return math.ceil(v) end
    return math.floor(v)
end

local function split(text, sep)
    local parts = {}
    for part in string.gmatch(text, "[^" .. sep .. "]+") do
        table.insert(parts, part)
    end
    return parts
end

local listName, folder = arg[1], arg[2]
if not listName or not folder then
    io.stderr:write("usage: lua5.1 check-values.lua <key list> <values folder>\n")
    os.exit(2)
end

local list = io.open(listName, "r")
if not list then
    io.stderr:write("cannot open " .. listName .. "\n")
    os.exit(2)
end

local problems = 0
local function report(text)
    print(text)
    problems = problems + 1
end

-- Each values file runs once, in an environment of its own.
local files = {}
local function load(name)
    if files[name] == nil then
        local env = {}
        local chunk, err = loadfile(folder .. "/" .. name)
        if chunk then
            setfenv(chunk, env)
            local ok, runErr = pcall(chunk)
            if not ok then chunk, err = nil, runErr end
        end
        if chunk then
            files[name] = env
        else
            report(name .. ": does not run: " .. tostring(err))
            files[name] = false
        end
    end
    return files[name]
end

-- The table at a dotted path, or nil and the first missing part.
local function lookup(env, path)
    local t, walked = env, nil
    for _, part in ipairs(split(path, ".")) do
        local key = tonumber(part) or part
        walked = walked and (walked .. "." .. part) or part
        t = t[key]
        if type(t) ~= "table" then return nil, walked end
    end
    return t
end

local missingTables = {}
-- A key's value as the game reads it, or nil after reporting why it cannot.
local function number(name, env, path, key)
    local t, missing = lookup(env, path)
    if not t then
        if not missingTables[name .. missing] then
            missingTables[name .. missing] = true
            report(name .. ": table " .. missing .. " is missing")
        end
        return nil
    end
    local v = t[key]
    local where = name .. ": " .. path .. "." .. key
    if v == nil then
        report(where .. " is missing")
        return nil
    end
    if type(v) ~= "number" then
        report(where .. " is a " .. type(v) .. ", not a number")
        return nil
    end
    if v ~= v then
        report(where .. " is NaN")
        return nil
    end
    v = trunc(v)
    if v < INT_MIN or v > INT_MAX then
        report(where .. " = " .. string.format("%.17g", v) .. " is outside the 32-bit range")
        return nil
    end
    return v
end

for line in list:lines() do
    if not string.find(line, "^%s*#") and string.find(line, "%S") then
        local fields = split(line, " ")
        local name, path, key = fields[1], fields[2], fields[3]
        local env = load(name)
        if env then
            local v = number(name, env, path, key)
            for i = 4, table.getn(fields) do
                local tag = fields[i]
                if tag == "period" and v == 0 then
                    report(name .. ": " .. path .. "." .. key .. " is a period of 0")
                end
                local maxKey = string.match(tag, "^min:(.+)$")
                if maxKey and v then
                    local t = lookup(env, path)
                    local max = t and t[maxKey]
                    if type(max) == "number" and max == max and v > trunc(max) then
                        report(name .. ": " .. path .. "." .. key .. " (" .. v .. ") is above " .. maxKey ..
                               " (" .. trunc(max) .. ")")
                    end
                end
            end
        end
    end
end
list:close()

if problems > 0 then os.exit(1) end
print("values files: every key present and sound")
