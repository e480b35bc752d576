#!/usr/bin/env bash
# Installs the Debian packages the build, the tests and the programs need,
# when they are missing. Uses sudo when not run as root.
set -euo pipefail

# The build: compiler, CMake, ncurses, libcsv (the CSV imports); relk-pdf: cairo, fontconfig and the
# DejaVu Sans Mono font. The tests: GoogleTest, Google Benchmark, tmux,
# pdftotext (poppler-utils), groff for the manual pages, and hledger, which
# reads the journal RELKARM3 exports.
packages=(cmake ninja-build g++ pkg-config libncurses-dev libcsv-dev libcairo2-dev libfontconfig-dev
          fonts-dejavu-core libgtest-dev googletest libbenchmark-dev tmux coreutils
          poppler-utils groff-base clang-format hledger)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi
echo "Installing: ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then sudo=""; else sudo="sudo"; fi
export DEBIAN_FRONTEND=noninteractive
$sudo apt-get update -qq
$sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
