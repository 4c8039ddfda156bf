#!/bin/sh
# check_wide_objects.sh OBJECTS: fails when an object built for AVX2 (from a source *_avx2.cpp)
# holds a fused multiply-add instruction (it would change the bits of the results against the
# baseline build) or defines a weak symbol (an inline function or template instance that the
# linker could take for every caller, AVX2 code on a processor without it). The objects may come
# as one argument separated by ';' (a CMake list).
status=0
checked=0
for list in "$@"; do
  for object in $(printf '%s\n' "$list" | tr ';' ' '); do
    case "$object" in *_avx2.cpp.o) ;; *) continue ;; esac
    checked=$((checked + 1))
    fused=$(objdump -d --no-show-raw-insn "$object" | grep -Ec '[[:space:]]vf(n)?m(add|sub)')
    if [ "$fused" -ne 0 ]; then
      echo "$object: $fused fused multiply-add instructions" >&2
      status=1
    fi
    weak=$(nm --defined-only "$object" | awk '$2 ~ /^[WVu]$/ { print $3 }')
    if [ -n "$weak" ]; then
      echo "$object: weak symbols defined:" >&2
      printf '  %s\n' $weak >&2
      status=1
    fi
  done
done
if [ "$checked" -eq 0 ]; then
  echo "no object built for AVX2 among the arguments" >&2
  exit 1
fi
[ $status -eq 0 ] && echo "$checked objects built for AVX2: no fused multiply-add, no weak symbol"
exit $status
