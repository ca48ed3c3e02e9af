-- Tool sparkle, first layer: now and then a glint blooms on the tool lying
-- in the garden and fades, so the player sees it can be picked up. Drawn at
-- the tool, a little above its middle.

RequireVelocity()
pLife = Allocate(1)   -- seconds since the glint appeared
pSize = Allocate(1)   -- the glint's full size

SetNumParticles(8)
SetTexture("fx/tool_glint")
SetBlendMode(kBlendAdditiveAlpha)

local radius = GUI_Slider(9)
local perSecond = GUI_Slider(3)

pPosition:Init(f2dRadius(fRange(2, radius)))
pVelocity:Init(Vec2(0, -4))
pColor:Init(fPick(Color(1, 0.95, 0.7, 1), Color(1, 0.98, 0.9, 1)))
pSize:Init(fRange(0.45, 0.8))
pUp:Init(f2dRotation(fRange(0, 0.6)))
pScale:Init(0)
pLife:Init(0)

pLife:Anim(pLife + fTimeScale(1))
pPosition:Anim(pPosition + fTimeScale(pVelocity))
-- Blooms quickly, holds a moment, then shrinks away.
pScale:Anim(pSize * fFade(pLife, 0, 0.12, 1, 0.3, 1, 0.55, 0))
Anim(fExpire(fGreater(pLife, 0.6)))

local rate = NewParticleGenerator()

function Update(seconds)
    CreateParticles(rate(perSecond, seconds * 1000))
end
