# Sourced by scripts/test and scripts/run: configures and builds one tree of
# the project. The output goes to DIR/build.log; when the build fails, its
# tail is printed and the call returns nonzero.
# Usage: qorvix_build DIR TARGETS [cmake options...]
#   TARGETS: the targets to build, separated by spaces ("" builds all)
qorvix_source_root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

qorvix_build() {
  local dir=$1 targets=$2 log=$1/build.log
  shift 2
  mkdir -p "$dir"
  local target_args=()
  [ -n "$targets" ] && target_args=(--target $targets)
  if ! { cmake -S "$qorvix_source_root" -B "$dir" -G "Unix Makefiles" "$@" &&
         cmake --build "$dir" -j "${CMAKE_BUILD_PARALLEL_LEVEL:-$(nproc)}" "${target_args[@]}"; } >"$log" 2>&1; then
    tail -n 40 "$log"
    echo "build failed: $dir (the whole output is in $log)"
    return 1
  fi
}
