#!/usr/bin/env bash
# Installs, on Debian 12, everything the build, the tests and the showcase
# need (run as root), and generates the locales the separator tests use.
set -euo pipefail
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends \
  cmake ninja-build g++ make python3 binutils procps \
  libgtest-dev libbenchmark-dev \
  firebird3.0-server-core firebird3.0-utils firebird-dev libib-util libfbclient2 \
  locales clang libclang-rt-14-dev
for l in "de_DE.UTF-8 UTF-8" "ru_RU.UTF-8 UTF-8" "fr_FR.UTF-8 UTF-8" "ru_RU.CP1251 CP1251" \
         "ps_AF.UTF-8 UTF-8"; do
  grep -qx "$l" /etc/locale.gen 2>/dev/null || echo "$l" >> /etc/locale.gen
done
locale-gen >/dev/null

# The server binary for the install test over TCP (tests/server/), which
# starts it itself with a private root, configuration and port.  The package
# would start the system's Firebird service and enable it at boot: a
# policy-rc.d that answers 101 (unless the machine has one already) keeps it
# from starting, with or without systemd, and on a fresh install the boot
# links it made (systemd's and the init script's) are disabled again, so no
# system service runs or comes up later.  The package's configuration is
# left as it made it.
if ! dpkg-query -W -f='${Status}' firebird3.0-server 2>/dev/null | grep -q 'ok installed'; then
  policy=
  if [ ! -e /usr/sbin/policy-rc.d ]; then
    policy=/usr/sbin/policy-rc.d
    trap 'rm -f "$policy"' EXIT
    printf '#!/bin/sh\nexit 101\n' > "$policy"
    chmod 755 "$policy"
  fi
  apt-get install -y --no-install-recommends firebird3.0-server
  deb-systemd-helper disable firebird3.0.service >/dev/null 2>&1 || true
  update-rc.d firebird3.0 disable >/dev/null 2>&1 || true
  if [ -n "$policy" ]; then
    rm -f "$policy"
    trap - EXIT
  fi
fi
