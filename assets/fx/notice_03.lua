-- Celebration, second layer: warm twinkles bloom and fade all over the
-- message window. Drawn at the centre of the message window (720 x 180).

RequireVelocity()
pLife = Allocate(1)   -- seconds since the twinkle appeared
pSize = Allocate(1)   -- the twinkle's full size

SetNumParticles(40)
SetTexture("fx/sparkle")
SetBlendMode(kBlendAdditiveAlpha)

local perSecond = GUI_Slider(22)

pPosition:Init(fRange(Vec2(-345, -80), Vec2(345, 80)))
pVelocity:Init(fRange(Vec2(-3, -10), Vec2(3, -4)))
pColor:Init(fPick(Color(1, 0.92, 0.6, 1), Color(1, 0.97, 0.85, 1), Color(1, 0.85, 0.9, 1)))
pSize:Init(fRange(0.4, 0.9))
pUp:Init(f2dRotation(fRange(0, 6.283)))
pScale:Init(0)
pLife:Init(0)

pLife:Anim(pLife + fTimeScale(1))
pPosition:Anim(pPosition + fTimeScale(pVelocity))
pScale:Anim(pSize * fFade(pLife, 0, 0.25, 1, 0.2, 1, 0.45, 0))
Anim(fExpire(fGreater(pLife, 0.9)))

local rate = NewParticleGenerator()

function Update(seconds)
    CreateParticles(rate(perSecond, seconds * 1000))
end
