/*
 * Builds the page for appearance, colour boost, themes and theme editing as one column of groups.
 * The choices and the slider hold no setting of their own: each is given a pair of functions, one
 * that reads the value from the app state or the settings model and one that writes it back.
 * Change signals then refresh the controls, so a value set elsewhere shows up here as well. The
 * boost group has one extra step, as its mode also decides whether the strength row is visible.
 */
#include "ui/settings/ThemesSection.h"

#include "core/theme/ThemeRoles.h"
#include "platform/text/Localization.h"
#include "state/AppState.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SettingsRow.h"
#include "ui/kit/ThemeSlider.h"
#include "ui/kit/ThemeText.h"
#include "ui/settings/SettingsControls.h"
#include "ui/settings/ThemeGrid.h"
#include "ui/theme/SegmentedChoice.h"
#include "ui/theme/ThemesSheet.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <cmath>

namespace tarnwick {
namespace {

// The stored words, in the order of the labels Auto, Off, Manual: the picker's index is used
// directly as the index here, so both lists must change together.
const QStringList kBoostModes{QStringLiteral("auto"), QStringLiteral("off"), QStringLiteral("manual")};

using SettingsControls::localizedAll;

ThemeText::Style dimText(double size)
{
    return {.size = size, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }, .wraps = true};
}

} // namespace

ThemesSection::ThemesSection(SettingsWindow& model, const SettingsPages::Services& services, QWidget* parent)
    : QWidget(parent)
    , model_(model)
    , appearance_(new SegmentedChoice(localizedAll({"System", "Light", "Dark"}),
                                      {[&app = model.app()] { return int(app.appearanceMode()); },
                                       [&app = model.app()](int chosen) {
                                           // The segment's index is cast straight to the enum and
                                           // the getter casts back, so the order System, Light,
                                           // Dark has to match the enum's values.
                                           app.setAppearanceMode(AppearanceMode::Value(chosen));
                                       }}))
    , grid_(new ThemeGrid(services.store))
    , editor_(new ThemesSheet(true, {services.store, model.app().prompter(), services.clock, services.colours}))
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);

    auto* look = new SettingsGroup(QStringLiteral("1 · Light or dark"));
    appearance_->setFixedWidth(220);
    look->addRow(new SettingsRow(QStringLiteral("Appearance"),
                                 QStringLiteral("System follows the desktop. Every theme has a light and a dark version."),
                                 appearance_));
    // The picker reads the mode through its getter, so a repaint is enough when the mode changes
    // elsewhere.
    connect(&model.app(), &AppState::appearanceModeChanged, appearance_, qOverload<>(&QWidget::update));
    column->addWidget(look);

    column->addWidget(makeBoostGroup());

    auto* themes = new SettingsGroup(QStringLiteral("2 · Theme"));
    // The grid goes into the card's layout inside a plain padded widget instead of a settings row,
    // so it gets the card's width less 12 on each side.
    auto* padded = new QWidget;
    auto* padding = new QVBoxLayout(padded);
    padding->setContentsMargins(12, 12, 12, 12);
    padding->addWidget(grid_);
    themes->card().layout()->addWidget(padded);
    column->addWidget(themes);

    auto* caption = new QVBoxLayout;
    caption->setSpacing(6);
    auto* heading = new ThemeText({.size = 10, .weight = QFont::DemiBold, .tracking = true,
                                   .ink = [] { return Theme::textDim().resolve(); }},
                                  localized(QStringLiteral("3 · EDIT THE CHOSEN THEME")));
    heading->setContentsMargins(4, 0, 0, 0);
    caption->addWidget(heading);
    caption->addWidget(new ThemeText(dimText(11), localized(QStringLiteral(
                                         "Typeface, accent colour, flat or glass surfaces and every colour. Edits "
                                         "apply at once; a built-in theme keeps a Reset to Default."))));
    column->addLayout(caption);
    column->addWidget(editor_);
}

QWidget* ThemesSection::makeBoostGroup()
{
    auto* group = new SettingsGroup(QStringLiteral("Screen"));
    // A stored mode that is none of the three words makes indexOf() give -1, so the getter can
    // return an index that belongs to no segment.
    boost_ = new SegmentedChoice(localizedAll({"Auto", "Off", "Manual"}),
                                 {[this] { return int(kBoostModes.indexOf(model_.displayBoostMode())); },
                                  [this](int chosen) { model_.setDisplayBoostMode(kBoostModes[chosen]); }});
    boost_->setFixedWidth(220);
    boostRow_ = group->addRow(new SettingsRow(
        QStringLiteral("Colour boost"),
        QStringLiteral("Makes theme colours richer on ordinary displays, where they look paler than on a wide-gamut "
                       "laptop panel. Auto follows the display the window is on; on an external display the glass "
                       "panes are also lightened to at least 15%. Pictures and previews are never changed."),
        boost_));

    // The slider works on the stored factor, not on percent: its end of 1.5 reads as 150% in the
    // label.
    strengthSlider_ = new ThemeSlider({[this] { return model_.displayBoostAmount(); },
                                       [this](double amount) { model_.setDisplayBoostAmount(amount); }},
                                      0, 1.5);
    strengthSlider_->setFixedWidth(160);
    strengthLabel_ = new ThemeText({.size = 11, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }});
    // A fixed width keeps the slider from shifting as the text goes from one digit to three.
    strengthLabel_->setFixedWidth(36);
    strengthLabel_->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    auto* control = new QWidget;
    auto* row = new QHBoxLayout(control);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    row->addWidget(strengthSlider_);
    row->addWidget(strengthLabel_);
    strength_ = group->addRow(new SettingsRow(QStringLiteral("Strength"), std::nullopt, control));

    // The signal comes with the key of the setting that changed; keys other than the two of the
    // boost are ignored.
    connect(&model_, &SettingsWindow::settingChanged, this, [this](const QString& key) {
        if (key == QLatin1StringView(SettingsWindow::kDisplayBoostModeKey)
            || key == QLatin1StringView(SettingsWindow::kDisplayBoostAmountKey))
            showBoost();
    });
    // Has to come after both rows, the slider and the label are made, since it uses them all
    // without a null check.
    showBoost();
    return group;
}

// Brings the whole boost group in line with the model. It runs once at build time and again for
// each change of mode or amount, and writes no setting itself, so it cannot set off another
// change.
void ThemesSection::showBoost()
{
    const bool manual = model_.displayBoostMode() == QLatin1StringView("manual");
    strength_->setVisible(manual);
    // The Colour boost row ends the card while Strength is hidden.
    boostRow_->setShowsSeparator(manual);
    strengthLabel_->setText(percentText(model_.displayBoostAmount()));
    strengthSlider_->update();
    boost_->update();
}

QString ThemesSection::percentText(double strength)
{
    const double percent = strength * 100;
    // Tested before rounding because llround() has no defined result for a value outside long
    // long, whose limit is about 9.22e18. NaN and infinity are caught by the first test, large
    // negative values by abs().
    if (!std::isfinite(percent) || std::abs(percent) >= 9.2e18)
        return QStringLiteral("–");
    // A strength of 0.125 gives 12.5 and shows as 13%, as llround() rounds halves away from zero.
    return localizedNumbers(QStringLiteral("%lld%"), {std::llround(percent)});
}

} // namespace tarnwick
