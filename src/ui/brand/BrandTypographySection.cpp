/*
 * Shows the guide's typefaces as rows above a summary of its type rules and keeps both in step
 * with the state. A guide change runs follow, which refreshes the summary each time but rebuilds
 * the rows only when the typeface list differs from the copy kept in shown_, and then aligns them.
 * Theme changes and font or style events run align alone, which measures the existing texts and
 * moves them without making new ones.
 */
#include "ui/brand/BrandTypographySection.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/brand/BrandCardPieces.h"
#include "ui/brand/BrandGuardianState.h"
#include "ui/brand/BrandTypeRulesText.h"
#include "ui/kit/ThemeText.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace tarnwick {
namespace {

ThemeText* dimLine(const QString& text)
{
    return new ThemeText(
        {.size = 11, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }, .elide = Qt::ElideRight},
        text);
}

} // namespace

BrandTypographySection::BrandTypographySection(BrandGuardianState& state, QWidget* parent)
    : QWidget(parent), state_(state), column_(new QVBoxLayout(this)),
      summary_(new ThemeText({.size = 11, .tracking = true, .ink = [] { return Theme::textDim().resolve(); },
                              .wraps = true}))
{
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(kSpacing);
    column_->addWidget(summary_);
    connect(&state_, &BrandGuardianState::guideChanged, this, &BrandTypographySection::follow);
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, &BrandTypographySection::align);
    follow();
}

void BrandTypographySection::follow()
{
    const std::optional<QString> summary = BrandCardPieces::typeRulesSummary(state_.guide().typeRules);
    summary_->setText(summary.value_or(QString()));
    summary_->setVisible(summary.has_value());
    // Unchanged typefaces keep their widgets and their alignment. On the first call shown_ is
    // still none, so a guide without typography also leaves here, with no rows.
    if (shown_ == state_.guide().typography)
        return;
    shown_ = state_.guide().typography;
    // Deleting a row's widget takes its layouts and texts with it and removes it from column_. The
    // pointers held in rows_ dangle from then on, so the list is cleared at once.
    for (const Row& row : std::as_const(rows_))
        delete row.widget;
    rows_.clear();
    for (const BrandGuide::Typeface& face : shown_.value_or(QList<BrandGuide::Typeface>())) {
        Row row;
        row.widget = new QWidget;
        auto* line = new QHBoxLayout(row.widget);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(kSpacing);
        // Puts a text in a box of its own with a stretch below it, so that align can push it down
        // through the box's top margin, and records the pair for that purpose. The stretch
        // argument decides who gets spare width: 0 for role and family, 1 for usage.
        auto place = [&row, line](ThemeText* text, int stretch) {
            auto* box = new QVBoxLayout;
            box->setContentsMargins(0, 0, 0, 0);
            box->setSpacing(0);
            box->addWidget(text);
            box->addStretch(1);
            line->addLayout(box, stretch);
            row.boxes.append({text, box});
            return text;
        };
        row.role = place(dimLine(BrandCardPieces::roleTitle(face.role)), 0);
        row.family = place(new ThemeText({.size = 18, .weight = QFont::Medium, .tracking = true,
                                          .elide = Qt::ElideRight},
                                         face.family),
                           0);
        // Without a usage an empty stretch takes the spare width instead, which keeps role and
        // family packed at the left.
        if (face.usage)
            row.usage = place(dimLine(*face.usage), 1);
        else
            line->addStretch(1);
        // rows_ does not hold the new row yet, so its size is the index just after the rows
        // already placed: 0, then 1, and so on. The summary therefore stays last in the column.
        column_->insertWidget(int(rows_.size()), row.widget);
        rows_.append(row);
    }
    align();
}

void BrandTypographySection::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        align();
}

void BrandTypographySection::align()
{
    // Measured in the style's font, which a theme change has already
    // changed when the texts have not yet restyled.
    int roleWidth = kRoleWidth;
    for (const Row& row : std::as_const(rows_)) {
        // Rounded up with one more point to spare: a title 80.2 wide makes the column 82, while
        // one of 60 leaves it at 72.
        const double natural = QFontMetricsF(row.role->styledFont()).horizontalAdvance(row.role->text());
        roleWidth = std::max(roleWidth, int(std::ceil(natural)) + 1);
    }
    // The texts of a row stand on one baseline: each is moved down by as
    // much as the tallest ascent of the row passes its own.
    for (const Row& row : std::as_const(rows_)) {
        // Set in a second pass, because the width is known only once the titles of all rows have
        // been measured.
        row.role->setFixedWidth(roleWidth);
        double highest = 0;
        for (const auto& [text, box] : row.boxes)
            highest = std::max(highest, QFontMetricsF(text->styledFont()).ascent());
        for (const auto& [text, box] : row.boxes) {
            const double ascent = QFontMetricsF(text->styledFont()).ascent();
            // Ascents of 17 and 10.4 give top margins of 0 and 7; margins are whole numbers, hence
            // the rounding.
            box->setContentsMargins(0, int(std::lround(highest - ascent)), 0, 0);
        }
    }
}

} // namespace tarnwick
