// Metamethod lookup. Tables and full userdata find handlers in their metatables; every other
// value finds the method table of its type, whatever the event.
#include "engine/script/lua/gcbits.h"
#include "engine/script/lua/state.h"

// Indexed by a value's type tag (OP_SETLIST prints luaT_typenames[ttype(ra)]), so the order must
// follow the tags; two tags share the name "userdata".
const char* const luaT_typenames[] = {"nil",    "boolean", "userdata", "number",
                                      "string", "table",   "function", "userdata",
                                      "thread", "wstring", "proto",    "upval"};

void luaT_init(lua_State* L) {
  static const char* const eventnames[TM_N] = {
      "__index", "__newindex", "__gc",  "__mode", "__eq", "__add",    "__sub", "__mul",
      "__div",   "__pow",      "__unm", "__lt",   "__le", "__concat", "__call"};
  for (int i = 0; i < TM_N; i++) {
    // tmname[i] is indexed by the TMS value, so eventnames must list the events in TMS order;
    // fixing keeps these interned names for lookups by pointer.
    G(L)->tmname[i] = luaS_new(L, eventnames[i]);
    luaS_fix(G(L)->tmname[i]);
  }
}

const TObject* luaT_gettm(LTable* events, TMS event, LuaString* ename) {
  const TObject* tm = luaH_getstr(events, ename);
  if (ttisnil(tm)) {
    // Only the first five events (index through eq) get a flag bit; luaH_set, luaH_newkey and
    // luaH_setstr reset flags to 0, dropping every cached absence.
    if (event <= TM_EQ) events->flags |= lu_byte(1u << event);  // remember the absence
    return nullptr;
  }
  return tm;
}

const TObject* luaT_gettmbyobj(lua_State* L, const TObject* o, TMS event) {
  LTable* mt;
  switch (ttype(o)) {
    case LUA_TTABLE:
      mt = hvalue(o)->metatable;
      break;
    case LUA_TUSERDATA:
      mt = uvalue(o)->metatable;
      break;
    default:
      // Returns the type's table itself, not one of its fields, so callers such as luaV_gettable
      // index it in turn.
      return typetable(L, ttype(o));
  }
  return mt ? luaH_getstr(mt, G(L)->tmname[event]) : &luaO_nilobject;
}

LTable* luaT_getmethodtable(lua_State* L, const TObject* o) {
  switch (ttype(o)) {
    case LUA_TTABLE:
      return hvalue(o)->metatable;
    case LUA_TUSERDATA:
      return uvalue(o)->metatable;
    default: {
      const TObject* mt = typetable(L, ttype(o));
      // A type slot that holds no table yields null.
      return ttistable(mt) ? hvalue(mt) : nullptr;
    }
  }
}
