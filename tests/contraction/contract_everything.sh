#!/bin/sh
# SPDX-License-Identifier: MIT
# A compiler launcher that ends every compile command with $TEVORLIN_FORCED_FLAGS, so that
# they win over the project's own -ffp-contract=off: a build as a vendored copy with other
# flags would compile it.
exec "$@" $TEVORLIN_FORCED_FLAGS
