-- Leaves brushed loose: as the gardener runs past a grown bush a few small
-- green leaves flick out round him, turn over and settle, fading. Drawn a
-- few pixels above his feet.

RequireVelocity()
pLife = Allocate(1)   -- seconds since the leaf came loose
pSpin = Allocate(2)   -- angle (radians), turning speed (radians per second)

SetNumParticles(16)
SetTexture("fx/leaf")
SetBlendMode(kBlendNormal)
SetUpGravity(60)

local perSecond = GUI_Slider(7)
local lifetime = GUI_Slider(1.1)

pPosition:Init(fRange(Vec2(-12, -22), Vec2(12, -6)))
pVelocity:Init(fRange(Vec2(-24, -30), Vec2(24, -12)))
pScale:Init(fRange(0.22, 0.34))
pColor:Init(fPick(Color(0.45, 0.72, 0.32, 1), Color(0.55, 0.8, 0.35, 1), Color(0.38, 0.62, 0.3, 1)))
pSpin:Init(fVec(fRange(0, 6.283), fRange(-5, 5)))
pLife:Init(0)

pLife:Anim(pLife + fTimeScale(1))
pSpin:Anim(pSpin + fTimeScale(fVec(pSpin[2], 0)))
pUp:Anim(f2dRotation(pSpin[1]))
pPosition:Anim(pPosition + fTimeScale(pVelocity))
pColor:Anim(fAlpha(pColor, fFade(pLife, 1, lifetime - 0.35, 1, 0.35, 0)))
Anim(fExpire(fGreater(pLife, lifetime)))

local rate = NewParticleGenerator()

function Update(seconds)
    CreateParticles(rate(perSecond, seconds * 1000))
end
