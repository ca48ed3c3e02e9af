-- Celebration, first layer: pink and cream petals spill from under the
-- message card's lower edge while a certificate or award is announced and
-- drift down over the garden, fluttering and turning as they fade. The
-- effects draw with the garden, under the card: drawn at (400, 80) of the
-- message window, whose card spans x -394 to 310 and y -74 to 90 of here.

RequireVelocity()
pSpin = Allocate(2)   -- angle (radians), turning speed (radians per second)
pLife = Allocate(1)   -- seconds since the petal appeared

SetNumParticles(40)
SetTexture("fx/petal")
SetBlendMode(kBlendNormal)

local halfWidth = GUI_Slider(340)
local perSecond = GUI_Slider(9)

pPosition:Init(fRange(Vec2(-halfWidth - 40, 84), Vec2(halfWidth - 40, 92)))
pVelocity:Init(fRange(Vec2(-10, 34), Vec2(10, 52)))
pScale:Init(fRange(0.45, 0.8))
pColor:Init(fPick(Color(1, 0.8, 0.87, 0), Color(1, 0.95, 0.88, 0), Color(0.97, 0.7, 0.82, 0)))
pSpin:Init(fVec(fRange(0, 6.283), fRange(-2.6, 2.6)))
pLife:Init(0)

pLife:Anim(pLife + fTimeScale(1))
pSpin:Anim(pSpin + fTimeScale(fVec(pSpin[2], 0)))
pUp:Anim(f2dRotation(pSpin[1]))
pPosition:Anim(pPosition + fTimeScale(pVelocity + f2dRotation(pLife * 2.6) * 14))
pColor:Anim(fAlpha(pColor, fFade(pLife, 0, 0.2, 0.95, 2.7, 0.95, 1.2, 0)))
Anim(fExpire(fGreater(pLife, 4.1)))

local rate = NewParticleGenerator()

function Update(seconds)
    CreateParticles(rate(perSecond, seconds * 1000))
end
