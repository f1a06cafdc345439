#!/bin/sh
# Runs a command on a private Xvfb display where no other test's window can come in between.
exec xvfb-run -a -s "-screen 0 1280x1024x24" "$@"
