#!/usr/bin/env bash
# Proves the README's promise from nothing: a minimal Debian 12 root file system, a clean clone of
# HEAD, the README's test command exactly as written, then the program started as the README's
# first command starts it; last, the Debian package built, installed with apt, and the installed
# program started by an ordinary user. Needs root (mmdebstrap, chroot, mount). Prints each stage with its time;
# exits non-zero on any failure. KEEP_ROOT=1 keeps the root file system for a look afterwards.
set -euo pipefail
repo=$(cd "$(dirname "$0")/.." && pwd)

started=$(date +%s)
stage_start=$started
stage() {
    local now
    now=$(date +%s)
    printf '== %-58s %4ds (total %4ds)\n' "$1" $((now - stage_start)) $((now - started))
    stage_start=$now
}
fail() {
    printf 'fresh-check: FAILED: %s\n' "$*" >&2
    exit 1
}

[ "$(id -u)" -eq 0 ] || fail "needs root (mmdebstrap, chroot and mount)"

# The README's two commands: the first lines of its first code block.
mapfile -t commands < <(awk '/^```/{n++; next} n==1' "$repo/README.md")
start_command=${commands[0]:-}
test_command=${commands[1]:-}
[ -n "$start_command" ] && [ -n "$test_command" ] || fail "README.md does not start with its two commands"

