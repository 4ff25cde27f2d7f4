/*
 * Shows the window model's Drive state as a column of groups, and replaces the whole column when
 * that state changes. build() chooses between two layouts, one for the Drive client and its
 * accounts and one for rclone, and records the choice in showsRclone_ so that rclone's news causes
 * a rebuild only where it is visible. The group builders read the model and return widgets without
 * a parent, which the column then adopts. Buttons act on the model or the client and mostly leave
 * the redrawing to the model's signal.
 */
#include "ui/settings/GoogleDrivePage.h"

#include "agent/services/PreviewTargetGuards.h"
#include "core/theme/ThemeRoles.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "remote/rclone/RcloneCheck.h"
#include "remote/sharing/ShareSetUp.h"
#include "state/AppState.h"
#include "state/opening/RevealCommands.h"
#include "state/settings/SettingsWindow.h"
#include "state/sharing/Sharing.h"
#include "ui/glyphs/GlyphImage.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SettingsRow.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/settings/RcloneRow.h"
#include "ui/settings/SettingsControls.h"

#include <QDir>
#include <QHBoxLayout>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

using SettingsControls::button;
using Weight = SheetButtonStyle::Weight;

// Packs several controls into one widget, because a settings row takes a single control. The
// layout makes the new box the parent of the widgets passed in, so the caller gives them up and
// owns only the box until it is placed.
QWidget* row(std::initializer_list<QWidget*> widgets)
{
    auto* box = new QWidget;
    auto* layout = new QHBoxLayout(box);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(8);
    for (QWidget* widget : widgets)
        layout->addWidget(widget, 0, Qt::AlignVCenter);
    return box;
}

// A symbol and a short text, content font 11, in one colour.
QWidget* statusLabel(const QString& symbol, const QString& text, bool accent)
{
    // Symbol and text take their colour from the same function, so they match. Callers pass accent
    // for the good state, such as a running client, and get dim text otherwise.
    const auto ink = [accent] { return accent ? Theme::accent() : Theme::textDim().resolve(); };
    auto* label = new ThemeText({.size = 11, .ink = ink}, text);
    label->setObjectName(u"status"_s);
    auto* glyph = new GlyphImage(symbol, 12, ink());
    auto* box = row({glyph, label});
    // Closer than the 8 that row() sets between separate controls, so the symbol reads as part of
    // its text.
    box->layout()->setSpacing(4);
    return box;
}

} // namespace

GoogleDrivePage::GoogleDrivePage(SettingsWindow& model, QWidget* parent) : QWidget(parent), model_(model)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    connect(&model_, &SettingsWindow::driveChanged, this, &GoogleDrivePage::build);
    // Only the rclone group shows what rclone found.
    connect(&model_.rclone(), &RcloneCheck::changed, this, [this] {
        if (showsRclone_)
            build();
    });
    // Built before rclone is asked, so the page has content while the look is under way and
    // showsRclone_ is already set when the answer arrives.
    build();
    model_.rclone().refresh();
}

// The folder comes first and is there for each account; the other parts are added only when they
// apply. The shared drive count is tested for being known, not for being above zero, so a known
// count of 0 still gets its part, while an unknown one leaves it out.
QString GoogleDrivePage::accountSubtitle(const GoogleDrive::Account& account)
{
    QStringList parts{Agent::homeAbbreviated(localPath(account.root), fileURL(QDir::homePath()))};
    if (account.myDrive())
        parts.append(localized(u"My Drive"_s));
    if (const std::optional<qsizetype> count = account.sharedDriveCount())
        parts.append(countPhrase(*count, u"shared drive"_s, u"shared drives"_s));
    return parts.join(u" · "_s);
}

