-- Celebration, third layer: little blossoms are tossed out from under the
-- message card's lower edge and tumble down onto the garden, turning as they
-- fall. Drawn at (400, 80) of the message window (card: x -394 to 310,
-- y -74 to 90 of here), under the card.

RequireVelocity()
SetUpGravity(70)
pSpin = Allocate(2)   -- angle (radians), turning speed (radians per second)
pLife = Allocate(1)   -- seconds since the blossom popped up

SetNumParticles(36)
SetTexture("fx/blossom")
SetBlendMode(kBlendNormal)

local perSecond = GUI_Slider(8)

pPosition:Init(fRange(Vec2(-370, 82), Vec2(290, 88)))
pVelocity:Init(fRange(Vec2(-60, 10), Vec2(60, 45)))
pScale:Init(fRange(0.35, 0.6))
pColor:Init(fPick(Color(1, 0.75, 0.85, 1), Color(1, 0.95, 0.7, 1), Color(0.85, 0.78, 1, 1), Color(1, 1, 0.95, 1)))
pSpin:Init(fVec(fRange(0, 6.283), fRange(-3, 3)))
pLife:Init(0)

pLife:Anim(pLife + fTimeScale(1))
pSpin:Anim(pSpin + fTimeScale(fVec(pSpin[2], 0)))
pUp:Anim(f2dRotation(pSpin[1]))
pPosition:Anim(pPosition + fTimeScale(pVelocity))
pColor:Anim(fAlpha(pColor, fFade(pLife, 0, 0.15, 1, 1.6, 1, 0.6, 0)))
Anim(fExpire(fGreater(pLife, 2.4)))

local rate = NewParticleGenerator()

function Update(seconds)
    CreateParticles(rate(perSecond, seconds * 1000))
end
