#!/usr/bin/env bash
# Cross-builds Wyx for 64-bit Windows with Debian's MinGW-w64 and runs its
# tests under Wine, headless, then its real-window tests under Wine on an X
# session of their own. Leaves the bundle
# build-windows/Wyx_artefacts/Release/VST3/Wyx.vst3.
#
#   tools/windows.sh [--construire] [build directory, default build-windows]
#
# With --construire it builds everything and runs nothing. WYX_TACHES sets
# the number of parallel build jobs (all cores by default); WYX_SANS_TESTS=1
# builds the bundle alone, neither the tools nor the tests, and runs nothing.
set -euo pipefail

racine=$(cd "$(dirname "$0")/.." && pwd)
construire_seulement=0
if [ "${1:-}" = --construire ]; then
    construire_seulement=1
    shift
fi
dossier=${1:-"$racine/build-windows"}
mkdir -p "$dossier"
dossier=$(cd "$dossier" && pwd)
prefixe="$dossier/prefixe"
taches=${WYX_TACHES:-$(nproc)}
chaine="$racine/tools/windows/mingw-w64.cmake"

bash "$racine/tools/installer.sh" mingw-w64 wine64 wine libz-mingw-w64-dev dpkg-dev cmake ninja-build \
    juce-modules-source fonts-dejavu-core
# The real-window tests' X session, and Mesa's OpenGL for Wine's X11 driver.
bash "$racine/tools/installer.sh" xvfb xauth openbox xsettingsd xdotool libgl1-mesa-dri libglx-mesa0

