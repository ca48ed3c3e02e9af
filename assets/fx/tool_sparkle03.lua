-- Tool sparkle, third layer: a rare, larger star that turns slowly as it
-- shines and goes out, the highlight of the tool's twinkle. Drawn at the
-- tool, a little above its middle.

RequireVelocity()
pLife = Allocate(1)   -- seconds since the star appeared

SetNumParticles(3)
SetTexture("fx/tool_glint")
SetBlendMode(kBlendAdditiveAlpha)

local radius = GUI_Slider(7)
local perSecond = GUI_Slider(1)

pPosition:Init(f2dRadius(fRange(0, radius)))
pVelocity:Init(Vec2(0, 0))
pColor:Init(Color(1, 0.97, 0.85, 1))
pUp:Init(f2dRotation(fRange(0, 0.8)))
pScale:Init(0)
pLife:Init(0)

pLife:Anim(pLife + fTimeScale(1))
pUp:Anim(f2dRotation(pLife))
pScale:Anim(fFade(pLife, 0, 0.2, 1.1, 0.5, 0))
Anim(fExpire(fGreater(pLife, 0.7)))

local rate = NewParticleGenerator()

function Update(seconds)
    CreateParticles(rate(perSecond, seconds * 1000))
end
