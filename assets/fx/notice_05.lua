-- Celebration, fourth layer: soft golden stars rise slowly beside the
-- message card's right end, by its icon, swaying and fading as they go.
-- Drawn at (400, 80) of the message window (card: x -394 to 310, y -74 to 90
-- of here), under the card.

RequireVelocity()
pLife = Allocate(1)   -- seconds since the star appeared
pSize = Allocate(1)   -- the star's full size

SetNumParticles(24)
SetTexture("fx/star")
SetBlendMode(kBlendAdditiveAlpha)

local perSecond = GUI_Slider(7)

pPosition:Init(fRange(Vec2(318, -20), Vec2(372, 100)))
pVelocity:Init(fRange(Vec2(-6, -40), Vec2(6, -24)))
pColor:Init(fPick(Color(1, 0.88, 0.45, 1), Color(1, 0.95, 0.7, 1)))
pSize:Init(fRange(0.35, 0.7))
pUp:Init(f2dRotation(fRange(-0.4, 0.4)))
pScale:Init(0)
pLife:Init(0)

pLife:Anim(pLife + fTimeScale(1))
pPosition:Anim(pPosition + fTimeScale(pVelocity + f2dRotation(pLife * 2) * 8))
pScale:Anim(pSize * fFade(pLife, 0, 0.3, 1, 0.7, 1, 0.8, 0))
Anim(fExpire(fGreater(pLife, 1.8)))

local rate = NewParticleGenerator()

function Update(seconds)
    CreateParticles(rate(perSecond, seconds * 1000))
end