# The static libraries Debian does not ship for MinGW, built once from
# Debian's own source packages into the build's prefix. A private sources
# list and package lists leave the machine's apt setup untouched.
construire_bibliotheques()
{
    local sources="$dossier/sources" apt="$dossier/sources/apt"
    rm -rf "$sources" "$prefixe"
    mkdir -p "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/parts"
    echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg] http://deb.debian.org/debian bookworm main" \
        > "$apt/sources.list"
    local prive=(-o Dir::Etc::SourceList="$apt/sources.list" -o Dir::Etc::SourceParts="$apt/parts"
                 -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache")
    apt-get "${prive[@]}" update -q > /dev/null
    local paquet
    for paquet in libpng1.6 libjpeg-turbo libebur128 googletest; do
        # The mirror may lack a package's Debian part (libebur128's, here):
        # then its upstream archive, checked against the package list, is
        # taken as it is.
        if ! (cd "$sources" && apt-get "${prive[@]}" source -q "$paquet" > /dev/null 2>&1); then
            echo "$paquet: Debian's part of the source package is missing, building its upstream archive"
            (cd "$sources" && tar xf "$(ls "$paquet"_*.orig.tar.* | head -1)")
        fi
    done

    local commun=(-G Ninja -DCMAKE_TOOLCHAIN_FILE="$chaine" -DWYX_PREFIXE="$prefixe"
                  -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefixe" -DBUILD_SHARED_LIBS=OFF)
    bibliotheque()
    {
        local nom=$1; shift
        local source
        source=$(find "$sources" -maxdepth 1 -type d -name "$nom-*" | head -1)
        cmake -S "$source" -B "$sources/build-$nom" "${commun[@]}" "$@" > /dev/null
        cmake --build "$sources/build-$nom" -j "$taches" > /dev/null
        cmake --install "$sources/build-$nom" > /dev/null
    }
    bibliotheque libpng1.6 -DPNG_SHARED=OFF -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF
    bibliotheque libjpeg-turbo -DENABLE_SHARED=OFF -DWITH_TURBOJPEG=OFF -DWITH_JAVA=OFF -DWITH_SIMD=OFF
    bibliotheque libebur128
    bibliotheque googletest -Dgtest_disable_pthreads=OFF

    # The framework includes libjpeg's internal header, and includes it
    # after windows.h, whose rpcndr.h guard hides libjpeg's `boolean`
    # (the same unsigned char, so declaring it again is harmless).
    cp "$sources"/libjpeg-turbo-*/jpegint.h "$prefixe/include/"
    sed -i 's|^#ifndef __RPCNDR_H__.*|#if 1|' "$prefixe/include/jconfig.h"
    touch "$prefixe/.complet"
}

if [ ! -f "$prefixe/.complet" ]; then
    echo "building the static libraries for Windows into $prefixe"
    construire_bibliotheques
fi

# Wine draws text with the faces that fontconfig offers: every Wine program
# here, from the prefix's first start on, is offered the tests' own faces
# alone (tools/polices.sh), those the Linux tests draw with.
bash "$racine/tools/polices.sh" "$dossier/polices"
export FONTCONFIG_FILE="$dossier/polices/fonts.conf"
# Wine also loads every face that a prefix's registry lists, and it lists
# there each face that fontconfig ever offered it (a prefix made before, or a
# program run by hand with the machine's faces): before the tests the lists
# of the prefix in WINEPREFIX are emptied, and the next program writes the
# tests' faces alone.
oublier_polices()
{
    local cle
    for cle in 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\Fonts' \
               'HKLM\Software\Microsoft\Windows\CurrentVersion\Fonts' 'HKCU\Software\Wine\Fonts\External Fonts'; do
        wine reg delete "$cle" /f > /dev/null 2>&1 || true
    done
}

# A Wine prefix of the build's own, headless: the null graphics driver lets
# the framework create its hidden message window (without it every
# asynchronous call is dropped silently).
export WINEPREFIX="$dossier/wine"
export WINEDEBUG=${WINEDEBUG:--all}
# No Mono or Gecko installer; a crash ends the program instead of waiting in
# Wine's debugger.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-"mscoree,mshtml=;winedbg.exe=d"}
if [ ! -f "$WINEPREFIX/.pret" ]; then
    echo "preparing the Wine prefix $WINEPREFIX"
    wineboot -i > /dev/null 2>&1
    wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d null /f > /dev/null 2>&1
    wineserver -w
    touch "$WINEPREFIX/.pret"
fi

lanceur=()
command -v ccache > /dev/null && lanceur=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
cmake -S "$racine" -B "$dossier" -G Ninja -DCMAKE_BUILD_TYPE=Release -DWYX_BANCS=OFF \
    -DCMAKE_TOOLCHAIN_FILE="$chaine" -DWYX_PREFIXE="$prefixe" "${lanceur[@]}" \
    -DJUCE_DIR=/usr/lib/x86_64-linux-gnu/cmake/JUCE-7.0.5 \
    "-DCMAKE_CROSSCOMPILING_EMULATOR=env;WINEPREFIX=$WINEPREFIX;WINEDEBUG=$WINEDEBUG;WINEDLLOVERRIDES=$WINEDLLOVERRIDES;FONTCONFIG_FILE=$FONTCONFIG_FILE;wine" \
    > /dev/null
# The tests bring the bundle, the test host and the leader tool with them.
cibles=(--target wyx-tests)
[ "${WYX_SANS_TESTS:-0}" = 1 ] && cibles=(--target Wyx_VST3)
cmake --build "$dossier" -j "$taches" "${cibles[@]}"
echo "built $dossier/Wyx_artefacts/Release/VST3/Wyx.vst3"

if [ "${WYX_SANS_TESTS:-0}" != 1 ] && [ "$construire_seulement" = 0 ]; then
    # Programs started together with a fresh Wine server can hang at their
    # exit: the server, and the prefix's own services, are started first and
    # kept between the tests (a server already running for the prefix is
    # kept as it is).
    wineserver -p60 2> /dev/null || true
    oublier_polices
    wine "$dossier/tests/wyx-tests.exe" --gtest_filter=Protocole.* > /dev/null
    # Under Wine most of a short test's time is its process's start, spent
    # waiting on the Wine server: twice as many at once as there are cores.
    (cd "$dossier" && ctest -j "$(( 2 * taches ))" --output-on-failure --timeout 600)

    # The real-window tests (EnFenetre...), which the headless prefix skips,
    # on an X session of their own (tools/session-x.sh: Xvfb with Mesa's GLX)
    # in a second prefix, of Wine's X11 driver: there Wine has OpenGL, so the
    # framework's windows get their DXGI factory and vertical-blank threads.
    # Its server is stopped with the session.
    fenetres="$dossier/wine-x11"
    if [ ! -f "$fenetres/.pret" ]; then
        echo "preparing the Wine prefix $fenetres"
        WINEPREFIX="$fenetres" wineboot -i > /dev/null 2>&1
        WINEPREFIX="$fenetres" wine reg add 'HKCU\Software\Wine\Drivers' /v Graphics /d x11 /f > /dev/null 2>&1
        WINEPREFIX="$fenetres" wineserver -w
        touch "$fenetres/.pret"
    fi
    # Without a display yet: its programs are let end, so that those of the
    # session start on its display.
    WINEPREFIX="$fenetres" oublier_polices
    # The display's resolution (LogPixels) that a scale test gives its
    # programs, should one have ended before putting it back: the other
    # tests expect the prefix's 96 dpi.
    WINEPREFIX="$fenetres" wine reg delete 'HKCU\Control Panel\Desktop' /v LogPixels /f > /dev/null 2>&1 || true
    WINEPREFIX="$fenetres" wineserver -w
    (cd "$dossier/tests" && WINEPREFIX="$fenetres" bash "$racine/tools/session-x.sh" bash -c '
        wineserver -p60
        status=0
        wine wyx-tests.exe --gtest_filter="*EnFenetre*" || status=$?
        wineserver -k
        exit "$status"')
fi
