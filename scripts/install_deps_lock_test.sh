#!/bin/sh
# install-deps.sh while another apt holds its locks: it waits for each (the package lists'
# lock for update, the dpkg lock for install) and then succeeds. The real apt-get runs on a
# private copy of the package state (APT_CONFIG), so nothing of the system's is locked or
# changed; a stand-in dpkg-query says cmake (which ctest comes with) is missing, and apt then
# finds it installed in that copy. Needs root (sudo would drop APT_CONFIG), apt-get and
# python3 (apt's locks are fcntl locks, which flock(1) does not see); else skipped.
set -eu
script="$(cd "$(dirname "$0")" && pwd)/install-deps.sh"
[ "$(id -u)" -eq 0 ] && command -v apt-get >/dev/null && command -v python3 >/dev/null &&
  [ -f /var/lib/dpkg/status ] || { echo "install_deps_lock_test: skipped (needs root and apt)"; exit 77; }
work=$(mktemp -d)
holders=""
cleanup() {
  touch "$work/release-lists" "$work/release-dpkg"
  for pid in $holders; do wait "$pid" 2>/dev/null || true; done
  rm -rf "$work"
}
trap cleanup EXIT
fail() { echo "install_deps_lock_test: $*" >&2; exit 1; }

st="$work/state"
mkdir -p "$st/lists/partial" "$st/dpkg" "$st/cache/archives/partial" "$st/log" "$st/parts" \
  "$st/prefs" "$work/bin"
cp /var/lib/dpkg/status "$st/dpkg/status"
: >"$st/sources.list"
cat >"$work/apt.conf" <<EOF
Dir::State "$st";
Dir::State::Lists "$st/lists";
Dir::State::status "$st/dpkg/status";
Dir::Cache "$st/cache";
Dir::Log "$st/log";
Dir::Etc::sourcelist "$st/sources.list";
Dir::Etc::sourceparts "$st/parts";
Dir::Etc::preferencesparts "$st/prefs";
EOF
cat >"$work/bin/dpkg-query" <<'STUB'
#!/bin/sh
[ "$3" = cmake ] && exit 1
printf 'install ok installed'
STUB
chmod +x "$work/bin/dpkg-query"

# hold RELEASE FILE...: holds the files' locks as apt does, until RELEASE exists.
hold() {
  release=$1
  shift
  python3 - "$release" "$@" <<'PY' &
import fcntl, os, sys, time
fds = [os.open(p, os.O_RDWR | os.O_CREAT, 0o640) for p in sys.argv[2:]]
for fd in fds:
    fcntl.lockf(fd, fcntl.LOCK_EX)
open(sys.argv[1] + ".held", "w").close()
while not os.path.exists(sys.argv[1]):
    time.sleep(0.05)
PY
  holders="$holders $!"
  tries=0
  until [ -f "$release.held" ]; do
    tries=$((tries + 1))
    [ "$tries" -lt 200 ] || fail "the locks could not be taken"
    sleep 0.05
  done
}
hold "$work/release-lists" "$st/lists/lock"
hold "$work/release-dpkg" "$st/dpkg/lock-frontend" "$st/dpkg/lock"

APT_CONFIG="$work/apt.conf" PATH="$work/bin:$PATH" sh "$script" program \
  >"$work/out" 2>"$work/err" &
install=$!
# Not ended: an ended job stays a zombie until waited for.
running() { [ -r "/proc/$install/stat" ] && ! grep -q ') Z ' "/proc/$install/stat"; }
sleep 2
running || fail "gave up while the lists were locked: $(cat "$work/err")"
touch "$work/release-lists"
sleep 2
running || fail "gave up while dpkg was locked: $(cat "$work/err")"
touch "$work/release-dpkg"
status=0
wait "$install" || status=$?
[ "$status" -eq 0 ] || fail "status $status after the locks were released: $(cat "$work/err")"
grep -q "waiting for another apt" "$work/err" || fail "said nothing of the wait: $(cat "$work/err")"
echo "install_deps_lock_test: ok"
