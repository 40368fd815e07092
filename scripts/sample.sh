#!/usr/bin/env bash
# Sets the machine up, builds, and runs the sample application.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/setup.sh
bash scripts/build.sh
echo "sample application: not yet available"
