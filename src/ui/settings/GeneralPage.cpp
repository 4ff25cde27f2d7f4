/*
 * Lays out the launch and update groups once, in the constructor; nothing is rebuilt afterwards.
 * The short constructor fills in the configured version and build and delegates to the long one,
 * which takes them as arguments. The automatic check switch reads and writes the settings through
 * closures holding a reference, so the Defaults object must outlive the page.
 */
#include "ui/settings/GeneralPage.h"

#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SettingsRow.h"
#include "ui/kit/SheetButton.h"
#include "ui/settings/SettingsControls.h"

#include <QRegularExpression>
#include <QVBoxLayout>

namespace tarnwick {

// The pattern admits plain digits only, since toLongLong() alone would also take a sign or
// surrounding spaces. "57" gives 57 and "0057" also gives 57, while "57a" and "-3" give 0. Digits
// too large for 64 bits pass the pattern but leave fits false, which gives 0 as well.
QString GeneralPage::versionTitle(const QString& version, const QString& build)
{
    // Static, so the pattern is built once and shared by later calls.
    static const QRegularExpression digits(QStringLiteral("^[0-9]+$"));
    bool fits = false;
    const qint64 number = digits.match(build).hasMatch() ? build.toLongLong(&fits) : 0;
    // Fixed text: the product's name and numbers are never translated.
    return QStringLiteral("Tarnwick %1 (%2)")
        .arg(version.isEmpty() ? QStringLiteral("?") : version)
        .arg(fits ? number : 0);
}

GeneralPage::GeneralPage(Defaults& settings, QWidget* parent)
    : GeneralPage(settings, QStringLiteral(TARNWICK_VERSION), QStringLiteral(TARNWICK_BUILD), parent)
{
}

GeneralPage::GeneralPage(Defaults& settings, const QString& version, const QString& build, QWidget* parent)
    : QWidget(parent)
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);

    auto* launch = new SettingsGroup(QStringLiteral("On launch"));
    launch->addRow(new SettingsRow(QStringLiteral("Tabs"),
                                   QStringLiteral("Open tabs, their folders and locks are restored on the next launch."),
                                   nullptr));
    column->addWidget(launch);

    auto* updates = new SettingsGroup(QStringLiteral("Updates"));
    // The action is empty because the button is disabled on the next line and nothing here enables
    // it.
    checkNow_ = SettingsControls::button("Check Now", SheetButtonStyle::Weight::normal, [] {});
    checkNow_->setEnabled(false);
    updates->addRow(new SettingsRow(versionTitle(version, build),
                                    localized(QStringLiteral("Updates are not available in this build.")), checkNow_,
                                    false));
    // The closures below each keep their own copy of this string, as they run long after the
    // constructor has returned.
    const QString key = QString::fromLatin1(kAutoCheckKey);
    updates->addRow(new SettingsRow(
        QStringLiteral("Check automatically"),
        // This build has no updater, so the note says what the switch keeps
        // rather than promising signed updates.
        QStringLiteral("Kept for builds that update themselves; this build never checks."),
        SettingsControls::smallSwitch([&settings, key] { return settings.boolean(key).value_or(true); },
                                      [&settings, key](bool on) { settings.set(key, on); })));
    column->addWidget(updates);
}

} // namespace tarnwick
