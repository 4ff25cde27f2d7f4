#pragma once

#include "checks/specs/SpecCheckResult.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace tarnwick {

class ColorDot;
class ThemeText;

// The summary of a spec check on the card surface, padded 20 (14
// compact), its lines 6 apart: the caption "SECTIONS", one line per
// section of the sheet (a dot 8 across, 10 before its summary line: the
// match green when every row passes, the danger colour while one is
// missing, else the warning colour, each moved to 3:1 on the grounds) and
// the footnote ("4 files checked in 3 s"). Main thread.
class SpecSummaryCard : public QWidget {
    Q_OBJECT
public:
    static constexpr int kDotSide = 8;

    explicit SpecSummaryCard(QWidget* parent = nullptr);

    void show(const SpecCheck::Result& result);

    const QList<ColorDot*>& dots() const { return dots_; }
    const QList<ThemeText*>& lines() const { return lines_; }
    ThemeText& footnote() const { return *footnote_; }

private:
    void relayout();

    QVBoxLayout* card_;
    QWidget* sections_;
    QList<ColorDot*> dots_;
    QList<ThemeText*> lines_;
    ThemeText* footnote_;
};

} // namespace tarnwick
