/*
 * Turns the state of an rclone check into one settings row: a status text, a button to check again
 * and, once a check is done, a command for Terminal. The texts are read while the row is built,
 * and the constructor connects to no signal.
 */
#include "ui/settings/RcloneRow.h"

#include "platform/text/Localization.h"
#include "remote/rclone/RcloneCheck.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/TerminalCommandField.h"
#include "ui/settings/SettingsControls.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

// status() runs before the base class exists, so it must depend on its argument alone. The button
// keeps a reference to the check, which must outlive the row.
RcloneRow::RcloneRow(RcloneCheck& rclone, QWidget* parent)
    : SettingsRow(u"rclone"_s, status(rclone),
                  SettingsControls::button("Check Again", SheetButtonStyle::Weight::normal,
                                           [&rclone] { rclone.refresh(); }),
                  false, parent)
{
    checkAgain_ = qobject_cast<SheetButton*>(control());
    if (const std::optional<QString> shown = command(rclone)) {
        field_ = new TerminalCommandField(*shown, terminalTitle(rclone), 11, TerminalCommandField::Surface::settings);
        column().addSpacing(8);
        column().addWidget(field_);
    }
}

QString RcloneRow::status(const RcloneCheck& rclone)
{
    // Asked first, since before a check is done an absent tool would read as "not installed".
    if (!rclone.checked())
        return localized(u"Checking…"_s);
    if (!rclone.tool())
        return localized(u"Google Drive, OneDrive, Dropbox, S3, WebDAV, Box, pCloud and MEGA go through rclone. "
                         "Install it once in Terminal:"_s);
    if (rclone.remotes().isEmpty())
        return localized(u"Installed · no accounts yet. S3, WebDAV and MEGA need keys or a password — add them in "
                         "Terminal:"_s);
    QStringList accounts;
    // One arg call fills both places, so a "%2" inside a name stays as it is. A remote "work" of
    // type "s3" reads "work (s3)".
    for (const Rclone::Remote& remote : rclone.remotes())
        accounts.append(u"%1 (%2)"_s.arg(remote.name, remote.type));
    return localized(u"Installed · accounts: %1. S3, WebDAV and MEGA need keys or a password — add them in "
                     "Terminal:"_s)
        .arg(accounts.join(u", "_s));
}

// Empty exactly while status() says "Checking…"; its other texts end in a colon that leads to this
// command.
std::optional<QString> RcloneRow::command(const RcloneCheck& rclone)
{
    if (!rclone.checked())
        return std::nullopt;
    return rclone.tool() ? u"rclone config"_s : QString::fromLatin1(kInstallCommand);
}

QString RcloneRow::terminalTitle(const RcloneCheck& rclone)
{
    return rclone.tool() ? localized(u"Set up rclone"_s) : localized(u"Install rclone"_s);
}

} // namespace tarnwick