void GoogleDrivePage::build()
{
    if (content_) {
        // Deleted later: the old content may be inside the click that changed it.
        content_->hide();
        content_->deleteLater();
    }
    content_ = new QWidget(this);
    auto* column = new QVBoxLayout(content_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(18);
    // Asked once per build and handed on, so the choice of layout and the accounts group can't
    // disagree about the client.
    const bool installed = model_.driveClient().isInstalled();
    // Google makes no Drive client for Linux: without it and its folders,
    // sharing goes through rclone, and only that is shown.
    showsRclone_ = !installed && model_.driveAccounts().isEmpty();
    // Either a client or an account is enough for the Drive layout. A client with no account shows
    // all three groups, an account folder with no client shows the accounts and sharing groups,
    // and only when both are absent does the rclone group appear.
    if (!showsRclone_) {
        column->addWidget(accountsGroup(installed));
        if (installed)
            column->addWidget(clientGroup());
        column->addWidget(sharingGroup());
    } else {
        column->addWidget(rcloneGroup());
    }
    // Only asks the model for a new look; the rebuild comes through driveChanged.
    auto* refresh = button("Refresh", Weight::normal, [this] { model_.refreshDrive(); });
    auto* refreshRow = new QHBoxLayout;
    refreshRow->addWidget(refresh);
    refreshRow->addStretch();
    column->addLayout(refreshRow);
    layout()->addWidget(content_);
}

QWidget* GoogleDrivePage::accountsGroup(bool installed)
{
    auto* group = new SettingsGroup(u"Signed in as"_s);
    const QList<GoogleDrive::Account>& accounts = model_.driveAccounts();
    // Worked out once for the whole list, so the rows are all compared with the same account. It
    // may be empty.
    const std::optional<GoogleDrive::Account> sharing = GoogleDrive::current(accounts, model_.driveEmail());
    for (const GoogleDrive::Account& account : accounts)
        group->addRow(new SettingsRow(account.email, accountSubtitle(account), accountControl(account, sharing), false));
    // The installed test matters because this row's button opens the client. With neither client
    // nor accounts, build() shows the rclone group and doesn't come here.
    if (accounts.isEmpty() && installed) {
        // The closure below copies the client, because a captured reference would point into the
        // model.
        const GoogleDrive::Client& client = model_.driveClient();
        group->addRow(new SettingsRow(u"No account"_s,
                                      u"The Drive client is installed but no account is mounted — sign in there and "
                                      "the account appears here."_s,
                                      button("Sign In…", Weight::primary, [client] { client.openOrDownload(); })));
    }
    return group;
}

// With fewer than two accounts there is nothing to choose, so a plain label stands in for the
// button. With two or more, each row gets a button: the one whose email matches the sharing
// account is highlighted and disabled, and the others switch to their own account. If no sharing
// account is given, none is marked.
QWidget* GoogleDrivePage::accountControl(const GoogleDrive::Account& account,
                                          const std::optional<GoogleDrive::Account>& sharing)
{
    // The explicit this-> is needed: inside its own initializer the name reveal already means the
    // local button, which hides the method.
    auto* reveal = button("Reveal", Weight::normal, [this, root = account.root] { this->reveal(root); });
    if (model_.driveAccounts().size() < 2)
        return row({statusLabel(u"checkmark.circle.fill"_s, localized(u"Used for sharing"_s), true), reveal});
    const bool used = sharing && sharing->email == account.email;
    // The email is copied, since the account belongs to the model's list and that list may change
    // while the button exists.
    auto* choose = button(used ? "Used for sharing" : "Use for sharing", used ? Weight::primary : Weight::normal,
                          [this, email = account.email] { model_.chooseDriveAccount(email); });
    choose->setEnabled(!used);
    return row({choose, reveal});
}

QWidget* GoogleDrivePage::rcloneGroup()
{
    auto* group = new SettingsGroup(u"Sharing through rclone"_s);
    const RcloneCheck& rclone = model_.rclone();
    group->addRow(new SettingsRow(
        localized(u"Google Drive on Linux"_s),
        pseudoMarked(localized(u"Google makes no Drive client for Linux, so files shared by link go through rclone. "
                               "In Terminal run rclone config, add a new remote of type drive and sign in to "
                               "Google in the browser it opens. Files are copied into “%1” on the first remote of "
                               "type drive and the link rclone makes for them is copied."_s)
                         .arg(model_.app().sharing().shareFolder(ShareDestination::googleDrive))),
        nullptr, false));
    const QStringList remotes = rclone.names(QString(kDriveRcloneType));
    const QString saved = model_.app().sharing().shareRemote(ShareDestination::googleDrive).value_or(QString());
    // The order of the tests matters. Until the first look is over, a missing tool or an empty
    // list means nothing yet, and remotes.first() needs a list that isn't empty. With remotes
    // "work" and "home", a saved "home" is named as the sender; a saved "old", no longer in the
    // list, gives way to "work".
    const QString found = !rclone.checked() ? localized(u"Checking…"_s)
                          : !rclone.tool()  ? localized(u"rclone isn't installed yet — see the row below."_s)
                          : remotes.isEmpty()
                              ? localized(u"None yet: rclone's configuration holds no remote of type drive."_s)
                              : localized(u"%1 — sharing sends with %2."_s)
                                    .arg(remotes.join(u", "_s), remotes.contains(saved) ? saved : remotes.first());
    group->addRow(new SettingsRow(localized(u"Drive remotes"_s), found, nullptr, false));
    group->addRow(new RcloneRow(model_.rclone()));
    return group;
}

QWidget* GoogleDrivePage::clientGroup()
{
    auto* group = new SettingsGroup(u"Google Drive client"_s, false);
    const GoogleDrive::Client& client = model_.driveClient();
    // Read once, so the note, the symbol, the word and the colour below all describe the same
    // moment.
    const bool running = model_.driveRunning();
    const QString note = running ? localized(u"Running — mounted folders are live."_s)
                                 : localized(u"Installed but not running: mounted folders may be stale until it "
                                             "starts."_s);
    const QString state = running ? localized(u"Running"_s) : localized(u"Stopped"_s);
    group->addRow(new SettingsRow(
        localized(u"Client"_s), note,
        row({statusLabel(running ? u"checkmark.circle.fill"_s : u"xmark.circle"_s, state, running),
             button("Open", Weight::normal, [client] { client.openOrDownload(); })}),
        false));
    auto* signIn = button("Sign In…", Weight::normal, [client] { client.openOrDownload(); });
    group->addRow(new SettingsRow(u"Sign in / add account"_s,
                                  u"Google has no way to sign in from another app — the client does it in its own "
                                  "window and mounts the account as a GoogleDrive- folder in your home folder."_s,
                                  signIn));
    // The hint is set before build(), which reads it to choose the longer note with the steps.
    // build() replaces the very button being clicked; that works because the old content is only
    // deleted later, after this closure has returned.
    auto* signOut = button("Sign Out…", Weight::normal, [this, client] {
        model_.setDriveSignOutHint(true);
        client.openOrDownload();
        build();
    });
    // Without an account there is nothing to disconnect.
    signOut->setEnabled(!model_.driveAccounts().isEmpty());
    group->addRow(new SettingsRow(
        u"Sign out"_s,
        model_.driveSignOutHint()
            ? u"In Google Drive: its settings ▸ Disconnect account. The folder in your home folder disappears and "
              "this list updates."_s
            : u"Disconnecting an account is done in the Google Drive client; this shows where."_s,
        signOut));
    return group;
}

QWidget* GoogleDrivePage::sharingGroup()
{
    auto* group = new SettingsGroup(u"Sharing"_s);
    const std::optional<GoogleDrive::Account> sharing =
        GoogleDrive::current(model_.driveAccounts(), model_.driveEmail());
    // Empty both when no account shares and when the sharing account has no Transfers folder to
    // show; either way the row gets the text instead of the button.
    const std::optional<QUrl> transfers = sharing ? sharing->transfersFolder() : std::nullopt;
    QWidget* control = nullptr;
    if (transfers) {
        // The URL is copied out of the optional, which is gone when this method returns.
        control = button("Reveal", Weight::normal, [this, folder = *transfers] { reveal(folder); });
    } else {
        control = new ThemeText({.size = 10, .tracking = true, .ink = [] { return Theme::textDim().resolve(); }},
                                localized(u"Created on first share"_s));
    }
    // The folder's name is put in after the lookup, so a translation of the sentence can't change
    // it.
    group->addRow(new SettingsRow(
        localized(u"Transfers folder"_s),
        pseudoMarked(localized(u"Files shared by link are copied into My Drive/%1; set “Anyone with the link” on that "
                               "folder once, files inherit it."_s)
                         .arg(u"Transfers"_s)),
        control, false));
    return group;
}

// The active side is looked up at the click, so the item is revealed in the pane in use at that
// moment, not the one in use when the page was built.
void GoogleDrivePage::reveal(const QUrl& url)
{
    AppState& app = model_.app();
    app.revealing().reveal({url}, app.pane(app.activeSide()));
}

} // namespace tarnwick
