#!/usr/bin/env bash
# Fails when a leftover of a merge or an editor is tracked: a file named
# *.orig or *.rej (what a merge or patch leaves beside a conflicted file) or
# *~ (an editor's backup). Such a file is an older copy that nobody builds
# and that a reader takes for code.
#
#   tools/check-leftovers.sh [ROOT]     ROOT: the checkout to check (default: this one)
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"
leftovers="$(git ls-files -- '*.orig' '*.rej' '*~')"
if [ -n "$leftovers" ]; then
  echo "Leftovers of a merge or an editor are tracked; remove them (git rm):"
  echo "$leftovers"
  exit 1
fi
