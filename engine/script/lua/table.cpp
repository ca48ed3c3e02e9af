// Tables: an array part for integer keys 1..n and a hash part of 2^k nodes with chained
// collisions (colliding nodes that are not in their main position are moved away).
#include <cmath>

#include "engine/script/lua/gcbits.h"
#include "engine/script/lua/state.h"

namespace {

constexpr int kMaxArrayKey = 1 << MAXBITS;  // integer keys up to 2^24 may live in the array part

inline LNode* hashmod(const LTable* t, size_t n) {
  return gnode(t, int(n % size_t((sizenode(t) - 1) | 1)));
}
inline LNode* hashpow2(const LTable* t, lu_int32 h) {
  return gnode(t, int(h & lu_int32(sizenode(t) - 1)));
}

LNode* hashnum(const LTable* t, lua_Number n) {
  lua_Number m = n + 1;  // normalises -0 and keeps 0 apart from small keys
  lu_int32 halves[2];
  static_assert(sizeof(halves) == sizeof(m));
  std::memcpy(halves, &m, sizeof(m));
  return hashmod(t, size_t(halves[0]) + size_t(halves[1]));
}

LNode* mainposition(const LTable* t, const TObject* key) {
  switch (ttype(key)) {
    case LUA_TNUMBER:
      return hashnum(t, nvalue(key));
    case LUA_TSTRING:
    case LUA_TWSTRING:
      return hashpow2(t, tsvalue(key)->hash);
    case LUA_TBOOLEAN:
      return hashmod(t, size_t(bvalue(key)));
    case LUA_TLIGHTUSERDATA:
      return hashmod(t, reinterpret_cast<size_t>(pvalue(key)));
    default:
      return hashmod(t, reinterpret_cast<size_t>(gcvalue(key)));
  }
}

// Integer value of a number key, or 0 when it is not an integer in 1..2^24.
inline int arrayindex(lua_Number n) {
  if (n >= 1 && n <= kMaxArrayKey) {
    int k = int(n);
    if (lua_Number(k) == n) return k;
  }
  return 0;
}

const TObject* getgeneric(LTable* t, const TObject* key) {
  for (LNode* n = mainposition(t, key); n != nullptr; n = n->next)
    if (luaO_rawequalObj(gkey(n), key)) return gval(n);
  return &luaO_nilobject;
}

void setarrayvector(lua_State* L, LTable* t, int size) {
  luaM_reallocvector(L, t->array, t->sizearray, size);
  for (int i = t->sizearray; i < size; i++) {
    luaH_prefetchahead<1>(&t->array[i]);
    setnilvalue(&t->array[i]);
  }
  t->sizearray = size;
}

// lsize < 0: no hash part (the shared empty node); otherwise 2^lsize nodes.
void setnodevector(lua_State* L, LTable* t, int lsize) {
  if (lsize > MAXBITS) luaG_runerror(L, "table overflow");
  if (lsize < 0) {
    t->node = G(L)->dummynode;  // shared empty node: nothing is ever stored in it
    t->lsizenode = 0;
    t->firstfree = t->node;  // no free node
    return;
  }
  int size = twoto(lsize);
  t->node = luaM_newvector<LNode>(L, size);
  for (int i = 0; i < size; i++) {
    t->node[i].next = nullptr;
    setnilvalue(gkey(&t->node[i]));
    setnilvalue(gval(&t->node[i]));
  }
  t->lsizenode = lu_byte(lsize);
  t->firstfree = t->node + size;  // searched downward
}

int ceillog2(unsigned int x) { return x <= 1 ? 0 : luaO_log2(x - 1) + 1; }

// Counts integer keys by slices (2^(i-1), 2^i]; returns how many were counted.
int countint(const TObject* key, int* nums) {
  if (!ttisnumber(key)) return 0;
  int k = arrayindex(nvalue(key));
  if (k == 0) return 0;
  nums[ceillog2(unsigned(k))]++;
  return 1;
}

int numusearray(const LTable* t, int* nums) {
  int total = 0;
  int i = 1;
  for (int lg = 0, ttlg = 1; lg <= MAXBITS; lg++, ttlg *= 2) {
    int lim = ttlg < t->sizearray ? ttlg : t->sizearray;
    int c = 0;
    for (; i <= lim; i++) {
      luaH_prefetchahead<0>(&t->array[i - 1]);
      if (!ttisnil(&t->array[i - 1])) c++;
    }
    nums[lg] += c;
    total += c;
    if (lim == t->sizearray) break;
  }
  return total;
}

void resize(lua_State* L, LTable* t, int nasize, int lnhsize);

void rehash(lua_State* L, LTable* t, const TObject* extrakey) {
  int nums[MAXBITS + 1] = {};
  int nasize = numusearray(t, nums);
  int totaluse = nasize;
  for (int i = sizenode(t) - 1; i >= 0; i--) {
    LNode* n = gnode(t, i);
    if (!ttisnil(gval(n))) {
      nasize += countint(gkey(n), nums);
      totaluse++;
    }
  }
  nasize += countint(extrakey, nums);
  totaluse++;
  // Largest power of two n such that more than n/2 of the slots 1..n are used.
  int a = 0, na = 0, optimal = 0;
  for (int i = 0, twotoi = 1; i <= MAXBITS && twotoi / 2 < nasize; i++, twotoi *= 2) {
    a += nums[i];
    if (a > twotoi / 2) {
      optimal = twotoi;
      na = a;
    }
  }
  int nhsize = totaluse - na;
  resize(L, t, optimal, nhsize > 0 ? ceillog2(unsigned(nhsize)) : -1);
}

void resize(lua_State* L, LTable* t, int nasize, int lnhsize) {
  int oldasize = t->sizearray;
  int oldhsize = t->lsizenode;
  LNode* nold = t->node;
  bool olddummy = (nold == G(L)->dummynode);
  if (nasize > oldasize) setarrayvector(L, t, nasize);
  setnodevector(L, t, lnhsize);
  if (nasize < oldasize) {
    t->sizearray = nasize;
    for (int i = nasize; i < oldasize; i++)
      if (!ttisnil(&t->array[i])) setobj2t(luaH_setnum(L, t, i + 1), &t->array[i]);
    luaM_reallocvector(L, t->array, oldasize, nasize);
  }
  for (int i = twoto(oldhsize) - 1; i >= 0; i--) {
    LNode* old = nold + i;
    if (!ttisnil(gval(old))) setobj2t(luaH_set(L, t, gkey(old)), gval(old));
  }
  if (!olddummy) luaM_freearray(L, nold, twoto(oldhsize));
}

LNode* getfreepos(LTable* t) {
  while (t->firstfree > t->node) {
    t->firstfree--;
    if (ttisnil(gkey(t->firstfree))) return t->firstfree;
  }
  return nullptr;
}

// Inserts a key known to be absent.
TObject* newkey(lua_State* L, LTable* t, const TObject* key) {
  LNode* mp = mainposition(t, key);
  if (!ttisnil(gval(mp)) || mp == G(L)->dummynode) {
    LNode* n = getfreepos(t);
    if (n == nullptr) {
      rehash(L, t, key);
      return luaH_set(L, t, key);
    }
    LNode* othern = mainposition(t, gkey(mp));
    if (othern != mp) {
      // The colliding node is out of its main position: move it to the free node.
      while (othern->next != mp) othern = othern->next;
      othern->next = n;
      *n = *mp;
      mp->next = nullptr;
      setnilvalue(gval(mp));
    } else {
      n->next = mp->next;
      mp->next = n;
      mp = n;
    }
  }
  setobj2t(gkey(mp), key);
  return gval(mp);
}

}  // namespace

