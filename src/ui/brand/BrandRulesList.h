#pragma once

#include "checks/brand/BrandGuide.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace tarnwick {

class DeckSymbol;
class ThemeText;

// The rules of one topic of a guide, as the content of its group on the
// card: every do before every don't (each kind in the order stored), one
// row each, 3 points apart and 3 below the top. A row is a mark (a cross
// in the danger colour for a don't, a tick in the accent for a do, 8
// points, its foot on the text's first baseline) and, 5 points on, the
// rule in the content font 11 wrapped onto as many lines as it takes.
// Passive. Main thread.
class BrandRulesList : public QWidget {
    Q_OBJECT
public:
    static constexpr double kMarkSide = 8;

    explicit BrandRulesList(const QList<BrandGuide::Rule>& rules, QWidget* parent = nullptr);

    // The rules in the order shown.
    const QList<BrandGuide::Rule>& rules() const { return rules_; }
    DeckSymbol& mark(qsizetype row) const { return *marks_.at(row); }
    ThemeText& text(qsizetype row) const { return *texts_.at(row); }

    // The label of a topic's group: "Colour · 4" in the content font 13,
    // tracked.
    static ThemeText* groupLabel(const QString& topic, qsizetype count);

protected:
    void changeEvent(QEvent* event) override;

private:
    void placeMarks();

    QList<BrandGuide::Rule> rules_;
    QList<DeckSymbol*> marks_;
    QList<QVBoxLayout*> markBoxes_;
    QList<ThemeText*> texts_;
};

} // namespace tarnwick
