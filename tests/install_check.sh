#!/usr/bin/env bash
# Installs the build into a temporary prefix and starts the installed program as a new user would:
# its desktop entry and AppStream metadata validate, the first start makes the record in the user's
# data folder from the installed bank, and the run is logged there and completed on SIGTERM.
# usage: install_check.sh <build folder>
set -euo pipefail
build=$1
work=$(mktemp -d)
trap 'kill "${pid:-}" 2>/dev/null || true; rm -rf "$work"' EXIT
fail() { echo "install_check: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/prefix" >/dev/null
for f in bin/tessaly bin/tessaly-bank share/tessaly/Qorvex.nx1 share/applications/org.tessaly.Tessaly.desktop \
         share/icons/hicolor/scalable/apps/org.tessaly.Tessaly.svg share/metainfo/org.tessaly.Tessaly.metainfo.xml; do
    [ -f "$work/prefix/$f" ] || fail "$f was not installed"
done
desktop-file-validate "$work/prefix/share/applications/org.tessaly.Tessaly.desktop"
appstreamcli validate --no-net --explain "$work/prefix/share/metainfo/org.tessaly.Tessaly.metainfo.xml"
bank="$work/prefix/share/tessaly/Qorvex.nx1"
[ "$(sqlite3 -readonly "$bank" 'SELECT count(*) FROM "qorvex:qvrecord"')" = 0 ] || fail "the installed bank holds answers"
[ "$(sqlite3 -readonly "$bank" 'PRAGMA journal_mode')" = delete ] || fail "the installed bank needs a write-ahead log"

record="$work/home/.local/share/Tessaly/Qorvex.nx1"
mkdir -p "$work/home"
HOME="$work/home" XDG_DATA_HOME="$work/home/.local/share" XDG_CONFIG_HOME="$work/home/.config" \
    QT_QPA_PLATFORM=offscreen "$work/prefix/bin/tessaly" >"$work/log" 2>&1 &
pid=$!
for _ in $(seq 1 120); do
    [ -f "$record" ] && [ "$(sqlite3 -readonly "$record" 'SELECT count(*) FROM "qorvex:gcount"' 2>/dev/null || echo 0)" = 1 ] && break
    kill -0 "$pid" 2>/dev/null || { cat "$work/log"; fail "the installed program ended by itself"; }
    sleep 0.5
done
[ -f "$record" ] || { cat "$work/log"; fail "no record was made in the user's data folder"; }
questions=$(sqlite3 -readonly "$record" 'SELECT count(*) FROM Qorvex')
[ "$questions" = "$(sqlite3 -readonly "$bank" 'SELECT count(*) FROM Qorvex')" ] || fail "the record holds $questions questions"
sleep 1
kill -TERM "$pid"
wait "$pid" || { cat "$work/log"; fail "the installed program exited with status $? after SIGTERM"; }
pid=""
[ "$(sqlite3 -readonly "$record" 'SELECT STUDY_SEC IS NOT NULL FROM "qorvex:gcount"')" = 1 ] || fail "the run was not completed"
[ ! -e "$work/prefix/bin/Qorvex.nx1" ] || fail "the program wrote beside itself"
echo "install_check: passed ($questions questions)"
