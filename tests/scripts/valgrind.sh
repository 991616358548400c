#!/usr/bin/env bash
# One quiz end to end under valgrind's memcheck: any memory error or leak fails.
set -euo pipefail
root="$(cd "$(dirname "$0")/../.." && pwd)"
cmake --workflow --preset build >/dev/null

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir "$work/notes"
cp "$root/notes/elements.txt" "$work/notes/"
cd "$work"
# A quiz of five definitions, then the test's letter refused once, then exit.
printf 'elements\n3\n5 a\nH\nkHe\nkx\nkLi\nkO\nkk5\n' |
    valgrind -q --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite,indirect \
        "$root/build/brevlin" >out.txt
grep -q 'Quiz Grade: ' out.txt
echo "valgrind: one quiz, no errors"
