# SPDX-License-Identifier: MIT
# Sourced, in the checkout, by the scripts that build and test in it: they
# run only as the user who owns the checkout, and only where every file in
# it is that user's. A run as root in a user's checkout leaves files there
# that the user's runs can neither remove nor rewrite, and whose old results
# they would read; so it does not run, and where such files are left, the
# user's run says how to hand them back. The scripts ask for root
# themselves (through sudo) where they need it.
owner=$(stat -c %U .)
if [ "$(id -u)" -ne "$(stat -c %u .)" ]; then
    echo "$0: this checkout belongs to $owner: run this as $owner, not as $(id -un)" >&2
    exit 1
fi
stray=$(find . ! -user "$owner" -print 2>/dev/null | head -n 1)
if [ -n "$stray" ]; then
    echo "$0: files here belong to another user than $owner (left by a run as root?), $stray among them;" >&2
    echo "$0: give them back first: sudo chown -R $owner: ." >&2
    exit 1
fi
