-- Tool sparkle, second layer: tiny warm motes that drift up from the tool
-- and fade, a soft shimmer around it. Drawn at the tool, a little above its
-- middle.

RequireVelocity()
pLife = Allocate(1)   -- seconds since the mote appeared

SetNumParticles(12)
SetTexture("fx/tool_glint")
SetBlendMode(kBlendAdditiveAlpha)

local radius = GUI_Slider(12)
local perSecond = GUI_Slider(5)

pPosition:Init(f2dRadius(fRange(0, radius)))
pVelocity:Init(fRange(Vec2(-3, -14), Vec2(3, -8)))
pColor:Init(fPick(Color(1, 0.9, 0.55, 0.8), Color(1, 0.85, 0.9, 0.8), Color(0.9, 1, 0.8, 0.8)))
pUp:Init(f2dRotation(fRange(0, 6.283)))
pScale:Init(fRange(0.18, 0.3))
pLife:Init(0)

pLife:Anim(pLife + fTimeScale(1))
pPosition:Anim(pPosition + fTimeScale(pVelocity))
pColor:Anim(fAlpha(pColor, fFade(pLife, 1, 0.8, 1, 0.8, 0)))
Anim(fExpire(fGreater(pLife, 0.9)))

local rate = NewParticleGenerator()

function Update(seconds)
    CreateParticles(rate(perSecond, seconds * 1000))
end
