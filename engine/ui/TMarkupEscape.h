#pragma once
// Outside text (what a player typed or pasted, what a server sent) shown
// through the markup layout must show as it stands: every "<" and "\" gets
// a backslash in front, so no part of it can become a tag or a link. Use it
// wherever such text is put into a label, a text window or a layout.
#include "engine/foundation/TString.h"

TString EscapeMarkup(TString text);
