#!/usr/bin/env bash
# Installs what a fresh Debian 12 machine lacks to build and run Dravolent;
# with --test also what only the tests use (a German locale, the MCP SDK's
# Node client, the JSON-schema validator). Quick when everything is there.
set -euo pipefail
for_tests=0
if [ "${1:-}" = "--test" ]; then for_tests=1; fi
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
sudo_cmd=""
if [ "$(id -u)" != 0 ]; then sudo_cmd="sudo"; fi

mapfile -t wanted < <(grep -vE '^\s*(#|$)' "$here/packages.txt")
missing=()
for p in "${wanted[@]}"; do
  # A Node.js installed outside Debian brings its own npm, which Debian's
  # package would conflict with.
  if [ "$p" = npm ] && command -v npm >/dev/null 2>&1; then continue; fi
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$p")
  fi
done
if ((${#missing[@]})); then
  echo "[setup] installing: ${missing[*]}"
  $sudo_cmd apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
fi

# Debian packages only the tests use: shapely answers the selection-band
# geometry the canvas tests compare against.
if ((for_tests)); then
  test_missing=()
  for p in python3-shapely; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed'; then test_missing+=("$p"); fi
  done
  if ((${#test_missing[@]})); then
    echo "[setup] installing for the tests: ${test_missing[*]}"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends "${test_missing[@]}" >/dev/null
  fi
fi

# A German locale, for the test that number texts do not follow the C
# locale (de_DE.UTF-8 writes a decimal comma).
if ((for_tests)) && ! grep -qixE 'de_DE\.utf-?8' <<<"$(locale -a 2>/dev/null)"; then
  echo "[setup] generating the de_DE.UTF-8 locale"
  if grep -qE '^[[:space:]]*#[[:space:]]*de_DE\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    $sudo_cmd sed -i -E 's/^[[:space:]]*#[[:space:]]*(de_DE\.UTF-8 UTF-8)/\1/' /etc/locale.gen
  elif ! grep -qE '^[[:space:]]*de_DE\.UTF-8 UTF-8' /etc/locale.gen 2>/dev/null; then
    echo "de_DE.UTF-8 UTF-8" | $sudo_cmd tee -a /etc/locale.gen >/dev/null
  fi
  $sudo_cmd locale-gen >/dev/null
fi

# The icon font: Debian's Font Awesome is 4.7, the interface needs 6. It is kept
# in a cache folder outside the repository, where the program looks for it.
# Without it (offline) the program still runs, with plain marks for icons.
cache="${XDG_CACHE_HOME:-$HOME/.cache}/dravolent/npm"
font="$cache/node_modules/@fortawesome/fontawesome-free/webfonts/fa-solid-900.ttf"
if [ ! -f "$font" ]; then
  mkdir -p "$cache"
  echo "[setup] fetching the icon font"
  if ! npm install --silent --no-audit --no-fund --prefix "$cache" "@fortawesome/fontawesome-free@6" >/dev/null 2>&1; then
    echo "[setup] note: could not fetch the icon font from the npm registry (offline?);" \
         "Dravolent runs without it and shows plain marks in place of icons. Run tools/setup.sh again to fetch it."
  fi
fi

if ((for_tests)); then
  # KiCad 9 from Debian's bookworm-backports suite: its libraries (current
  # formats), its demos and its own readers (kicad-cli, the pcbnew module
  # under Debian's python3) check our readers and writers.
  if ! dpkg-query -W -f='${Version}' kicad-footprints 2>/dev/null | grep -q '^9\.'; then
    if ! grep -rqs 'bookworm-backports' /etc/apt/sources.list /etc/apt/sources.list.d/; then
      echo "[setup] adding Debian's bookworm-backports suite"
      printf 'Types: deb\nURIs: http://deb.debian.org/debian\nSuites: bookworm-backports\nComponents: main\nSigned-By: /usr/share/keyrings/debian-archive-keyring.gpg\n' |
        $sudo_cmd tee /etc/apt/sources.list.d/bookworm-backports.sources >/dev/null
    fi
    echo "[setup] installing KiCad 9 with its libraries and demos from bookworm-backports"
    $sudo_cmd apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo_cmd apt-get install -y -qq --no-install-recommends -t bookworm-backports \
      kicad kicad-symbols kicad-footprints kicad-demos >/dev/null
  fi
  # KiCad 6.0.11's demos (bookworm's own package), unpacked into the cache
  # folder rather than installed: boards and footprints in the older format.
  k6="${XDG_CACHE_HOME:-$HOME/.cache}/dravolent/kicad6-demos"
  if [ ! -d "$k6/usr/share/kicad/demos" ]; then
    echo "[setup] unpacking KiCad 6.0.11's demos into $k6"
    tmp="$(mktemp -d)"
    (cd "$tmp" && apt-get download -qq kicad-demos=6.0.11+dfsg-1 2>/dev/null) || true
    if ls "$tmp"/kicad-demos_6.0.11*.deb >/dev/null 2>&1; then
      mkdir -p "$k6" && dpkg-deb -x "$tmp"/kicad-demos_6.0.11*.deb "$k6"
    else
      echo "[setup] note: could not download kicad-demos 6.0.11; the tests of the older format skip."
    fi
    rm -rf "$tmp"
  fi
fi

if ((for_tests)); then
  # The MCP SDK's Node client, for the end-to-end test of dv-mcp-server.
  if [ ! -f "$cache/node_modules/@modelcontextprotocol/sdk/package.json" ]; then
    echo "[setup] fetching the MCP SDK for the relay's client test"
    npm install --silent --no-audit --no-fund --prefix "$cache" "@modelcontextprotocol/sdk@1" >/dev/null
  fi
  # The JSON-schema validator (ajv) for the test of the MCP tools' input schemas.
  if [ ! -f "$cache/node_modules/ajv/dist/2020.js" ]; then
    echo "[setup] fetching the JSON-schema validator for the tool schema test"
    npm install --silent --no-audit --no-fund --prefix "$cache" "ajv@8" >/dev/null
  fi
fi
