# SPDX-License-Identifier: MIT
# What a build leaves out for want of a tool: said, or refused with TEVORLIN_REQUIRE_ALL_TESTS
# (CI and scripts/run-tests.sh), so that a machine short of a tool cannot pass quietly.
#   tevorlin_left_out(WHAT TOOL PACKAGE)   WHAT needs TOOL, which Debian's PACKAGE brings
function(tevorlin_left_out what tool package)
    if(TEVORLIN_REQUIRE_ALL_TESTS)
        message(SEND_ERROR "${what} needs ${tool}: install ${package} "
                           "(scripts/install-test-tools.sh does), or configure with "
                           "-DTEVORLIN_REQUIRE_ALL_TESTS=OFF to leave it out")
    else()
        message(STATUS "${tool} not found (${package}): ${what} is left out")
    endif()
endfunction()
