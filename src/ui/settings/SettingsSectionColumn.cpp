/*
 * Stacks the left side of the settings window from the window lights down to the footer and paints
 * the sidebar colour behind it. The search field and the section list are not connected to each
 * other: both are given the same model, and a typed query reaches the list through the model's
 * signal. Apart from closing and minimising the window, the column itself only arranges and
 * paints.
 */
#include "ui/settings/SettingsSectionColumn.h"

#include "core/theme/ThemeNotifier.h"
#include "core/theme/ThemeRoles.h"
#include "ui/chrome/WindowDragArea.h"
#include "ui/chrome/WindowLights.h"
#include "ui/kit/ThemeText.h"
#include "ui/settings/SettingsSearchField.h"
#include "ui/settings/SettingsSectionList.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QVBoxLayout>

namespace tarnwick {

// The handlers ask for window() at the click, not now: SettingsView makes the column without a
// parent, so here window() would still be the column itself.
SettingsSectionColumn::SettingsSectionColumn(SettingsWindow& model, QWidget* parent)
    : QWidget(parent)
    , lights_(new WindowLights([this] { window()->close(); }, [this] { window()->showMinimized(); }, {}))
    , search_(new SettingsSearchField(model))
    , list_(new SettingsSectionList(model))
{
    setFixedWidth(kWidth);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto* strip = new QWidget;
    strip->setFixedHeight(40);
    auto* stripRow = new QHBoxLayout(strip);
    stripRow->setContentsMargins(19, 0, 0, 0);
    stripRow->setSpacing(0);
    stripRow->addWidget(lights_, 0, Qt::AlignVCenter);
    stripRow->addWidget(new WindowDragArea, 1);
    column->addWidget(strip);

    auto* searchBox = new QHBoxLayout;
    searchBox->setContentsMargins(12, 0, 12, 12);
    searchBox->addWidget(search_);
    column->addLayout(searchBox);
    column->addWidget(list_);
    // Takes up the height freed when a query hides rows, so the list stays under the search field
    // and the footer at the bottom.
    column->addStretch(1);

    auto* footer = new QHBoxLayout;
    footer->setContentsMargins(12, 12, 12, 12);
    footer->setSpacing(8);
    auto* icon = new QLabel;
    icon->setFixedSize(28, 28);
    // Read once, so an application icon set later does not reach this label.
    icon->setPixmap(QApplication::windowIcon().pixmap(28, 28));
    footer->addWidget(icon);
    footer->addWidget(new ThemeText({.size = 11, .weight = QFont::DemiBold, .tracking = true},
                                    QStringLiteral("Tarnwick")));
    footer->addStretch(1);
    column->addLayout(footer);

    connect(&ThemeNotifier::shared(), &ThemeNotifier::didChange, this, qOverload<>(&QWidget::update));
}

void SettingsSectionColumn::paintEvent(QPaintEvent*)
{
    // The colour is resolved at each paint, which is why a plain update is enough on a theme
    // change.
    QPainter(this).fillRect(rect(), Theme::sidebar().resolve());
}

} // namespace tarnwick