need=()
for tool in mmdebstrap sqlite3; do command -v "$tool" >/dev/null || need+=("$tool"); done
if [ ${#need[@]} -gt 0 ]; then
    apt-get update -q
    DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${need[@]}"
fi
stage "tools for the check (${need[*]:-none missing})"

root=$(mktemp -d /var/tmp/tessaly-fresh.XXXXXX)
program_pid=""
cleanup() {
    local status=$?
    trap - EXIT INT TERM
    [ -n "$program_pid" ] && kill "$program_pid" 2>/dev/null || true
    # Deepest mounts first; the root is removed only when nothing is mounted below it any more.
    for target in $(awk -v r="$root/" 'index($2, r) == 1 {print $2}' /proc/mounts | sort -r); do
        umount -l "$target" 2>/dev/null || true
    done
    if awk -v r="$root/" 'index($2, r) == 1 {found=1} END {exit !found}' /proc/mounts; then
        echo "fresh-check: mounts remain below $root; it is left in place" >&2
    elif [ "${KEEP_ROOT:-0}" = 1 ]; then
        echo "fresh-check: root file system kept in $root"
    else
        rm -rf --one-file-system "$root"
    fi
    exit "$status"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# The machine's own Debian 12 package sources and the apt options they need, nothing written here.
sources=()
sourcelist=$(apt-config shell v Dir::Etc::sourcelist/f | sed -n "s/^v='\(.*\)'$/\1/p")
sourceparts=$(apt-config shell v Dir::Etc::sourceparts/d | sed -n "s/^v='\(.*\)'$/\1/p")
for file in "$sourcelist" "$sourceparts"/*.list "$sourceparts"/*.sources; do
    [ -f "$file" ] && grep -q -E '^[^#]*bookworm' "$file" && sources+=("$file")
done
[ ${#sources[@]} -gt 0 ] || fail "no Debian 12 (bookworm) package source is configured on this machine"
aptopts=()
while IFS= read -r option; do aptopts+=(--aptopt="$option"); done \
    < <(apt-config dump | grep -E '^Acquire::(Check-Valid-Until|Check-Date|https?::Proxy) ' || true)

mmdebstrap --variant=apt --quiet "${aptopts[@]}" bookworm "$root" "${sources[@]}"
stage "minimal Debian 12 root ($(du -sh --one-file-system "$root" | cut -f1))"

git clone --quiet --no-local "$repo" "$root/work/tessaly"
git -C "$root/work/tessaly" log -1 --format='%h %s'
cp /etc/resolv.conf "$root/etc/resolv.conf"
mount -t proc proc "$root/proc"
mount --rbind /dev "$root/dev"
mount --make-rslave "$root/dev"
stage "clean clone of HEAD in the root, /proc and /dev mounted"

# SIGTERM closes the window as a log-out does; the process waited for must then end cleanly.
terminate() {
    local what=$1 waited=$2 status=0
    kill -TERM "$program_pid"
    wait "$waited" || status=$?
    program_pid=""
    [ "$status" -eq 0 ] || { cat "$log"; fail "$what exited with status $status after SIGTERM"; }
}

in_root() {
    chroot "$root" env -i PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
        TERM=dumb "$@"
}

echo "\$ $test_command"
in_root bash -c "cd /work/tessaly && $test_command" || fail "the README's test command failed"
stage "README's test command"

database="$root/work/tessaly/build/Qorvex.nx1"
query() { sqlite3 -readonly "$database" "$1"; }
run_count() { query 'SELECT count(*) FROM "qorvex:gcount"'; }
runs_before=$(run_count)

echo "\$ $start_command   (offscreen)"
log="$root/tmp/tessaly-start.log"
in_root env QT_QPA_PLATFORM=offscreen bash -c "cd /work/tessaly && $start_command" >"$log" 2>&1 &
shell_pid=$!
for _ in $(seq 1 600); do
    program_pid=$(pgrep -P "$shell_pid" -x tessaly || true)
    [ -n "$program_pid" ] && [ "$(run_count 2>/dev/null || echo "$runs_before")" -gt "$runs_before" ] && break
    kill -0 "$shell_pid" 2>/dev/null || { cat "$log"; fail "the program ended by itself"; }
    sleep 0.5
done
[ -n "$program_pid" ] || { cat "$log"; fail "the program did not start"; }
[ "$(run_count)" -gt "$runs_before" ] || { cat "$log"; fail "no run was logged in Qorvex.nx1"; }
# Start-up ends with the window shown; a failing step would have stopped at an error box instead
# of reaching the event loop that answers SIGTERM by closing the window.
sleep 3
kill -0 "$program_pid" 2>/dev/null || { cat "$log"; fail "the program ended by itself"; }
stage "program started, its run logged"

terminate "the program" "$shell_pid"
last_run='FROM "qorvex:gcount" ORDER BY rowid DESC LIMIT 1'
completed=$(query "SELECT END_DATE_TIME IS NOT NULL AND STUDY_SEC IS NOT NULL $last_run")
[ "$completed" = 1 ] || { cat "$log"; fail "the run was not completed when the window closed"; }
echo "last run: $(query "SELECT START_DATE_TIME || ' – ' || END_DATE_TIME || ', ' || STUDY_SEC || ' s' $last_run")"
stage "SIGTERM: window closed, run completed"

in_root bash -c "cd /work/tessaly/build && cpack -G DEB" || fail "cpack could not build the package"
package=$(cd "$root/work/tessaly/build" && ls tessaly_*.deb)
in_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q "/work/tessaly/build/$package" \
    || fail "apt could not install $package"
echo "$(in_root dpkg-query -W -f='${Package} ${Version}: ${Depends}' tessaly)"
stage "package built and installed with apt"

in_root useradd --create-home learner
record="$root/home/learner/.local/share/Tessaly/Qorvex.nx1"
log="$root/tmp/tessaly-installed.log"
chroot --userspec=learner:learner "$root" env -i PATH=/usr/bin:/bin HOME=/home/learner QT_QPA_PLATFORM=offscreen \
    LANG=C.UTF-8 tessaly >"$log" 2>&1 &
program_pid=$!
logged() { [ -f "$record" ] && [ "$(sqlite3 -readonly "$record" 'SELECT count(*) FROM "qorvex:gcount"' 2>/dev/null)" = 1 ]; }
for _ in $(seq 1 120); do
    logged && break
    kill -0 "$program_pid" 2>/dev/null || { cat "$log"; fail "the installed program ended by itself"; }
    sleep 0.5
done
logged || { cat "$log"; fail "the installed program made no record in the user's data folder"; }
sleep 3
kill -0 "$program_pid" 2>/dev/null || { cat "$log"; fail "the installed program ended by itself"; }
[ "$(stat -c %u "$record")" = "$(in_root id -u learner)" ] || fail "the record does not belong to the user"
stage "installed program started by a user, record made in ~/.local/share/Tessaly"

terminate "the installed program" "$program_pid"
[ "$(sqlite3 -readonly "$record" 'SELECT STUDY_SEC IS NOT NULL FROM "qorvex:gcount"')" = 1 ] \
    || fail "the installed program's run was not completed"
stage "SIGTERM: installed program closed, run completed"

echo "fresh-check: passed"
