// SPDX-License-Identifier: MIT
// An SVG plot of tevorlin-curve's tables: output code against input code.
#ifndef TEVORLIN_SVG_PLOT_H
#define TEVORLIN_SVG_PLOT_H

#include <string>
#include <vector>

#include "curve_options.h"
#include "curve_tables.h"

namespace tevorlin::cli {

// A standalone SVG document: one curve per table, a legend, axes, a faint identity line, and
// a mark where each curve leaves the identity line.
std::string renderSvgPlot(const CurveSettings& settings, const std::vector<CurveTable>& tables);

}  // namespace tevorlin::cli

#endif  // TEVORLIN_SVG_PLOT_H
