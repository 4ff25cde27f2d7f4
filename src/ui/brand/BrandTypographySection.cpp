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
    auto* line = new ThemeText(
        {.size = 11, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }, .elide = Qt::ElideRight},
        text);
    return line;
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
    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, &BrandTypographySection::placeBaselines);
    follow();
}

void BrandTypographySection::follow()
{
    const std::optional<QString> summary = BrandCardPieces::typeRulesSummary(state_.guide().typeRules);
    summary_->setText(summary.value_or(QString()));
    summary_->setVisible(summary.has_value());
    if (shown_ == state_.guide().typography)
        return;
    shown_ = state_.guide().typography;
    for (const Row& row : std::as_const(rows_))
        delete row.widget;
    rows_.clear();
    for (const BrandGuide::Typeface& face : shown_.value_or(QList<BrandGuide::Typeface>())) {
        Row row;
        row.widget = new QWidget;
        auto* line = new QHBoxLayout(row.widget);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(kSpacing);
        row.role = dimLine(BrandCardPieces::roleTitle(face.role));
        row.role->setFixedWidth(kRoleWidth);
        line->addWidget(row.role, 0, Qt::AlignTop);
        row.family = new ThemeText(
            {.size = 18, .weight = QFont::Medium, .tracking = true, .elide = Qt::ElideRight}, face.family);
        line->addWidget(row.family, 0, Qt::AlignTop);
        if (face.usage) {
            row.usage = dimLine(*face.usage);
            line->addWidget(row.usage, 1, Qt::AlignTop);
        } else {
            line->addStretch(1);
        }
        column_->insertWidget(int(rows_.size()), row.widget);
        rows_.append(row);
    }
    placeBaselines();
}

void BrandTypographySection::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        placeBaselines();
}

void BrandTypographySection::placeBaselines()
{
    // The texts of a row stand on one baseline: each is moved down by as
    // much as the tallest ascent of the row passes its own.
    for (const Row& row : std::as_const(rows_)) {
        QList<ThemeText*> texts{row.role, row.family};
        if (row.usage)
            texts.append(row.usage);
        double highest = 0;
        for (const ThemeText* text : texts)
            highest = std::max(highest, QFontMetricsF(text->styledFont()).ascent());
        for (ThemeText* text : texts) {
            const double ascent = QFontMetricsF(text->styledFont()).ascent();
            text->setContentsMargins(0, int(std::lround(highest - ascent)), 0, 0);
        }
    }
}

} // namespace tarnwick
