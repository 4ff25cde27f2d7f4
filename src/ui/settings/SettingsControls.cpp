/*
 * Makes the ready-wired widgets and texts that settings rows are put together from. The functions
 * keep no state, and the widgets they create have no parent until the caller places them in a row
 * or layout.
 */
#include "ui/settings/SettingsControls.h"

#include "agent/services/PreviewTargetGuards.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "ui/kit/SettingsRow.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"

#include <QDir>
#include <QLayout>

namespace tarnwick::SettingsControls {

QStringList localizedAll(std::initializer_list<const char*> texts)
{
    QStringList shown;
    for (const char* text : texts)
        shown.append(localized(QString::fromUtf8(text)));
    return shown;
}

SheetButton* button(const char* title, SheetButtonStyle::Weight weight, std::function<void()> pressed)
{
    auto* button = new SheetButton(localized(QString::fromUtf8(title)), weight);
    // The button is its own context object, so the callback lives as long as the button; what it
    // captures must last that long too.
    QObject::connect(button, &QAbstractButton::clicked, button, std::move(pressed));
    return button;
}

SmallSwitch* smallSwitch(std::function<bool()> get, std::function<void(bool)> set)
{
    return new SmallSwitch({std::move(get), std::move(set)});
}

QString withKey(const char* text, Shortcut shortcut)
{
    return localized(QString::fromUtf8(text)).arg(keyHint(shortcut));
}

SettingsRow* builtRow(const char* title, const std::optional<QString>& note, QWidget* control)
{
    return new SettingsRow(localized(QString::fromUtf8(title)), note, control, false);
}

SettingsRow* indented(SettingsRow* row)
{
    // Only the left margin grows, so the control at the right stays in line with those of the
    // other rows.
    row->layout()->setContentsMargins(SettingsRow::kPadding + 22, SettingsRow::kVerticalPadding, SettingsRow::kPadding,
                                      SettingsRow::kVerticalPadding);
    return row;
}

QWidget* storedValue(const QString& value)
{
    return new ThemeText({.size = 12, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }}, value);
}

QString homeAbbreviated(const QString& path)
{
    return Agent::homeAbbreviated(path, fileURL(QDir::homePath()));
}

void showRows(const QList<SettingsRow*>& rows, const QList<bool>& shown)
{
    // For shown = {true, false, true, false} the last shown row is 2, and it alone gets no
    // separator. A row without an entry in `shown` counts as shown.
    qsizetype last = -1;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        rows[i]->setVisible(shown.value(i, true));
        if (shown.value(i, true))
            last = i;
    }
    // A second pass, because the last shown row is known only after the first.
    for (qsizetype i = 0; i < rows.size(); ++i)
        rows[i]->setShowsSeparator(i != last);
}

} // namespace tarnwick::SettingsControls
