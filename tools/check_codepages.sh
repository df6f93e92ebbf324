#!/usr/bin/env bash
# Checks that the committed platform/codepage_tables.cpp is what its
# generator writes: regenerates it with tools/gen_codepages.py into a scratch
# file and fails on any difference, so that no hand edit and no change of the
# generator goes unnoticed.  This check alone reads Microsoft's best-fit
# tables; the build never does.
#
# Usage: tools/check_codepages.sh [--if-data-present] [BESTFIT_DIR]
# BESTFIT_DIR defaults to the generator's own default,
# ../shared/data/windows-bestfit beside the repository.  A missing directory
# fails the check: it must never pass without having compared anything.
# With --if-data-present (CI, whose clean clone may lie where that data is
# not) a missing directory is said loudly, as a check that did not run, and
# is not a failure; a difference always is.
set -euo pipefail
cd "$(dirname "$0")/.."
optional=0
if [ "${1:-}" = --if-data-present ]; then
  optional=1
  shift
fi
bestfit="${1:-$(dirname "$PWD")/shared/data/windows-bestfit}"
if [ ! -d "$bestfit" ] && [ "$optional" = 1 ]; then
  echo "check_codepages: NOT CHECKED: no best-fit data at $bestfit; platform/codepage_tables.cpp was not compared with its generator" >&2
  exit 0
fi
if [ ! -d "$bestfit" ]; then
  echo "check_codepages: FAILED: no best-fit data at $bestfit" >&2
  echo "  The check regenerates platform/codepage_tables.cpp from Microsoft's best-fit tables" >&2
  echo "  (bestfit874.txt, bestfit1250.txt ... bestfit1258.txt), which lie outside the repository," >&2
  echo "  in ../shared/data/windows-bestfit beside it.  Put them there, or name their directory:" >&2
  echo "  tools/check_codepages.sh /path/to/windows-bestfit" >&2
  exit 1
fi
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
python3 tools/gen_codepages.py --bestfit "$bestfit" --out "$scratch/codepage_tables.cpp" >/dev/null
if ! diff -u platform/codepage_tables.cpp "$scratch/codepage_tables.cpp" > "$scratch/diff"; then
  head -n 40 "$scratch/diff" >&2
  echo "check_codepages: FAILED: platform/codepage_tables.cpp is not what tools/gen_codepages.py writes" >&2
  echo "  (from $bestfit).  Regenerate it with python3 tools/gen_codepages.py and commit the result." >&2
  exit 1
fi
echo "check_codepages: platform/codepage_tables.cpp is what tools/gen_codepages.py writes"
