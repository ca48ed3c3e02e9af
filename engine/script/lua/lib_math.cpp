// Math library of Lua 5.0 (angles in radians), opened for the particle system. It also sets
// the global "__pow" used by the `^' operator.
#include <cmath>

#include "engine/script/lua/hooks.h"
#include "engine/script/lua/lauxlib.h"
#include "engine/script/lua/lualib.h"

namespace {

// The largest value of the host's C runtime generator (RAND_MAX).
constexpr int kRandMax = 32767;

constexpr lua_Number kPi = 3.14159265358979323846;
// Radians in one degree, about 0.0174533: deg divides by it and rad multiplies, so deg(1) is about
// 57.2958 and rad(180) gives kPi.
constexpr lua_Number kRadiansPerDegree = kPi / 180.0;

// Turns a function of one double into a Lua C function. Argument 1 must be a number, or
// luaL_checknumber raises an error; the result is the single return value.
template <double (*F)(double)>
int unary(lua_State* L) {
  lua_pushnumber(L, F(luaL_checknumber(L, 1)));
  return 1;
}

// Two-number form of unary, used for atan2, mod and pow, and also for the global __pow set at
// opening.
template <double (*F)(double, double)>
int binary(lua_State* L) {
  lua_pushnumber(L, F(luaL_checknumber(L, 1), luaL_checknumber(L, 2)));
  return 1;
}

// Each wrapper is a plain, non-overloaded function of doubles, which is the form the unary and
// binary templates take as their argument.
double absValue(double x) { return std::fabs(x); }
double sine(double x) { return std::sin(x); }
double cosine(double x) { return std::cos(x); }
double tangent(double x) { return std::tan(x); }
double arcSine(double x) { return std::asin(x); }
double arcCosine(double x) { return std::acos(x); }
double arcTangent(double x) { return std::atan(x); }
double arcTangent2(double y, double x) { return std::atan2(y, x); }
double ceiling(double x) { return std::ceil(x); }
double floorOf(double x) { return std::floor(x); }
double remainderOf(double x, double y) { return std::fmod(x, y); }
double squareRoot(double x) { return std::sqrt(x); }
double naturalLog(double x) { return std::log(x); }
double log10Of(double x) { return std::log10(x); }
double exponential(double x) { return std::exp(x); }
double power(double x, double y) { return std::pow(x, y); }
double toDegrees(double x) { return x / kRadiansPerDegree; }
double toRadians(double x) { return x * kRadiansPerDegree; }

// Returns the mantissa and the exponent: for 8 it pushes 0.5 and 4, since 8 = 0.5 * 2^4.
int math_frexp(lua_State* L) {
  int e;
  lua_pushnumber(L, std::frexp(luaL_checknumber(L, 1), &e));
  lua_pushnumber(L, e);
  return 2;
}

int math_ldexp(lua_State* L) {
  lua_pushnumber(L, std::ldexp(luaL_checknumber(L, 1), luaL_checkint(L, 2)));
  return 1;
}

// At least one number is required. Ties keep the earlier value, and a NaN after the first argument
// never replaces it because its comparisons are false. For example, min(3, 1, 2) gives 1.
template <bool Max>
int extreme(lua_State* L) {
  const int n = lua_gettop(L);
  lua_Number best = luaL_checknumber(L, 1);
  for (int i = 2; i <= n; i++) {
    const lua_Number d = luaL_checknumber(L, i);
    if (Max ? d > best : d < best) best = d;
  }
  lua_pushnumber(L, best);
  return 1;
}

// Without arguments it returns r. With u it returns floor(r*u)+1, in 1..u; for example, u=6 and
// r=0.5 give 4. With l and u it returns floor(r*(u-l+1))+l; for example, l=3, u=5 and r=0.9 give
// 5.
int math_random(lua_State* L) {
  // The C runtime's generator; r lies in [0, 1).
  const lua_Number r = lua_Number(luaI_gethooks().rand() % kRandMax) / lua_Number(kRandMax);
  switch (lua_gettop(L)) {
    case 0:
      lua_pushnumber(L, r);
      break;
    case 1: {
      const int u = luaL_checkint(L, 1);
      luaL_argcheck(L, 1 <= u, 1, "interval is empty");
      lua_pushnumber(L, std::floor(r * u) + 1);
      break;
    }
    case 2: {
      const int l = luaL_checkint(L, 1);
      const int u = luaL_checkint(L, 2);
      luaL_argcheck(L, l <= u, 2, "interval is empty");
      // The width is computed as a lua_Number, so u - l + 1 cannot overflow int.
      lua_pushnumber(L, std::floor(r * (lua_Number(u) - l + 1)) + l);
      break;
    }
    default:
      return luaL_error(L, "wrong number of arguments");
  }
  return 1;
}

int math_randomseed(lua_State* L) {
  // Seeds the same hooked generator that random reads. Negative seeds wrap to unsigned.
  luaI_gethooks().srand(static_cast<unsigned int>(luaL_checkint(L, 1)));
  return 0;
}

const luaL_reg kMathLib[] = {
    {"abs", unary<absValue>},    {"sin", unary<sine>},           {"cos", unary<cosine>},
    {"tan", unary<tangent>},     {"asin", unary<arcSine>},       {"acos", unary<arcCosine>},
    {"atan", unary<arcTangent>}, {"atan2", binary<arcTangent2>}, {"ceil", unary<ceiling>},
    {"floor", unary<floorOf>},   {"mod", binary<remainderOf>},   {"frexp", math_frexp},
    {"ldexp", math_ldexp},       {"sqrt", unary<squareRoot>},    {"min", extreme<false>},
    {"max", extreme<true>},      {"log", unary<naturalLog>},     {"log10", unary<log10Of>},
    {"exp", unary<exponential>}, {"deg", unary<toDegrees>},      {"pow", binary<power>},
    {"rad", unary<toRadians>},   {"random", math_random},        {"randomseed", math_randomseed},
    {nullptr, nullptr},
};

}  // namespace

int luaopen_math(lua_State* L) {
  luaL_openlib(L, LUA_MATHLIBNAME, kMathLib, 0);
  lua_pushliteral(L, "pi");
  lua_pushnumber(L, kPi);
  lua_settable(L, -3);
  // Goes into the table of globals rather than the math table, which stays on the stack as the one
  // result.
  lua_pushliteral(L, "__pow");
  lua_pushcfunction(L, binary<power>);
  lua_settable(L, LUA_GLOBALSINDEX);
  return 1;
}
