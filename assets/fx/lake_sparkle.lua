-- Sparkles on the lake: tiny cool glints that wink on the water round a
-- point, one now and then, without drifting. Draw it at the point of the
-- water to sparkle.

pLife = Allocate(1)   -- seconds since the glint appeared
pSize = Allocate(1)   -- the glint's full size

SetNumParticles(16)
SetTexture("fx/sparkle")
SetBlendMode(kBlendAdditiveAlpha)

local radius = GUI_Slider(56)
local perSecond = GUI_Slider(2.5)

pPosition:Init(f2dRadius(fRange(0, radius)))
pColor:Init(fPick(Color(0.85, 0.95, 1, 1), Color(1, 1, 0.92, 1), Color(0.75, 0.9, 1, 1)))
pSize:Init(fRange(0.25, 0.55))
pUp:Init(f2dRotation(fRange(0, 6.283)))
pScale:Init(0)
pLife:Init(0)

pLife:Anim(pLife + fTimeScale(1))
-- Winks: grows in a fifth of a second, shrinks away again.
pScale:Anim(pSize * fFade(pLife, 0, 0.2, 1, 0.15, 1, 0.45, 0))
pColor:Anim(fAlpha(pColor, fFade(pLife, 1, 0.35, 1, 0.45, 0)))
Anim(fExpire(fGreater(pLife, 0.8)))

local rate = NewParticleGenerator()

function Update(seconds)
    CreateParticles(rate(perSecond, seconds * 1000))
end
