#!/usr/bin/env bash
# Installs a build into a temporary prefix, moves the prefix elsewhere and plays a level with the
# moved binary: the game must find its data beside itself, wherever the prefix went.
#   install_test.sh BUILD_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

cmake --install "$build" --prefix "$work/first" --strip >"$work/install.log" || { cat "$work/install.log" >&2; fail "cmake --install"; }
mv "$work/first" "$work/moved"
prefix="$work/moved"

for f in bin/roadside share/roadside/levels.json share/roadside/vehicles.json \
         share/applications/io.roadside.Roadside.desktop share/icons/hicolor/scalable/apps/io.roadside.Roadside.svg \
         share/metainfo/io.roadside.Roadside.metainfo.xml; do
    [[ -e "$prefix/$f" ]] || fail "$f is not installed"
done
[[ -x "$prefix/bin/roadside" ]] || fail "bin/roadside is not executable"
size=$(du -sb "$prefix" | cut -f1)
# The budget is for a release; a sanitizer build's instrumented code is far bigger (0: no limit).
limit="${ROADSIDE_INSTALL_SIZE_LIMIT:-$((4 * 1024 * 1024))}"
(( limit == 0 || size < limit )) || fail "installed size $size bytes is not under $limit bytes"
if command -v desktop-file-validate >/dev/null; then desktop-file-validate "$prefix/share/applications/io.roadside.Roadside.desktop"; fi
if command -v appstreamcli >/dev/null; then
    appstreamcli validate --no-net --explain "$prefix/share/metainfo/io.roadside.Roadside.metainfo.xml" >"$work/appstream.log" 2>&1 ||
        { cat "$work/appstream.log" >&2; fail "AppStream metadata does not validate"; }
fi

# Level 3 exists only in the shipped levels.json: winning it means the data was found.
"$prefix/bin/roadside" --headless --autoplay 3 >"$work/play.out" 2>"$work/play.err" ||
    { cat "$work/play.out" "$work/play.err" >&2; fail "the moved binary did not win level 3"; }
cat "$work/play.out"
if grep -q "not found" "$work/play.err" "$work/play.out"; then cat "$work/play.err" >&2; fail "data reported missing"; fi

# Without its data the game still runs, on its built-in level, and says where it looked.
rm -rf "$prefix/share/roadside"
"$prefix/bin/roadside" --headless --scene game --frames 3 --data-dir "$work/saves" 2>"$work/bare.err" || { cat "$work/bare.err" >&2; fail "runs without data"; }
grep -q "levels.json: not found in $prefix/share/roadside" "$work/bare.err" ||
    { cat "$work/bare.err" >&2; fail "no error naming $prefix/share/roadside"; }

# The .deb holds the same tree under /usr and depends on the libraries the binary links.
if command -v cpack >/dev/null && command -v dpkg-deb >/dev/null && [[ -f "$build/CPackConfig.cmake" ]]; then
    (cd "$work" && cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/deb" >"$work/cpack.log" 2>&1) ||
        { cat "$work/cpack.log" >&2; fail "cpack -G DEB"; }
    deb="$(ls "$work"/deb/roadside_*.deb)"
    depends="$(dpkg-deb -f "$deb" Depends)"
    for lib in libsdl2 libbullet libsqlite3 libepoxy libfreetype6 libfontconfig1 libcurl4; do
        [[ "$depends" == *"$lib"* ]] || fail ".deb does not depend on $lib: $depends"
    done
    dpkg-deb -x "$deb" "$work/unpacked"
    "$work/unpacked/usr/bin/roadside" --headless --autoplay 3 >"$work/deb.out" 2>"$work/deb.err" ||
        { cat "$work/deb.out" "$work/deb.err" >&2; fail "the packaged binary did not win level 3"; }
fi
echo "install test passed: $size bytes installed"
