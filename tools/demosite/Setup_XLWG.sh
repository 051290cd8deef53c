#!/bin/sh
# The demo platform's installer: it installs nothing. It leaves the marker file
# "demo-installer-ran" beside itself, so that a run or a test can see it was started.
marker="$(dirname "$0")/demo-installer-ran"
date -u '+%Y-%m-%dT%H:%M:%SZ' >"$marker"
echo "demo installer: started, marker written to $marker"
