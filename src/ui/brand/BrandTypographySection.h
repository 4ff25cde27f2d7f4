#pragma once

#include "checks/brand/BrandGuide.h"

#include <QList>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace tarnwick {

class BrandGuardianState;
class ThemeText;

// The typography section's content on the guide card: one row per
// typeface of the guide, in its order (the priority is not shown): the
// role's title (content font 11, dim, in a column 72 points wide), the
// family (18 medium) and the usage when given (11, dim), 8 points apart
// and standing on the first text's baseline; then, when the type rules
// give one, their summary (11, dim, wrapped onto as many lines as it
// takes). Every text tracked. A role title wider than its column widens
// the column of every row, so no title is cut and the families still
// line up. It follows the state's guide in place: the
// rows are made again only when the typefaces change. The card decides
// whether it shows. Main thread.
class BrandTypographySection : public QWidget {
    Q_OBJECT
public:
    static constexpr int kRoleWidth = 72;
    static constexpr int kSpacing = 8;

    explicit BrandTypographySection(BrandGuardianState& state, QWidget* parent = nullptr);

    qsizetype rowCount() const { return rows_.size(); }
    ThemeText& role(qsizetype row) const { return *rows_.at(row).role; }
    ThemeText& family(qsizetype row) const { return *rows_.at(row).family; }
    // None for a typeface without a usage.
    ThemeText* usage(qsizetype row) const { return rows_.at(row).usage; }
    // Hidden when the rules give no summary.
    ThemeText& summary() const { return *summary_; }

protected:
    void changeEvent(QEvent* event) override;

private:
    struct Row {
        QWidget* widget = nullptr;
        ThemeText* role = nullptr;
        ThemeText* family = nullptr;
        ThemeText* usage = nullptr;
        // Each text in a box of its own, whose top margin moves it down.
        QList<std::pair<ThemeText*, QVBoxLayout*>> boxes;
    };

    void follow();
    // The role column's width and each row's texts on one baseline.
    void align();

    BrandGuardianState& state_;
    QVBoxLayout* column_;
    QList<Row> rows_;
    ThemeText* summary_;
    std::optional<QList<BrandGuide::Typeface>> shown_;
};

} // namespace tarnwick
