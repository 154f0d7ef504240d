#!/bin/sh
# The built program's command line, with no terminal: a failed write is a failure, the wrong
# argument is named, and a calculation and a batch answer on stdout with their statuses.
#   command_line_test.sh PROGRAM
set -eu
program=$1
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
fail() { echo "command_line_test: $*" >&2; exit 1; }

# Status and stderr of the program with the given arguments and stdout (a shell redirection).
run() {
  out=$1; shift
  status=0
  case $out in
    closed) "$program" "$@" >&- 2>"$dir/err" </dev/null || status=$? ;;
    *) "$program" "$@" >"$out" 2>"$dir/err" </dev/null || status=$? ;;
  esac
}
one_line() { [ "$(wc -l <"$dir/err")" -eq 1 ] || fail "$1: stderr is not one line: $(cat "$dir/err")"; }

for args in --help --version; do
  run /dev/full $args
  [ "$status" -ne 0 ] || fail "$args >/dev/full exits 0"
  one_line "$args >/dev/full"
done
run closed --help
[ "$status" -ne 0 ] || fail "--help >&- exits 0"
one_line "--help >&-"

run "$dir/out" --help extra
[ "$status" -eq 2 ] || fail "--help extra: status $status"
head -n 1 "$dir/err" | grep -qx "lumenohm: unrecognized argument 'extra'" ||
  fail "--help extra: $(head -n 1 "$dir/err")"

LANG=C.UTF-8 run "$dir/out" --supply 12 --current 18mA --tolerance 5
[ "$status" -eq 0 ] || fail "a calculation: status $status: $(cat "$dir/err")"
grep -qx "12 V, LED 1.8 V, 18 mA, 5 % (E24): 560 Ω (green blue brown gold), 18.2 mA, 0.186 W: buy 1/2 W" \
  "$dir/out" || fail "a calculation printed: $(cat "$dir/out")"
run "$dir/out" --supply 12 --led 30
[ "$status" -eq 1 ] || fail "a refused value: status $status"
one_line "a refused value"

printf '12,,18m,5\n1,,,\n' >"$dir/in"
status=0; "$program" --batch <"$dir/in" >"$dir/out" 2>"$dir/err" || status=$?
[ "$status" -eq 1 ] || fail "a batch with a refused line: status $status"
[ "$(wc -l <"$dir/out")" -eq 2 ] || fail "a batch: $(cat "$dir/out")"
grep -q "^lumenohm: line 2: supply '1': " "$dir/err" || fail "a batch's refusal: $(cat "$dir/err")"
status=0; "$program" --batch --json <"$dir/in" >/dev/full 2>"$dir/err" || status=$?
[ "$status" -eq 1 ] && grep -q "cannot write" "$dir/err" || fail "a batch into a full disk: $status"
