#!/bin/sh
# install-deps.sh against stand-ins for dpkg-query, id and apt-get: which packages each group
# asks for, that root installs only the missing ones, and that a user without sudo is told
# the command instead.
set -eu
script="$(cd "$(dirname "$0")" && pwd)/install-deps.sh"
stub=$(mktemp -d)
trap 'rm -rf "$stub"' EXIT
fail() { echo "install_deps_test: $*" >&2; exit 1; }

ln -s "$(command -v grep)" "$stub/grep"
ln -s "$(command -v env)" "$stub/env"
cat >"$stub/dpkg-query" <<'STUB'
#!/bin/sh
# dpkg-query -W -f=... PACKAGE: installed when named in $INSTALLED.
for p in $INSTALLED; do [ "$p" = "$3" ] && { printf 'install ok installed'; exit 0; }; done
exit 1
STUB
printf '#!/bin/sh\necho "$FAKE_UID"\n' >"$stub/id"
printf '#!/bin/sh\necho "$*" >>"$APT_LOG"\n' >"$stub/apt-get"
chmod +x "$stub/dpkg-query" "$stub/id" "$stub/apt-get"

# run UID "INSTALLED" GROUP...: status, stderr and apt-get's calls in $stub.
run() {
  uid=$1 installed=$2
  shift 2
  : >"$stub/apt.log"
  status=0
  env -i PATH="$stub" FAKE_UID="$uid" INSTALLED="$installed" APT_LOG="$stub/apt.log" \
    /bin/sh "$script" "$@" >"$stub/out" 2>"$stub/err" || status=$?
}

program="cmake g++ make pkg-config zlib1g-dev libsdl2-dev"
run 1000 "" program
[ "$status" -eq 1 ] || fail "a user without sudo: status $status"
grep -qxF "install-deps: as root, run: apt-get update && apt-get install $program" "$stub/err" ||
  fail "a user without sudo was told: $(cat "$stub/err")"
[ ! -s "$stub/apt.log" ] || fail "apt-get ran without root"

run 1000 "" test
for p in libgtest-dev libgmock-dev libbenchmark-dev libvterm-dev tmux lintian dpkg-dev xvfb xdotool; do
  grep -q "apt-get install.* $p" "$stub/err" || fail "the test group lacks $p: $(cat "$stub/err")"
done
run 1000 ""
for p in libgtest-dev libbenchmark-dev libvterm-dev tmux lintian dpkg-dev clang; do
  grep -q " $p" "$stub/err" && fail "the program alone asks for $p: $(cat "$stub/err")"
done

run 0 "cmake g++" program fuzz
[ "$status" -eq 0 ] || fail "root: status $status: $(cat "$stub/err")"
grep -qxF -e "-o DPkg::Lock::Timeout=600 install -y -qq make pkg-config zlib1g-dev libsdl2-dev clang libclang-rt-dev clang-format" "$stub/apt.log" ||
  fail "root installed: $(cat "$stub/apt.log")"

run 0 "$program"
[ "$status" -eq 0 ] && [ ! -s "$stub/apt.log" ] && [ ! -s "$stub/out" ] ||
  fail "nothing missing, yet: status $status, apt-get $(cat "$stub/apt.log")"

run 0 "" nonsense
[ "$status" -eq 2 ] || fail "an unknown group: status $status"
echo "install_deps_test: ok"
