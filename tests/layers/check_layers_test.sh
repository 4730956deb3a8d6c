#!/usr/bin/env bash
# The include check on small made-up trees: a tree that keeps to its floors
# passes, and each upward include through the solver and the drawing kit is
# refused with its file and line named.
set -u
check="$(dirname "$0")/check_layers.sh"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
failures=0

# Writes the file $1 (path below the tree) with an include of $2.
include() {
  mkdir -p "$(dirname "$tree/$1")"
  printf '#pragma once\n\n#include "%s"\n' "$2" >"$tree/$1"
}

# expect STATUS "GREP PATTERN": runs the check on $tree and compares.
expect() {
  local out status
  out=$(bash "$check" "$tree" 2>&1)
  status=$?
  if [[ $status -ne $1 ]] || ! grep -qF -- "$2" <<<"$out"; then
    echo "FAIL ($case): status $status, want $1 with \"$2\"; output:"
    echo "$out"
    failures=$((failures + 1))
  fi
}

new_tree() {
  tree="$tmp/$1"
  mkdir -p "$tree"
  case="$1"
}

new_tree downward
include solver/frame_solver.h model/frame_model.h
include analysis/analysis_driver.h solver/frame_solver.h
include draw/force_diagrams.h solver/analysis_results.h
include report/chapters.h draw/print_engine.h
include render/render.h draw/page_record.h
include sdk/standin.cpp solver/ground_frame.h
expect 0 "every include of src/ stays on its floor"

new_tree solver_up
include solver/frame_solver.h analysis/frame_text.h
expect 1 'solver/frame_solver.h:3 includes "analysis/..." above its floor'

new_tree model_to_solver
include model/frame_model.h solver/analysis_results.h
expect 1 'model/frame_model.h:3 includes "solver/..." above its floor'

new_tree draw_up
include draw/figures.h report/build_report.h
expect 1 'draw/figures.h:3 includes "report/..." above its floor'

new_tree draw_to_checks
include draw/figures.cpp checks/member_checks.h
expect 1 'draw/figures.cpp:3 includes "checks/..." above its floor'

new_tree analysis_to_draw
include analysis/frame_text.cpp draw/print_engine.h
expect 1 'analysis/frame_text.cpp:3 includes "draw/..." above its floor'

new_tree unknown_folder
include plotter/plot.h draw/print_engine.h
expect 1 "src/plotter has no entry in the list of floors"

new_tree qt_in_draw
mkdir -p "$tree/draw"
printf '#include <QImage>\n' >"$tree/draw/image_file.cpp"
expect 1 "draw/image_file.cpp:1:#include <QImage> includes Qt outside"

if [[ $failures -eq 0 ]]; then
  echo "layers self-test: every case as expected"
fi
exit $((failures > 0))
