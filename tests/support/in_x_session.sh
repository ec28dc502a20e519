#!/usr/bin/env bash
# Runs a Python test script on a private X session (x_session.sh): Xvfb and openbox, stopped
# when the script ends, whatever its outcome. The script runs with Debian's python3, for which
# python3-pyatspi is installed.
# Usage: in_x_session.sh script.py ARGUMENT...
set -euo pipefail
source "$(dirname "$0")/x_session.sh"
start_x_session
status=0
/usr/bin/python3 "$@" || status=$?
exit "$status"
