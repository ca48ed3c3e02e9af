-- Falling leaves of the red maple: red and orange maple leaves twirl down
-- from its crown.
-- Draw it at the tree's position (the centre of its block) every frame.

RequireVelocity()
pSpin = Allocate(2)   -- angle (radians), turning speed (radians per second)
pLife = Allocate(1)   -- seconds since the leaf let go

SetNumParticles(24)
SetTexture("fx/leaf_maple")
SetBlendMode(kBlendNormal)

local halfWidth = GUI_Slider(58)
local top = GUI_Slider(-200)
local bottom = GUI_Slider(-90)
local lifetime = GUI_Slider(7)
local perSecond = GUI_Slider(1.3)

-- Leaves let go anywhere in the crown and fall to the foot of the tree.
pPosition:Init(fRange(Vec2(-halfWidth, top), Vec2(halfWidth, bottom)))
pVelocity:Init(fRange(Vec2(-8, 14), Vec2(8, 20)))
pScale:Init(fRange(0.35, 0.5))
pColor:Init(fPick(Color(0.9, 0.35, 0.35, 0), Color(0.95, 0.5, 0.35, 0), Color(0.85, 0.28, 0.38, 0), Color(0.98, 0.62, 0.38, 0)))
pSpin:Init(fVec(fRange(0, 6.283), fRange(-2.2, 2.2)))
pLife:Init(0)

pLife:Anim(pLife + fTimeScale(1))
pSpin:Anim(pSpin + fTimeScale(fVec(pSpin[2], 0)))
pUp:Anim(f2dRotation(pSpin[1]))
-- The flutter: a small sideways rocking added to the steady fall.
pPosition:Anim(pPosition + fTimeScale(pVelocity + f2dRotation(pLife * 2.0) * 11))
pColor:Anim(fAlpha(pColor, fFade(pLife, 0, 0.6, 1, lifetime - 1.8, 1, 1.2, 0)))
Anim(fExpire(fGreater(pLife, lifetime)))

local rate = NewParticleGenerator()

function Update(seconds)
    CreateParticles(rate(perSecond, seconds * 1000))
end
