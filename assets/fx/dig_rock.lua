-- Digging: lumps of soil and little stones jump from where the shovel bites,
-- just in front of the gardener on his left, arc up and drop back onto the
-- ground, fading as they land. Drawn at the gardener's feet while he digs.

RequireVelocity()
pLife = Allocate(1)   -- seconds since the lump flew up
pSpin = Allocate(1)   -- turning speed (radians per second)

SetNumParticles(40)
SetTexture("fx/clod")
SetBlendMode(kBlendNormal)
SetUpGravity(320)

local perSecond = GUI_Slider(26)
local lifetime = GUI_Slider(0.75)

pPosition:Init(fRange(Vec2(-10, -3), Vec2(-2, 1)))
pVelocity:Init(fRange(Vec2(-35, -110), Vec2(55, -60)))
pScale:Init(fRange(0.3, 0.6))
pColor:Init(fPick(Color(0.72, 0.5, 0.33, 1), Color(0.6, 0.42, 0.28, 1), Color(0.82, 0.74, 0.62, 1)))
pUp:Init(f2dRotation(fRange(0, 6.283)))
pSpin:Init(fRange(-8, 8))
pLife:Init(0)

pLife:Anim(pLife + fTimeScale(1))
pPosition:Anim(pPosition + fTimeScale(pVelocity))
pUp:Anim(f2dRotation(pLife * pSpin))
pColor:Anim(fAlpha(pColor, fFade(pLife, 1, lifetime - 0.2, 1, 0.2, 0)))
Anim(fExpire(fGreater(pLife, lifetime)))

local rate = NewParticleGenerator()

function Update(seconds)
    CreateParticles(rate(perSecond, seconds * 1000))
end
