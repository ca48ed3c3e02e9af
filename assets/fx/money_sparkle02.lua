-- Money effect, second sparkle: tiny quick glints that rise off the money
-- counter's digits, a lighter layer over the first sparkle. Drawn at the
-- counter.

RequireVelocity()
pLife = Allocate(1)   -- seconds since the glint appeared
pSize = Allocate(1)   -- the glint's full size

SetNumParticles(20)
SetTexture("fx/tool_glint")
SetBlendMode(kBlendAdditiveAlpha)

local perSecond = GUI_Slider(14)

pPosition:Init(fRange(Vec2(-22, -6), Vec2(22, 6)))
pVelocity:Init(fRange(Vec2(-6, -40), Vec2(6, -25)))
pColor:Init(fPick(Color(1, 0.98, 0.85, 1), Color(1, 0.88, 0.92, 1)))
pSize:Init(fRange(0.3, 0.55))
pUp:Init(f2dRotation(fRange(0, 0.8)))
pScale:Init(0)
pLife:Init(0)

pLife:Anim(pLife + fTimeScale(1))
pPosition:Anim(pPosition + fTimeScale(pVelocity))
pScale:Anim(pSize * fFade(pLife, 0, 0.1, 1, 0.4, 0))
Anim(fExpire(fGreater(pLife, 0.4)))

local rate = NewParticleGenerator()

function Update(seconds)
    CreateParticles(rate(perSecond, seconds * 1000))
end
