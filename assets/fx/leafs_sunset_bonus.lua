-- Falling leaves of the red maple at its extra stage: more leaves, in
-- sunset reds, oranges and gold, twirling down from its crown.
-- Draw it at the tree's position (the centre of its block) every frame.

RequireVelocity()
pSpin = Allocate(2)   -- angle (radians), turning speed (radians per second)
pLife = Allocate(1)   -- seconds since the leaf let go

SetNumParticles(44)
SetTexture("fx/leaf_maple")
SetBlendMode(kBlendNormal)

local halfWidth = GUI_Slider(62)
local top = GUI_Slider(-205)
local bottom = GUI_Slider(-85)
local lifetime = GUI_Slider(7)
local perSecond = GUI_Slider(3.0)

-- Leaves let go anywhere in the crown and fall to the foot of the tree.
pPosition:Init(fRange(Vec2(-halfWidth, top), Vec2(halfWidth, bottom)))
pVelocity:Init(fRange(Vec2(-10, 16), Vec2(10, 26)))
pScale:Init(fRange(0.38, 0.55))
pColor:Init(fPick(Color(0.95, 0.36, 0.34, 0), Color(1.0, 0.56, 0.32, 0), Color(1.0, 0.78, 0.35, 0), Color(0.88, 0.3, 0.4, 0), Color(1.0, 0.86, 0.5, 0)))
pSpin:Init(fVec(fRange(0, 6.283), fRange(-2.6, 2.6)))
pLife:Init(0)

pLife:Anim(pLife + fTimeScale(1))
pSpin:Anim(pSpin + fTimeScale(fVec(pSpin[2], 0)))
pUp:Anim(f2dRotation(pSpin[1]))
-- The flutter: a small sideways rocking added to the steady fall.
pPosition:Anim(pPosition + fTimeScale(pVelocity + f2dRotation(pLife * 2.2) * 12))
pColor:Anim(fAlpha(pColor, fFade(pLife, 0, 0.6, 1, lifetime - 1.8, 1, 1.2, 0)))
Anim(fExpire(fGreater(pLife, lifetime)))

local rate = NewParticleGenerator()

function Update(seconds)
    CreateParticles(rate(perSecond, seconds * 1000))
end
