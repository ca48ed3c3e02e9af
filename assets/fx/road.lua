-- Dust: soft puffs of dry earth kicked up round the gardener's boots as he
-- runs over dug ground; they swell, drift up a little and fade. Drawn a few
-- pixels above his feet; the game runs it faster over holes.

RequireVelocity()
pLife = Allocate(1)   -- seconds since the puff rose
pSize = Allocate(1)   -- the puff's full size

SetNumParticles(30)
SetTexture("fx/dust")
SetBlendMode(kBlendNormal)

local perSecond = GUI_Slider(14)
local lifetime = GUI_Slider(0.7)

pPosition:Init(fRange(Vec2(-7, 1), Vec2(7, 5)))
pVelocity:Init(fRange(Vec2(-10, -14), Vec2(10, -5)))
pSize:Init(fRange(0.35, 0.6))
pColor:Init(fPick(Color(0.86, 0.7, 0.5, 0.7), Color(0.93, 0.84, 0.66, 0.6)))
pUp:Init(f2dRotation(fRange(0, 6.283)))
pScale:Init(0.2)
pLife:Init(0)

pLife:Anim(pLife + fTimeScale(1))
pPosition:Anim(pPosition + fTimeScale(pVelocity))
pScale:Anim(pSize * fFade(pLife, 0.4, lifetime, 1))
pColor:Anim(fAlpha(pColor, fFade(pLife, 0.7, 0.2, 0.6, lifetime - 0.2, 0)))
Anim(fExpire(fGreater(pLife, lifetime)))

local rate = NewParticleGenerator()

function Update(seconds)
    CreateParticles(rate(perSecond, seconds * 1000))
end
