#!/usr/bin/env bash
# What the build refuses of a window: a handler its form names that the class lacks, a member taken
# for a component of another class, a class with no row in the tool's table of C++ types. The probe
# window compiles as written and fails each other way, naming what is wrong.
#   check.sh VELOR-FORMC CXX SOURCE-ROOT OUT-DIR
set -uo pipefail
formc=$1 cxx=$2 root=$3 out=$4
rm -rf "$out" && mkdir -p "$out"
here=tests/forms/build_errors
"$formc" generate "$root" "$out" probe_forms "$here/probe.parts.h" "$root/$here/F_Probe.form" || exit 1
status=0
compile() {  # CASE: the compiler's output
  "$cxx" -std=c++20 -fsyntax-only -DPROBE_CASE="$1" -I"$root" -I"$out" "$root/$here/probe.cpp" 2>&1
}
expect() {  # CASE WHAT PATTERN...: the case fails and its errors hold every pattern
  local case=$1 what=$2 text
  shift 2
  if text=$(compile "$case"); then
    echo "FAIL: $what compiled"
    status=1
    return
  fi
  for p in "$@"; do
    if ! grep -q -- "$p" <<<"$text"; then
      echo "FAIL: $what: the errors do not name '$p':"
      echo "$text" | head -20
      status=1
    fi
  done
}
if ! text=$(compile 0); then
  echo "FAIL: the probe as written does not compile:"
  echo "$text" | head -20
  exit 1
fi
expect 1 "a handler the form names and the class lacks" "ProbeClick"
expect 2 "a member taken for another class" "Grid1" "ui::DBGrid\*" "ui::cxGrid\*"
# A new control kind whose row was forgotten: the form naming it stops the build at generation.
if text=$("$formc" generate "$root" "$out/kind" probe_kind "$here/kind.parts.h" "$root/$here/F_ProbeKind.form" 2>&1)
then
  echo "FAIL: a class without a C++ type row was generated"
  status=1
elif ! grep -q "F_ProbeKind.form:3: Gauge1: class TGauge has no C++ type (platform/ui/forms/tool/CppTypes.cpp)" <<<"$text"
then
  echo "FAIL: a class without a C++ type row: the tool does not name it:"
  echo "$text" | head -5
  status=1
fi
exit $status