LTable* luaH_new(lua_State* L, int narray, int lnhash) {
  LTable* t = static_cast<LTable*>(luaM_newsmall(L, sizeof(LTable)));
  luaC_link(L, t, LUA_TTABLE);
  const TObject* tablemeta = typetable(L, LUA_TTABLE);
  if (ttistable(tablemeta))
    t->metatable = hvalue(tablemeta);
  else if (ttistable(defaultmeta(L)))
    t->metatable = hvalue(defaultmeta(L));
  else
    t->metatable = nullptr;
  t->flags = 0;
  t->array = nullptr;
  t->sizearray = 0;
  t->lsizenode = 0;
  t->node = G(L)->dummynode;
  t->firstfree = t->node;
  t->gclist = nullptr;
  t->lastnext = 0;
  if (narray < 0) narray = 0;
  if (narray > kMaxArrayKey) luaG_runerror(L, "table overflow");
  if (narray > 0) setarrayvector(L, t, narray);  // an empty array part needs no block
  setnodevector(L, t, lnhash > 0 ? lnhash : -1);
  return t;
}

void luaH_free(lua_State* L, LTable* t) {
  if (t->node != G(L)->dummynode) luaM_freearray(L, t->node, sizenode(t));
  if (t->sizearray > 0) luaM_freearray(L, t->array, t->sizearray);
  luaM_freesmall(L, t, sizeof(LTable));
}

const TObject* luaH_getnumhash(LTable* t, int key) {
  lua_Number nk = key;
  for (LNode* n = hashnum(t, nk); n != nullptr; n = n->next)
    if (ttisnumber(gkey(n)) && nvalue(gkey(n)) == nk) return gval(n);
  return &luaO_nilobject;
}

