-- Money effect, coins: while the money counter counts up, little coins hop
-- out of it, tumble and drop back, fading as they fall. Drawn at the counter.

RequireVelocity()
SetUpGravity(160)
pLife = Allocate(1)   -- seconds since the coin hopped out
pSize = Allocate(1)   -- the coin's size

SetNumParticles(24)
SetTexture("fx/coin")
SetBlendMode(kBlendNormal)

local perSecond = GUI_Slider(12)

pPosition:Init(fRange(Vec2(-18, -2), Vec2(18, 2)))
pVelocity:Init(fRange(Vec2(-30, -95), Vec2(30, -70)))
pColor:Init(fPick(Color(1, 0.92, 0.55, 1), Color(1, 0.85, 0.45, 1)))
pSize:Init(fRange(0.45, 0.7))
pUp:Init(f2dRotation(fRange(-0.5, 0.5)))
pScale:Init(0)
pLife:Init(0)

pLife:Anim(pLife + fTimeScale(1))
pPosition:Anim(pPosition + fTimeScale(pVelocity))
pScale:Anim(pSize * fFade(pLife, 0, 0.08, 1, 0.7, 1, 0.9, 0.6))
pColor:Anim(fAlpha(pColor, fFade(pLife, 1, 0.5, 1, 0.9, 0)))
Anim(fExpire(fGreater(pLife, 0.9)))

local rate = NewParticleGenerator()

function Update(seconds)
    CreateParticles(rate(perSecond, seconds * 1000))
end
