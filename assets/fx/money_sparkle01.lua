-- Money effect, first sparkle: warm twinkles blooming around the money
-- counter while it counts up. Drawn at the counter.

RequireVelocity()
pLife = Allocate(1)   -- seconds since the twinkle appeared
pSize = Allocate(1)   -- the twinkle's full size

SetNumParticles(30)
SetTexture("fx/sparkle")
SetBlendMode(kBlendAdditiveAlpha)

local perSecond = GUI_Slider(16)

pPosition:Init(fRange(Vec2(-26, -12), Vec2(26, 10)))
pVelocity:Init(fRange(Vec2(-4, -18), Vec2(4, -8)))
pColor:Init(fPick(Color(1, 0.9, 0.5, 1), Color(1, 0.97, 0.8, 1)))
pSize:Init(fRange(0.35, 0.75))
pUp:Init(f2dRotation(fRange(0, 6.283)))
pScale:Init(0)
pLife:Init(0)

pLife:Anim(pLife + fTimeScale(1))
pPosition:Anim(pPosition + fTimeScale(pVelocity))
pScale:Anim(pSize * fFade(pLife, 0, 0.15, 1, 0.3, 1, 0.55, 0))
Anim(fExpire(fGreater(pLife, 0.6)))

local rate = NewParticleGenerator()

function Update(seconds)
    CreateParticles(rate(perSecond, seconds * 1000))
end
