#!/bin/sh
# Runs a command on a private Xvfb display where no other test's window can come in between.
exec env -u DISPLAY "$(dirname "$0")/../../scripts/with-display" "$@"
