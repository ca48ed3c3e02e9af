-- Garden sparkle: warm twinkles that bloom around a point, rise a little and
-- fade, for a flower in bloom or a reward. Draw it at the point to sparkle.

RequireVelocity()
pLife = Allocate(1)   -- seconds since the twinkle appeared
pSize = Allocate(1)   -- the twinkle's full size

SetNumParticles(60)
SetTexture("fx/sparkle")
SetBlendMode(kBlendAdditiveAlpha)

local radius = GUI_Slider(36)
local perSecond = GUI_Slider(18)

pPosition:Init(f2dRadius(fRange(4, radius)))
pVelocity:Init(fRange(Vec2(-6, -26), Vec2(6, -12)))
pColor:Init(fPick(Color(1, 0.93, 0.6, 1), Color(1, 0.98, 0.85, 1), Color(1, 0.8, 0.88, 1)))
pSize:Init(fRange(0.5, 1.1))
pUp:Init(f2dRotation(fRange(0, 6.283)))
pScale:Init(0)
pLife:Init(0)

pLife:Anim(pLife + fTimeScale(1))
pPosition:Anim(pPosition + fTimeScale(pVelocity))
-- Blooms in a quarter second, holds, then shrinks away.
pScale:Anim(pSize * fFade(pLife, 0, 0.25, 1, 0.35, 1, 0.6, 0))
pColor:Anim(fAlpha(pColor, fFade(pLife, 1, 0.6, 1, 0.6, 0)))
Anim(fExpire(fGreater(pLife, 1.2)))

local rate = NewParticleGenerator()

function Update(seconds)
    CreateParticles(rate(perSecond, seconds * 1000))
end
