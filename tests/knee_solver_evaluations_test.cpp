// SPDX-License-Identifier: MIT
// How many residuals the knee solver evaluates, counted through its pow calls (the test links
// with --wrap for the library's pow, tevorlin::correctlyRoundedPow): each residual takes one
// pow, and the set-up one more for 256^gamma.
#include <gtest/gtest.h>

#include <ostream>

#include "tevorlin_internal.h"

// NOLINTBEGIN(bugprone-reserved-identifier, readability-identifier-naming): the linker's names
// for tevorlin::correctlyRoundedPow(double, double) and its wrapper.
extern "C" double __real__ZN8tevorlin19correctlyRoundedPowEdd(double base, double exponent);

namespace {
int powCalls = 0;
}  // namespace

extern "C" double __wrap__ZN8tevorlin19correctlyRoundedPowEdd(double base, double exponent) {
    ++powCalls;
    return __real__ZN8tevorlin19correctlyRoundedPowEdd(base, exponent);
}
// NOLINTEND(bugprone-reserved-identifier, readability-identifier-naming)

namespace tevorlin {
namespace {

struct EvaluationCase {
    double peakValue;
    double gamma;
    int residualEvaluations;
};

std::ostream& operator<<(std::ostream& out, const EvaluationCase& c) {
    return out << "{peakValue " << c.peakValue << ", gamma " << c.gamma << "}";
}

class KneeSolverEvaluations : public ::testing::TestWithParam<EvaluationCase> {};

TEST_P(KneeSolverEvaluations, MatchTheSearchsExit) {
    const EvaluationCase& c = GetParam();
    powCalls = 0;
    solveKnee(c.peakValue, c.gamma, 0.0, 256.0);
    EXPECT_EQ(powCalls - 1, c.residualEvaluations);
}

INSTANTIATE_TEST_SUITE_P(
    Exits, KneeSolverEvaluations,
    ::testing::Values(EvaluationCase{511.0, 2.5, 23},   // the residual test ends the search
                      EvaluationCase{4095.0, 2.2, 25},  // the bracket test ends it: 24 halvings
                      EvaluationCase{255.0, 2.2, 25},   // no zero in the bracket
                      EvaluationCase{131071.0, 2.2, 25}));

}  // namespace
}  // namespace tevorlin
