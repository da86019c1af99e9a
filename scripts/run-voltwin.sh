#!/usr/bin/env bash
# The voltmeter against the simulated board: scripts/run.sh voltwin [settings.ini].
exec "$(dirname "$0")/run.sh" voltwin "$@"
