# SPDX-License-Identifier: MIT
# What a build leaves out for want of a tool: said, or refused with TEVORLIN_REQUIRE_ALL_TESTS
# (CI and scripts/run-tests.sh), so that a machine short of a tool cannot pass quietly.
#   tevorlin_left_out(WHAT TOOL PACKAGE)   WHAT needs TOOL, which Debian's PACKAGE brings
function(tevorlin_left_out what tool package)
    if(TEVORLIN_REQUIRE_ALL_TESTS)
        message(SEND_ERROR "${what} would be left out: ${tool} not found. Install ${package} "
                           "(scripts/install-test-tools.sh does), or configure with "
                           "-DTEVORLIN_REQUIRE_ALL_TESTS=OFF to leave it out")
    else()
        message(STATUS "${what} left out: ${tool} not found (install ${package})")
    endif()
endfunction()
