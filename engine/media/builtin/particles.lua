-- The particle base script: run in every particle system's Lua state before
-- an effect script. It gives effects their vocabulary. Arithmetic on particle
-- members and values builds expression trees (never numbers); Init and Anim
-- compile those trees into the system's programs, run per particle when it is
-- born and on every update. Comparisons are written fLess, fLessEqual,
-- fGreater and fGreaterEqual: Lua's own comparison operators only yield
-- true or false.

-- Blend modes of the renderer, and the renderer option that sets one.
kBlendNormal = 0
kBlendOpaque = 1
kBlendAdditiveAlpha = 2
kBlendSubtractive = 3
kBlendMultiplicative = 4
kBlendMode = "blendmode"

-- An operator node: {cmd = operator name, params = operands}.
function CreateValue(name, args)
    local value = {cmd = name, params = args}
    setmetatable(value, ValueMT)
    return value
end

-- The handlers that turn arithmetic into nodes. Unary minus takes its one
-- operand only (the engine also hands the handler a nil).
local function Operators(mt)
    mt.__lt = function(...) return CreateValue("lt", arg) end
    mt.__le = function(...) return CreateValue("le", arg) end
    mt.__add = function(...) return CreateValue("add", arg) end
    mt.__sub = function(...) return CreateValue("sub", arg) end
    mt.__div = function(...) return CreateValue("div", arg) end
    mt.__mul = function(...) return CreateValue("mul", arg) end
    mt.__unm = function(a) return CreateValue("unm", {a}) end
end

ValueMT = {}
Operators(ValueMT)
ValueMT.__index = function(value, key)
    if type(key) == "number" then
        return CreateValue("vindex", {value, key})
    end
    return ValueMT[key]
end

-- Members: member[k] reads component k of the particle's record member.
Operators(ParticleMemberMT)
ParticleMemberMT.__index = function(member, key)
    if type(key) == "number" then
        local base = GetParticleMemberParts(member)
        return CreateValue("index", {base, key})
    end
    return ParticleMemberMT[key]
end

-- member:Init(value): the member is set from value when a particle is born.
function ParticleMemberMT.Init(member, value)
    local base, size = GetParticleMemberParts(member)
    CompileParameters({CreateValue("assign", {value, base, size})})
    AccumulateInitStream()
end

-- member:Anim(value): the member is set from value on every update.
function ParticleMemberMT.Anim(member, value)
    local base, size = GetParticleMemberParts(member)
    CompileParameters({CreateValue("assign", {value, base, size})})
    AccumulateAnimStream()
end

function fGreater(a, b) return fLess(b, a) end
function fGreaterEqual(a, b) return fLessEqual(b, a) end

-- Statements compiled for their effect (fExpire, fDebug, ...).
function Init(statement)
    CompileParameters({statement})
    AccumulateInitStream()
end

function Anim(statement)
    CompileParameters({statement})
    AccumulateAnimStream()
end

-- Compiles each element in order; returns their sizes, indexed alike.
function CompileParameters(list)
    local sizes = {}
    table.foreachi(list, function(i, value)
        sizes[i] = CompileParam(value)
    end)
    return sizes
end

-- Creates n particles, then calls the effect's Create.
function Spawn(n)
    CreateParticles(n)
    Create()
end

-- Constant values.
function Value(x)
    local v = {x}
    setmetatable(v, ValueMT)
    return v
end

function Vec2(x, y)
    local v = {x, y}
    setmetatable(v, ValueMT)
    return v
end

function Vec3(x, y, z)
    local v = {x, y, z}
    setmetatable(v, ValueMT)
    return v
end

function Color(r, g, b, a)
    local v = {r, g, b, a}
    setmetatable(v, ValueMT)
    return v
end

function SetBlendMode(mode)
    SetRendererOption1(kBlendMode, mode)
end

-- A rate function: called with particles per second and the milliseconds
-- passed, it answers how many particles are due. What is not yet a whole
-- particle carries over to the next call.
function NewParticleGenerator()
    local accumulated = 0
    local rate = function(perSecond, ms)
        accumulated = accumulated + ms
        local count = math.floor(accumulated / 1000 * perSecond)
        if count > 0 then
            accumulated = accumulated - math.floor(count * 1000 / perSecond)
        end
        return count
    end
    ParticlesPerSecond = rate
    return rate
end

-- A function of the elapsed seconds that answers true once the given time
-- has run out (on the call after the one that used it up).
function NewTimeout(seconds)
    local remaining = seconds
    return function(elapsed)
        if remaining < 0 then
            return true
        end
        remaining = remaining - elapsed
        return false
    end
end

function SetTexture(name)
    _SetTexture(name)
end

function RequireVelocity()
    if not pVelocity then
        pVelocity = Allocate(2)
    end
end

-- Every update the velocity gains accel times the elapsed seconds along y
-- (screen y grows downwards).
function SetUpGravity(accel)
    RequireVelocity()
    pVelocity:Anim(pVelocity + fTimeScale(Vec2(0, accel)))
end

-- The effect replaces it; called with the elapsed seconds.
function Update()
end

-- Marks for an effect editor: in the game they give back their defaults.
function GUI_Slider(default) return default end
function GUI_Texture(default) return default end
function GUI_Select(default) return default end
function GUI_PickTexture(default) return default end
function GUI_ColorPick(r, g, b, a) return r, g, b, a end
function GUI_Graph(t) return t end
