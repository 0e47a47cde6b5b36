#!/usr/bin/env bash
# Builds the libraries the web build links (Box2D, SDL2, FreeType, SDL2_ttf, SDL2_mixer and the
# JSON header library) for WebAssembly from Debian's own source packages, once, into a prefix
# kept in the user's cache folder. Prints the prefix on stdout; progress goes to stderr.
#
# The sources come through `apt-get source` with a sources list, list folder and package cache
# of this script's own, so the machine's apt configuration is never changed. A finished prefix
# is reused as long as this script and the compiler are unchanged; delete it to rebuild.
set -euo pipefail

PACKAGES=(box2d libsdl2 freetype libsdl2-ttf libsdl2-mixer nlohmann-json3)

cache=${XDG_CACHE_HOME:-$HOME/.cache}/dustup
export NODE_PATH=/usr/share/nodejs
command -v emcc >/dev/null || { echo "web deps: emscripten is not installed" >&2; exit 1; }
# The commands below and the compiler: either changed makes a new prefix.
key=$( (grep -v "^[[:space:]]*#" "$0"; emcc --version | head -1) | sha256sum | cut -c1-12)
prefix=$cache/web-deps-$key
log() { echo "web deps: $*" >&2; }

if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

mkdir -p "$cache"
# Two builds at once (./run web and ./run test) wait for each other rather than racing.
exec 9>"$cache/web-deps.lock"
flock 9
if [ -f "$prefix/.complete" ]; then
    echo "$prefix"
    exit 0
fi

work=$cache/web-deps-work
rm -rf "$work" "$prefix"
mkdir -p "$work/apt/lists/partial" "$work/apt/cache/archives/partial" "$work/src" "$work/build"
started=$(date +%s)

# deb-src lines for the Debian repositories the machine itself uses (one-line and deb822 form).
debian_sources() {
    local f
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$f" ] && sed -n 's/^deb \(\[[^]]*\] \)\{0,1\}\([^ ]*debian[^ ]*\) \([^ ]*\) .*/\2 \3/p' "$f"
    done
    for f in /etc/apt/sources.list.d/*.sources; do
        [ -f "$f" ] && awk '
            /^[[:space:]]*$/ { flush() }
            /^URIs:/   { uris = substr($0, 6) }
            /^Suites:/ { suites = substr($0, 8) }
            END { flush() }
            function flush(  u, s, nu, ns, i, j) {
                nu = split(uris, u, " "); ns = split(suites, s, " ")
                for (i = 1; i <= nu; i++) if (u[i] ~ /debian/) for (j = 1; j <= ns; j++) print u[i], s[j]
                uris = ""; suites = ""
            }' "$f"
    done
}
while read -r uri suite; do
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] $uri $suite main"
done < <(debian_sources | sort -u) > "$work/apt/sources.list"
[ -s "$work/apt/sources.list" ] || { log "no Debian repository named in /etc/apt"; exit 1; }

apt_private=(-o Dir::Etc::sourcelist="$work/apt/sources.list" -o Dir::Etc::sourceparts=-
             -o Dir::State::Lists="$work/apt/lists" -o Dir::Cache="$work/apt/cache"
             -o APT::Sandbox::User=root)
log "fetching sources: ${PACKAGES[*]}"
apt-get "${apt_private[@]}" -qq update >&2
(cd "$work/src" && apt-get "${apt_private[@]}" -qq source --download-only "${PACKAGES[@]}" >&2)
for dsc in "$work"/src/*.dsc; do
    (cd "$work/src" && dpkg-source --no-check -x "$dsc" >/dev/null)
done
source_dir() { find "$work/src" -maxdepth 1 -mindepth 1 -type d -name "$1-[0-9]*" | head -1; }

stage=$prefix.partial
rm -rf "$stage"
build_one() {
    local name=$1 dir; shift
    dir=$(source_dir "$name")
    [ -n "$dir" ] || { log "no source for $name"; exit 1; }
    log "building $(basename "$dir")"
    emcmake cmake -S "$dir" -B "$work/build/$name" -G Ninja -DCMAKE_BUILD_TYPE=Release \
        -DCMAKE_INSTALL_PREFIX="$stage" -DCMAKE_FIND_ROOT_PATH="$stage" -DCMAKE_PREFIX_PATH="$stage" \
        -DBUILD_SHARED_LIBS=OFF "$@" >"$work/build/$name.log" 2>&1 ||
        { tail -30 "$work/build/$name.log" >&2; exit 1; }
    cmake --build "$work/build/$name" >>"$work/build/$name.log" 2>&1 &&
        cmake --install "$work/build/$name" >>"$work/build/$name.log" 2>&1 ||
        { tail -30 "$work/build/$name.log" >&2; exit 1; }
}

build_one box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF
build_one nlohmann-json3 -DJSON_BuildTests=OFF -DJSON_Install=ON
build_one libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF -DSDL_THREADS=OFF
build_one freetype -DFT_DISABLE_ZLIB=TRUE -DFT_DISABLE_BZIP2=TRUE -DFT_DISABLE_PNG=TRUE \
    -DFT_DISABLE_HARFBUZZ=TRUE -DFT_DISABLE_BROTLI=TRUE
build_one libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF
build_one libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_DEPS_SHARED=OFF -DSDL2MIXER_SAMPLES=OFF \
    -DSDL2MIXER_CMD=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF -DSDL2MIXER_MP3=OFF \
    -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_VORBIS=OFF -DSDL2MIXER_WAVE=ON

(cd "$work/src" && ls ./*.dsc) | sed 's|^\./||; s|\.dsc$||' > "$stage/VERSIONS"
mv "$stage" "$prefix"
touch "$prefix/.complete"
rm -rf "$work"
log "built in $(( $(date +%s) - started )) s into $prefix"
echo "$prefix"
