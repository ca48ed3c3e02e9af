-- Falling blossom of the jacaranda: violet and lilac petals float down from
-- its crown in a soft, steady drift.
-- Draw it at the tree's position (the centre of its block) every frame.

RequireVelocity()
pSpin = Allocate(2)   -- angle (radians), turning speed (radians per second)
pLife = Allocate(1)   -- seconds since the leaf let go

SetNumParticles(36)
SetTexture("fx/petal")
SetBlendMode(kBlendNormal)

local halfWidth = GUI_Slider(82)
local top = GUI_Slider(-170)
local bottom = GUI_Slider(-105)
local lifetime = GUI_Slider(7.5)
local perSecond = GUI_Slider(2.2)

-- Leaves let go anywhere in the crown and fall to the foot of the tree.
pPosition:Init(fRange(Vec2(-halfWidth, top), Vec2(halfWidth, bottom)))
pVelocity:Init(fRange(Vec2(-10, 14), Vec2(10, 22)))
pScale:Init(fRange(0.3, 0.45))
pColor:Init(fPick(Color(0.72, 0.58, 0.92, 0), Color(0.8, 0.66, 0.95, 0), Color(0.66, 0.52, 0.86, 0), Color(0.9, 0.76, 0.96, 0)))
pSpin:Init(fVec(fRange(0, 6.283), fRange(-2.0, 2.0)))
pLife:Init(0)

pLife:Anim(pLife + fTimeScale(1))
pSpin:Anim(pSpin + fTimeScale(fVec(pSpin[2], 0)))
pUp:Anim(f2dRotation(pSpin[1]))
-- The flutter: a small sideways rocking added to the steady fall.
pPosition:Anim(pPosition + fTimeScale(pVelocity + f2dRotation(pLife * 2.4) * 12))
pColor:Anim(fAlpha(pColor, fFade(pLife, 0, 0.6, 1, lifetime - 1.8, 1, 1.2, 0)))
Anim(fExpire(fGreater(pLife, lifetime)))

local rate = NewParticleGenerator()

function Update(seconds)
    CreateParticles(rate(perSecond, seconds * 1000))
end
