#!/bin/sh
# Packages the built tree as a .deb and checks its name, its files and its relations, then runs the
# program unpacked from it.
# Usage: deb.sh BUILD_DIR VERSION WORK_DIR
set -u
build=$1 version=$2 work=$3
rm -rf "$work" && mkdir -p "$work"
failed=0
fail() { echo "FAILED: $*" >&2; failed=1; }

arch=$(dpkg --print-architecture)
deb=$work/patrolmech_${version}_${arch}.deb
cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work" > "$work/cpack.log" 2>&1 || { cat "$work/cpack.log" >&2; exit 1; }
[ -f "$deb" ] || { echo "FAILED: no $deb; cpack wrote: $(ls "$work")" >&2; exit 1; }

dpkg-deb -c "$deb" | awk '{ print $NF }' > "$work/files"
wanted="./usr/bin/patrolmech
./usr/share/applications/com.patrolmech.game.desktop
./usr/share/metainfo/com.patrolmech.game.metainfo.xml
./usr/share/icons/hicolor/48x48/apps/com.patrolmech.game.png
./usr/share/icons/hicolor/128x128/apps/com.patrolmech.game.png
./usr/share/icons/hicolor/256x256/apps/com.patrolmech.game.png
./usr/share/icons/hicolor/scalable/apps/com.patrolmech.game.svg
./usr/share/man/man6/patrolmech.6.gz
./usr/share/patrolmech/play_demo.scn"
[ -f "$build/patrolmech-host.jar" ] && wanted="$wanted
./usr/share/patrolmech/patrolmech-host.jar"
for f in $wanted; do
  grep -qxF "$f" "$work/files" || fail "the package lacks $f"
done

# The icons are the sizes their folders say.
dpkg-deb -x "$deb" "$work/root"
for size in 48 128 256; do
  png=$work/root/usr/share/icons/hicolor/${size}x${size}/apps/com.patrolmech.game.png
  [ -f "$png" ] || continue
  got=$(od -An -tu1 -j16 -N8 "$png" | awk '{ print $3 * 256 + $4 "x" $7 * 256 + $8 }')
  [ "$got" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $got"
done

depends=$(dpkg-deb -f "$deb" Depends)
libs='libbullet libsqlite3 libcurl'
# With the window: SDL, and the EGL that SDL opens at run time.
readelf -d "$build/patrolmech" | grep -q 'libSDL2' && libs="$libs libsdl2 libegl1"
for lib in $libs "fonts-wqy-microhei | fonts-noto-cjk"; do
  case "$depends" in *"$lib"*) ;; *) fail "Depends lacks $lib: $depends" ;; esac
done
case "$depends" in *jre* | *jdk* | *java*) fail "Depends names a Java runtime: $depends" ;; esac
case "$(dpkg-deb -f "$deb" Recommends)" in *jre-headless*) ;; *) fail "Recommends has no Java runtime" ;; esac
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is $(dpkg-deb -f "$deb" Version)"

out=$("$work/root/usr/bin/patrolmech" --version 2>&1)
[ "$out" = "patrolmech $version" ] || fail "the packaged program's --version printed \"$out\""
exit $failed
