-- Falling needles of the cedar of Lebanon: small blue-green and russet sprigs
-- drop from its tiers now and then, turning as they fall.
-- Draw it at the tree's position (the centre of its block) every frame.

RequireVelocity()
pSpin = Allocate(2)   -- angle (radians), turning speed (radians per second)
pLife = Allocate(1)   -- seconds since the leaf let go

SetNumParticles(20)
SetTexture("fx/leaf_needles")
SetBlendMode(kBlendNormal)

local halfWidth = GUI_Slider(70)
local top = GUI_Slider(-170)
local bottom = GUI_Slider(-60)
local lifetime = GUI_Slider(6)
local perSecond = GUI_Slider(1.0)

-- Leaves let go anywhere in the crown and fall to the foot of the tree.
pPosition:Init(fRange(Vec2(-halfWidth, top), Vec2(halfWidth, bottom)))
pVelocity:Init(fRange(Vec2(-5, 20), Vec2(5, 30)))
pScale:Init(fRange(0.3, 0.42))
pColor:Init(fPick(Color(0.35, 0.6, 0.55, 0), Color(0.45, 0.68, 0.6, 0), Color(0.75, 0.55, 0.38, 0)))
pSpin:Init(fVec(fRange(0, 6.283), fRange(-2.4, 2.4)))
pLife:Init(0)

pLife:Anim(pLife + fTimeScale(1))
pSpin:Anim(pSpin + fTimeScale(fVec(pSpin[2], 0)))
pUp:Anim(f2dRotation(pSpin[1]))
-- The flutter: a small sideways rocking added to the steady fall.
pPosition:Anim(pPosition + fTimeScale(pVelocity + f2dRotation(pLife * 2.6) * 6))
pColor:Anim(fAlpha(pColor, fFade(pLife, 0, 0.6, 1, lifetime - 1.8, 1, 1.2, 0)))
Anim(fExpire(fGreater(pLife, lifetime)))

local rate = NewParticleGenerator()

function Update(seconds)
    CreateParticles(rate(perSecond, seconds * 1000))
end
