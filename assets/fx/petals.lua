-- Falling petals: blossom petals drift down over the garden, fluttering in
-- small loops and turning as they fall, and fade away before they land.
-- Draw it at the top middle of the area it covers (800 pixels wide).

RequireVelocity()
pSpin = Allocate(2)   -- angle (radians), turning speed (radians per second)
pLife = Allocate(1)   -- seconds since the petal appeared

SetNumParticles(60)
SetTexture("fx/petal")
SetBlendMode(kBlendNormal)

local halfWidth = GUI_Slider(400)
local lifetime = GUI_Slider(9)
local perSecond = GUI_Slider(4)

pPosition:Init(fRange(Vec2(-halfWidth, -24), Vec2(halfWidth, 0)))
pVelocity:Init(fRange(Vec2(-16, 42), Vec2(12, 70)))
pScale:Init(fRange(0.55, 1.0))
pColor:Init(fPick(Color(1, 0.8, 0.87, 0), Color(1, 0.95, 0.88, 0), Color(0.97, 0.7, 0.82, 0), Color(1, 0.88, 0.93, 0)))
pSpin:Init(fVec(fRange(0, 6.283), fRange(-2.4, 2.4)))
pLife:Init(0)

pLife:Anim(pLife + fTimeScale(1))
pSpin:Anim(pSpin + fTimeScale(fVec(pSpin[2], 0)))
pUp:Anim(f2dRotation(pSpin[1]))
-- The flutter: a small loop added to the steady drift.
pPosition:Anim(pPosition + fTimeScale(pVelocity + f2dRotation(pLife * 2.3) * 16))
pColor:Anim(fAlpha(pColor, fFade(pLife, 0, 0.8, 0.95, lifetime - 2.3, 0.95, 1.5, 0)))
Anim(fExpire(fGreater(pLife, lifetime)))

local rate = NewParticleGenerator()

function Update(seconds)
    CreateParticles(rate(perSecond, seconds * 1000))
end
