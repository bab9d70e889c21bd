#!/usr/bin/env bash
# Coverage-guided fuzzing with libFuzzer (clang++ with AddressSanitizer and
# UndefinedBehaviorSanitizer), built in build-fuzz/.
#
#   scripts/fuzz.sh TARGET SECONDS [LIBFUZZER OPTIONS]   one fuzzer, e.g. shape_data 600
#   scripts/fuzz.sh --all SECONDS                        every fuzzer in turn
#   scripts/fuzz.sh --list                               the fuzzers there are
#
# TARGET is the NAME of tests/fuzz/NAME_fuzzer.cpp. The inputs it finds go to
# build-fuzz/corpus/TARGET/ (the seeds in tests/fuzz/corpus/TARGET/ stay as
# they are), a crash to build-fuzz/crashes/TARGET/. A crash fails the run;
# copy the input into tests/fuzz/corpus/TARGET/ (the normal builds replay
# that folder in ctest) and add a test beside the code that failed.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/ensure_packages.sh clang libclang-rt-14-dev cmake ninja-build pkg-config libsdl2-dev libpng-dev libgtest-dev

targets() { ls tests/fuzz/*_fuzzer.cpp | sed 's|.*/||; s|_fuzzer\.cpp$||'; }

if [[ ${1:-} == --list ]]; then targets; exit 0; fi
if [[ $# -lt 2 ]]; then
  sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//' >&2
  exit 2
fi

dir=build-fuzz
if [[ ! -f $dir/build.ninja ]]; then
  echo "Configuring $dir ..." >&2
  cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DTESSARO_FUZZ=ON \
    -DCMAKE_CXX_COMPILER=clang++ \
    -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" >/dev/null
fi
ninja -C "$dir" fuzzers >&2

export ASAN_OPTIONS=abort_on_error=1:detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1

# Seed folders a target shares with other tests, beside its own.
more_seeds() {
  [[ $1 == basic_program ]] && echo tests/interop/basic_corpus
  return 0
}

fuzz() {
  local target=$1 seconds=$2
  shift 2
  [[ -f tests/fuzz/${target}_fuzzer.cpp ]] || { echo "no fuzzer $target (see --list)" >&2; return 2; }
  mkdir -p "$dir/corpus/$target" "$dir/crashes/$target"
  echo "fuzz: $target for $seconds s" >&2
  local log=$dir/crashes/$target/last.log
  if ! "$dir/${target}_fuzzer" -max_total_time="$seconds" -print_final_stats=1 \
      -artifact_prefix="$dir/crashes/$target/" "$@" \
      "$dir/corpus/$target" "tests/fuzz/corpus/$target" $(more_seeds "$target") >"$log" 2>&1; then
    tail -n 40 "$log" >&2
    echo "fuzz: $target FAILED; the input is in $dir/crashes/$target/ (log: $log)." >&2
    echo "  replay it: build/${target}_fuzzer $dir/crashes/$target/crash-..." >&2
    return 1
  fi
  grep -E '^stat::number_of_executed_units|^stat::new_units_added' "$log" | sed "s/^/fuzz: $target /" >&2
  echo "fuzz: $target: $(ls "$dir/corpus/$target" | wc -l) inputs in its corpus" >&2
}

if [[ $1 == --all ]]; then
  status=0
  for t in $(targets); do fuzz "$t" "$2" || status=1; done
  exit $status
fi
fuzz "$@"
