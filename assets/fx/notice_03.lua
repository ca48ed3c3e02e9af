-- Celebration, second layer: warm twinkles bloom and fade in a band along
-- the message card's lower edge and beside its right end, where the garden
-- shows. Drawn at (400, 80) of the message window (card: x -394 to 310,
-- y -74 to 90 of here), under the card.

RequireVelocity()
pLife = Allocate(1)   -- seconds since the twinkle appeared
pSize = Allocate(1)   -- the twinkle's full size

SetNumParticles(40)
SetTexture("fx/sparkle")
SetBlendMode(kBlendAdditiveAlpha)

local perSecond = GUI_Slider(22)

pPosition:Init(fPick(fRange(Vec2(-390, 96), Vec2(310, 132)), fRange(Vec2(318, -60), Vec2(370, 110))))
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
