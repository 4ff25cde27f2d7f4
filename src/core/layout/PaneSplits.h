#pragma once

#include <QList>

#include <optional>

namespace tarnwick {

// The widths of side-by-side panes, kept as fractions of the whole width
// (one per pane, left to right, each above 0, adding up to 1) separately for
// each pane count under `paneSplits`.

// The fractions to use for `count` panes: the stored ones scaled to a sum
// of 1 when there are exactly `count` finite entries above 0 (two panes keep
// the first between a quarter and three quarters), else equal shares.
QList<double> paneFractions(const std::optional<QList<double>>& saved, int count);

// Pane widths for the fractions; panes below `minWidth` are raised to it
// and the others give up the difference in proportion to what they have
// above it. When the total cannot give every pane its minimum, the widths
// are the fractions' as they are.
QList<double> paneWidths(const QList<double>& fractions, double total, double minWidth);

// The fractions after dragging divider `divider` (between pane divider and
// divider + 1) by `delta` points to the right. Only the two panes beside it
// change; each keeps at least minWidth, or half their sum when that is less,
// and with two panes at least a quarter of the total.
QList<double> draggedFractions(const QList<double>& fractions, int divider, double delta, double total,
                               double minWidth);

} // namespace tarnwick