const TObject* luaH_get(LTable* t, const TObject* key) {
  switch (ttype(key)) {
    case LUA_TSTRING:
      return luaH_getstr(t, tsvalue(key));
    case LUA_TWSTRING:
      return luaH_getwstr(t, tsvalue(key));
    case LUA_TNUMBER: {
      int k = arrayindex(nvalue(key));
      if (k != 0) return luaH_getnum(t, k);
      return getgeneric(t, key);
    }
    case LUA_TNIL:
      return &luaO_nilobject;
    default:
      return getgeneric(t, key);
  }
}

TObject* luaH_set(lua_State* L, LTable* t, const TObject* key) {
  const TObject* p = luaH_get(t, key);
  t->flags = 0;
  if (p != &luaO_nilobject) return const_cast<TObject*>(p);
  return luaH_newkey(L, t, key);
}

TObject* luaH_newkey(lua_State* L, LTable* t, const TObject* key) {
  t->flags = 0;
  if (ttisnil(key)) luaG_runerror(L, "table index is nil");
  if (ttisnumber(key) && std::isnan(nvalue(key))) luaG_runerror(L, "table index is NaN");
  return newkey(L, t, key);
}

TObject* luaH_setnum(lua_State* L, LTable* t, int key) {
  const TObject* p = luaH_getnum(t, key);
  if (p != &luaO_nilobject) return const_cast<TObject*>(p);
  TObject k;
  setnvalue(&k, key);
  return newkey(L, t, &k);
}

TObject* luaH_setstr(lua_State* L, LTable* t, LuaString* key) {
  const TObject* p = (key->tt == LUA_TSTRING) ? luaH_getstr(t, key) : luaH_getwstr(t, key);
  t->flags = 0;
  if (p != &luaO_nilobject) return const_cast<TObject*>(p);
  TObject k;
  setanysvalue(&k, key);
  return newkey(L, t, &k);
}

namespace {

// Position of a key in the traversal order: array slots first, then nodes; -1 for nil, -2
// for a key that is not in the table.
int findindex(LTable* t, const TObject* key) {
  if (ttisnil(key)) return -1;
  if (ttisnumber(key)) {
    int k = arrayindex(nvalue(key));
    if (k != 0 && k <= t->sizearray) return k - 1;
  }
  // A traversal asks for the key it was given last: found by identity at the node it came
  // from, without hashing the key (a string's hash is in memory nothing else here touches).
  if (t->lastnext < sizenode(t)) {
    const TObject* k = gkey(gnode(t, t->lastnext));
    if (k->tt == key->tt && (ttisnumber(key) ? nvalue(k) == nvalue(key)
                                             : iscollectable(key) && gcvalue(k) == gcvalue(key)))
      return t->lastnext + t->sizearray;
  }
  // Search the key's chain, also among dead keys (cleared during a traversal and collected).
  for (LNode* n = mainposition(t, key); n != nullptr; n = n->next) {
    if (luaO_rawequalObj(gkey(n), key) ||
        (ttype(gkey(n)) == LUA_TDEADKEY && iscollectable(key) && gcvalue(gkey(n)) == gcvalue(key)))
      return int(n - t->node) + t->sizearray;
  }
  return -2;
}

}  // namespace

int luaH_next(lua_State* L, LTable* t, StkId key) {
  const int more = luaH_trynext(t, key);
  if (more < 0) luaG_runerror(L, "invalid key for `next'");
  return more;
}

int luaH_trynext(LTable* t, TObject* key) {
  int i = findindex(t, key);
  if (i == -2) return -1;
  for (i++; i < t->sizearray; i++) {
    if (!ttisnil(&t->array[i])) {
      setnvalue(key, i + 1);
      setobj2s(key + 1, &t->array[i]);
      return 1;
    }
  }
  for (i -= t->sizearray; i < sizenode(t); i++) {
    LNode* n = gnode(t, i);
    if (!ttisnil(gval(n))) {
      t->lastnext = i;
      setobj2s(key, gkey(n));
      setobj2s(key + 1, gval(n));
      return 1;
    }
  }
  return 0;
}

int luaH_firstabsent(LTable* t) {
  int n = 0;
  const int size = t->sizearray;
  while (n < size && !ttisnil(&t->array[n])) n++;
  if (n < size) return n;
  while (!ttisnil(luaH_getnumhash(t, n + 1))) n++;  // the elements go on in the hash part
  return n;
}

int luaH_extent(LTable* t) {
  int n = 0;
  for (int i = t->sizearray; i > 0; i--) {
    if (!ttisnil(&t->array[i - 1])) {
      n = i;
      break;
    }
  }
  for (int i = 0; i < sizenode(t); i++) {
    LNode* node = gnode(t, i);
    if (!ttisnil(gval(node)) && ttisnumber(gkey(node))) {
      lua_Number k = nvalue(gkey(node));
      if (k > lua_Number(n) && k < 2147483648.0) n = int(k);  // truncated toward zero
    }
  }
  return n;
}
