// SPDX-License-Identifier: MIT
// Helpers shared by the curve tests: one call's settings and its table.
#ifndef TEVORLIN_CURVE_TEST_SUPPORT_H
#define TEVORLIN_CURVE_TEST_SUPPORT_H

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <ostream>
#include <string>
#include <vector>

#include "tevorlin.h"

namespace tevorlin::test {

using Table = std::array<int32_t, TEVORLIN_TABLE_SIZE>;

struct Call {
    double gamma;
    int32_t levelMultiplier;
    int32_t peakScale;
    int32_t mode;
    int32_t subMode;
};

inline std::ostream& operator<<(std::ostream& out, const Call& c) {
    return out << "{gamma " << c.gamma << ", multiplier " << c.levelMultiplier << ", peakScale "
               << c.peakScale << ", mode " << c.mode << "/" << c.subMode << "}";
}

inline Table filledWith(int32_t value) {
    Table table;
    table.fill(value);
    return table;
}

// The table of an accepted call, starting from a sentinel so unwritten entries show.
inline Table generate(const Call& c, int32_t sentinel = 0x5A5A5A5A) {
    Table table = filledWith(sentinel);
    EXPECT_EQ(GeneratedGammaCurve(table.data(), c.gamma, c.levelMultiplier, c.peakScale, c.mode,
                                  c.subMode),
              TEVORLIN_OK)
        << c;
    return table;
}

inline std::vector<int32_t> head(const Table& table, size_t count) {
    return {table.begin(), table.begin() + static_cast<std::ptrdiff_t>(count)};
}

inline std::vector<int32_t> tail(const Table& table, size_t count) {
    return {table.end() - static_cast<std::ptrdiff_t>(count), table.end()};
}

// The codes 0, 1, ..., count - 1: a toe, as a table's head shows it.
inline std::vector<int32_t> identity(int count) {
    std::vector<int32_t> values;
    values.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        values.push_back(i);
    }
    return values;
}

// A toe of `count` entries followed by the given codes.
inline std::vector<int32_t> identityThen(int count, const std::vector<int32_t>& rest) {
    std::vector<int32_t> values = identity(count);
    values.insert(values.end(), rest.begin(), rest.end());
    return values;
}

// How many leading entries equal their own index.
inline int identityPrefix(const Table& table) {
    int n = 0;
    while (n < TEVORLIN_TABLE_SIZE && table[static_cast<size_t>(n)] == n) {
        ++n;
    }
    return n;
}

// A reference example: the head and tail a table must show, and its toe length.
struct ExampleTable {
    const char* name;
    Call call;
    std::vector<int32_t> head;
    std::vector<int32_t> tail;
    int identityPrefix;  // leading entries equal to their index, or UNCHECKED
};

inline constexpr int UNCHECKED = -1;

inline void PrintTo(const ExampleTable& e, std::ostream* out) { *out << e.name; }

inline std::string exampleName(const ::testing::TestParamInfo<ExampleTable>& info) {
    return info.param.name;
}

inline void expectExample(const ExampleTable& e) {
    const Table table = generate(e.call);
    EXPECT_THAT(head(table, e.head.size()), ::testing::ElementsAreArray(e.head)) << e.call;
    EXPECT_THAT(tail(table, e.tail.size()), ::testing::ElementsAreArray(e.tail)) << e.call;
    if (e.identityPrefix != UNCHECKED) {
        EXPECT_EQ(identityPrefix(table), e.identityPrefix) << e.call;
    }
}

}  // namespace tevorlin::test

#endif  // TEVORLIN_CURVE_TEST_SUPPORT_H
