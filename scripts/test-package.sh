#!/usr/bin/env bash
# Builds the Debian package and checks it as a user's machine sees it: lintian, the desktop entry
# and the AppStream metainfo, no dependency on the IDE packages, install with apt, the programs run
# from /usr/bin with their manual pages, and remove and purge leave no file behind. Needs root
# (apt-get) and Xvfb.
set -euo pipefail
cd "$(dirname "$0")/.."
dir=${1:-build-deb}
fail() { echo "test-package: $*" >&2; exit 1; }
# Runs a command with the IDE's library folder hidden behind an empty one.
without_ide() { unshare -m sh -c 'mount -t tmpfs none /usr/lib/codeblocks && exec "$@"' sh "$@"; }

deb=$(bash scripts/package-deb.sh "$dir")
echo "=== $deb"

lintian --fail-on error "$deb" | tee "$dir/lintian.log"
# Every program has its manual page.
if grep -q no-manual-page "$dir/lintian.log"; then fail "a program has no manual page"; fi
desktop-file-validate packaging/touchtuner.desktop
appstreamcli validate --no-net packaging/org.touchtuner.TouchTuner.metainfo.xml

# The chart library comes with the package, so nothing of the IDE is needed.
depends=$(dpkg-deb --field "$deb" Depends)
echo "Depends: $depends"
if grep -q codeblocks <<<"$depends"; then fail "the package depends on the IDE packages"; fi
grep -q 'libwxgtk3.2' <<<"$depends" || fail "the dependencies were not computed from the binaries"

# The package is installed system-wide: a second checkout's test run on this machine waits here
# rather than removing the package under this one's checks. The lock lies where only root makes
# files, so no one else can put a link there for this root shell to write through.
exec 9>/run/touchtuner-package-test.lock
flock 9
if dpkg -s touchtuner >/dev/null 2>&1; then apt-get purge -y -o DPkg::Lock::Timeout=900 touchtuner >/dev/null; fi
DEBIAN_FRONTEND=noninteractive apt-get install -y -o DPkg::Lock::Timeout=900 "$deb" >/dev/null
files=$(dpkg -L touchtuner)

for program in touchtuner touchtuner-demo touchtuner-cli touchtuner-sim; do
  [ -x "/usr/bin/$program" ] || fail "/usr/bin/$program is missing"
  [ -e "/usr/share/man/man1/$program.1.gz" ] || fail "the manual page of $program is missing"
done
for file in /usr/lib/udev/rules.d/70-touchtuner-bridge.rules /usr/share/doc/touchtuner/help.pdf \
  /usr/share/applications/touchtuner.desktop /usr/share/metainfo/org.touchtuner.TouchTuner.metainfo.xml \
  /usr/share/locale/en/LC_MESSAGES/touchtuner.mo; do
  [ -e "$file" ] || fail "$file is missing"
done

# The window programs find every library, the chart library in its private folder, with the
# IDE's library folder out of reach.
for program in touchtuner touchtuner-demo; do
  libraries=$(without_ide ldd "/usr/bin/$program")
  if grep -q 'not found\|/usr/lib/codeblocks' <<<"$libraries"; then fail "$program: $libraries"; fi
  grep -q 'libwxmathplot.so.0 => /usr/lib/touchtuner/' <<<"$libraries" ||
    fail "$program does not take the chart library from /usr/lib/touchtuner"
done

without_ide /usr/bin/touchtuner-cli read --sim

# The installed window comes up in English when that was chosen, from the installed catalog: the
# packaged program knows no path of the build tree.
if grep -qF "$PWD/$dir" /usr/bin/touchtuner; then fail "/usr/bin/touchtuner names the build tree"; fi
home=$(mktemp -d)
printf '[Interface]\nLanguage=en\n' >"$home/.touchtuner"
title=$(HOME=$home without_ide xvfb-run -a bash -c '
  cd "$HOME"; /usr/bin/touchtuner & pid=$!
  timeout 30 xdotool search --sync --onlyvisible --name "Touch Tuner" getwindowname | head -n 1
  kill $pid' 2>/dev/null) || true
rm -rf "$home"
[ "$title" = "Touch Tuner" ] || fail "the installed program did not show its English title (got '$title')"

apt-get remove -y touchtuner >/dev/null
apt-get purge -y touchtuner >/dev/null
if dpkg -s touchtuner >/dev/null 2>&1; then fail "touchtuner is still installed"; fi
left=$(while read -r path; do [ -f "$path" ] || [ -L "$path" ] && echo "$path"; done <<<"$files" || true)
[ -z "$left" ] || fail "files left after purge: $left"
[ ! -e /usr/lib/touchtuner ] || fail "/usr/lib/touchtuner is left after purge"
echo "test-package: passed"
