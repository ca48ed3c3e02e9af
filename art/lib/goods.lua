-- The goods the kiosks sell, as small pictures about 24 px wide centred on
-- (0, 0): a hot dog, a lemon, a t-shirt and a teddy bear. The kiosks' signs
-- and the visitors' balloons show them, so a wish and the stall that grants
-- it look alike.
local P = include("palette")
local S = include("shapes")
local K = include("kit")
local G = {}

function G.hotdog(c)
  c:newpath(); c:roundrect(-11, -4, 22, 8, 4); K.solid(c, P.butter, 0.8, -11, -4, 22, 8)
  c:newpath(); c:roundrect(-13, -2.6, 26, 5, 2.5); K.solid(c, mix(P.rose, P.apricot, 0.4), 0.8, -13, -3, 26, 5)
  c:newpath(); c:move(-9, -0.5); c:curve(-5, -3, -2, 2, 1, -0.5); c:curve(4, -3, 7, 2, 10, -0.5); c:stroke(P.sun, 1.2)
  c:newpath(); c:roundrect(-11, 0, 22, 5, 2.5); K.solid(c, P.butter, 0.8, -11, 0, 22, 5, 0.1)
end
function G.lemon(c)
  c:newpath(); c:ellipse(0, 0, 10, 7.5); K.solid(c, P.butter, 0.9, -10, -7.5, 20, 15)
  c:newpath(); c:circle(-10, 0, 2); c:circle(10, 0, 2); K.solid(c, P.butter, 0.6, -12, -2, 24, 4)
  c:newpath(); S.leaf(c, 2, -7, -0.6, 8, 4.5); S.outlined(c, P.leaf, 0.6, P.leaf_light)
end
function G.shirt(c)
  c:newpath(); c:move(-4, -7); c:line(-11, -4); c:line(-8, 1); c:line(-6, 0); c:line(-6, 8); c:line(6, 8); c:line(6, 0)
  c:line(8, 1); c:line(11, -4); c:line(4, -7); c:curve(2, -4, -2, -4, -4, -7); c:close()
  K.solid(c, P.sky, 0.9, -11, -7, 22, 15)
  S.flower(c, 0, 1.5, 3, 5, P.pink, P.sun, 0, 1, 0.5)
end
function G.teddy(c)
  c:newpath(); c:circle(-5, -7, 3); c:circle(5, -7, 3); c:circle(0, -2, 7); c:ellipse(0, 7, 7, 5.5)
  K.solid(c, P.bark_light, 0.8, -8, -10, 16, 22)
  c:newpath(); c:ellipse(0, 0, 3, 2.2); c:fill(P.cream)
  c:newpath(); c:circle(-2.5, -3.5, 0.9); c:circle(2.5, -3.5, 0.9); c:circle(0, -0.5, 0.9); c:fill(P.ink)
end

return G
