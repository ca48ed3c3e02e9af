-- Falling leaves of the elm: a few green and yellow-green leaves drift down
-- from its crown, rocking and turning as they fall, and fade on the grass.
-- Draw it at the tree's position (the centre of its block) every frame.

RequireVelocity()
pSpin = Allocate(2)   -- angle (radians), turning speed (radians per second)
pLife = Allocate(1)   -- seconds since the leaf let go

SetNumParticles(24)
SetTexture("fx/leaf")
SetBlendMode(kBlendNormal)

local halfWidth = GUI_Slider(62)
local top = GUI_Slider(-190)
local bottom = GUI_Slider(-110)
local lifetime = GUI_Slider(7)
local perSecond = GUI_Slider(1.2)

-- Leaves let go anywhere in the crown and fall to the foot of the tree.
pPosition:Init(fRange(Vec2(-halfWidth, top), Vec2(halfWidth, bottom)))
pVelocity:Init(fRange(Vec2(-8, 14), Vec2(8, 20)))
pScale:Init(fRange(0.35, 0.5))
pColor:Init(fPick(Color(0.55, 0.8, 0.35, 0), Color(0.7, 0.85, 0.4, 0), Color(0.85, 0.85, 0.45, 0), Color(0.45, 0.72, 0.32, 0)))
pSpin:Init(fVec(fRange(0, 6.283), fRange(-1.6, 1.6)))
pLife:Init(0)

pLife:Anim(pLife + fTimeScale(1))
pSpin:Anim(pSpin + fTimeScale(fVec(pSpin[2], 0)))
pUp:Anim(f2dRotation(pSpin[1]))
-- The flutter: a small sideways rocking added to the steady fall.
pPosition:Anim(pPosition + fTimeScale(pVelocity + f2dRotation(pLife * 2.1) * 10))
pColor:Anim(fAlpha(pColor, fFade(pLife, 0, 0.6, 1, lifetime - 1.8, 1, 1.2, 0)))
Anim(fExpire(fGreater(pLife, lifetime)))

local rate = NewParticleGenerator()

function Update(seconds)
    CreateParticles(rate(perSecond, seconds * 1000))
end
