/*
 * Shows one share storage: a head row with a note and controls, and for a storage that goes
 * through rclone and is on the shelf, its account and folder. A row is a picture of the state when
 * it was built; the page that owns it makes new rows when the state changes, so little here
 * updates itself. Choices go to the sharing state, and a sign-in goes to the window's sign-in
 * object, which outlasts the row that started it. When the sign-in succeeds, finishSignIn gives
 * the storage its new account and puts it on the shelf.
 */
#include "ui/settings/StorageRow.h"

#include "platform/desktop/Workspace.h"
#include "platform/text/Localization.h"
#include "remote/rclone/RcloneCheck.h"
#include "remote/rclone/RcloneSignIn.h"
#include "state/AppState.h"
#include "state/settings/SettingsWindow.h"
#include "state/sharing/Sharing.h"
#include "ui/kit/SettingsRow.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetTextField.h"
#include "ui/kit/SmallCheck.h"
#include "ui/settings/SettingsControls.h"
#include "ui/menus/ThemedPicker.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

using Weight = SheetButtonStyle::Weight;

constexpr int kIndent = 18;

// A row set in from the left, to show that it belongs to the storage above it. Title and note must
// come in localized.
SettingsRow* indentedRow(const QString& title, const QString& note, QWidget* control)
{
    auto* row = new SettingsRow(title, note, control, false);
    row->setContentsMargins(kIndent, 0, 0, 0);
    return row;
}

// Puts the new remote on the shelf as this storage's account, once rclone
// lists it. The application state outlives the window, so this holds also
// when the settings were closed meanwhile.
QCoro::Task<> finishSignIn(QPointer<SettingsWindow> model, ShareDestination destination, QString remote)
{
    if (!model)
        co_return;
    // rclone's list has to contain the new remote before it is chosen, or the account picker would
    // treat it as missing. The parameters are taken by value, so the coroutine still has them
    // after this wait.
    co_await model->rclone().refresh();
    // The window may have been destroyed during the wait; the QPointer is null then, and the
    // account is not set.
    if (!model)
        co_return;
    // The account goes first, so the storage already has it when it appears on the shelf.
    model->app().sharing().setShareRemote(remote, destination);
    model->app().sharing().setShareDestinationShown(destination, true);
}

} // namespace

// A storage without an rclone type, or one that is not on the shelf, gets the head row alone.
StorageRow::StorageRow(ShareDestination destination, SettingsWindow& model, QWidget* parent)
    : QWidget(parent), destination_(destination), model_(model), app_(model.app())
{
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    head_ = new SettingsRow(destination.title(), note(destination, model), controls(), false);
    column->addWidget(head_);
    const std::optional<QString> type = destination.rcloneType();
    if (type && app_.sharing().shareShown().contains(destination))
        addRcloneRows(*type);
}

// The first case that fits gives the note, so the order matters: the two storages with fixed
// texts, a sign-in under way, the last failure, and then what is known about rclone and its
// accounts.
QString StorageRow::note(ShareDestination destination, const SettingsWindow& model)
{
    const QString shortName = destination.shortName();
    if (destination == ShareDestination::googleDrive)
        return localized(u"Copies into My Drive › Transfers through the Google Drive app; the link comes from Drive."_s);
    if (destination == ShareDestination::reduvada)
        return localized(u"An %1 upload without recipients — you get a download link."_s).arg(destination.title());
    const RcloneSignIn& signIn = model.rcloneSignIn();
    if (signIn.destination() == destination)
        return localized(u"Sign in to %1 in your browser — Tarnwick waits up to 5 minutes."_s).arg(shortName);
    if (const std::optional<QString> failure = signIn.failureMessage(destination))
        return *failure;
    const RcloneCheck& rclone = model.rclone();
    // Asked before tool(), because until a check has finished a missing tool does not mean that
    // rclone is not installed.
    if (!rclone.checked())
        return localized(u"Through rclone."_s);
    if (!rclone.tool())
        return localized(u"Through rclone, which isn't installed yet — see the rclone row below."_s);
    const QString type = destination.rcloneType().value_or(QString());
    // With the accounts "work" and "home" the note ends in "work, home".
    if (const QStringList names = rclone.names(type); !names.isEmpty())
        return localized(u"Through rclone · %1"_s).arg(names.join(u", "_s));
    if (!Rclone::browserSignInTypes().contains(type))
        return localized(u"Through rclone. Needs keys or a password — add them once in Terminal with rclone config "
                         "(below)."_s);
    return localized(u"Through rclone. Sign In opens the %1 login page in your browser."_s).arg(shortName);
}

// The sign-in buttons appear when the storage's type can sign in through a browser and rclone was
// found. They show either the sign-in under way for this storage or the button that starts one;
// the check box is there in both cases and without them.
QWidget* StorageRow::controls()
{
    auto* box = new QWidget;
    auto* row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(8);
    const std::optional<QString> type = destination_.rcloneType();
    const RcloneCheck& rclone = model_.rclone();
    RcloneSignIn& signIn = model_.rcloneSignIn();
    if (type && Rclone::browserSignInTypes().contains(*type) && rclone.tool()) {
        if (signIn.destination() == destination_) {
            // The address may not be known yet while a sign-in is running; Cancel is then the only
            // button. The lambda takes a copy of the address, as the optional ends with this
            // block.
            if (const std::optional<QUrl> url = signIn.url()) {
                openPage_ = SettingsControls::button("Open Sign-In Page", Weight::normal,
                                                     [url = *url] { Workspace::open(url); });
                row->addWidget(openPage_);
            }
            // Captures the window's sign-in object, not the local name for it, so the reference
            // stays good after this function returns.
            cancel_ = SettingsControls::button("Cancel", Weight::normal, [&signIn] { signIn.cancel(); });
            row->addWidget(cancel_);
        } else {
            const bool hasAccount = !rclone.names(*type).isEmpty();
            signIn_ = SettingsControls::button(hasAccount ? "Add Account…" : "Sign In…", Weight::normal,
                                               [this, type = *type] { startSignIn(type); });
            // One sign-in at a time: while any storage is signing in, the button is disabled in
            // the other rows.
            signIn_->setEnabled(!signIn.destination());
            signIn_->setToolTip(localized(u"Opens the %1 sign-in page in your browser"_s).arg(destination_.shortName()));
            row->addWidget(signIn_);
        }
    }
    const bool shown = app_.sharing().shareShown().contains(destination_);
    // The shelf must keep at least one storage. If this is the only one shown, its check box is
    // disabled; with two shown, either can be taken off.
    const bool lastShown = shown && app_.sharing().shareShown().size() == 1;
    check_ = new SmallCheck(QString(),
                            {[this] { return app_.sharing().shareShown().contains(destination_); },
                             [this](bool on) { app_.sharing().setShareDestinationShown(destination_, on); }});
    check_->setEnabled(!lastShown);
    check_->setToolTip(lastShown ? localized(u"The shelf needs at least one storage"_s)
                                 : localized(u"Show on the share shelf"_s));
    row->addWidget(check_);
    return box;
}

// Adds the account row when rclone's remotes and the saved account give something to choose from,
// and the folder row when rclone has an account of this type. Both go below the head row, into the
// column the constructor made.
void StorageRow::addRcloneRows(const QString& type)
{
    const RcloneCheck& rclone = model_.rclone();
    const QString shortName = destination_.shortName();
    if (const std::optional<Rclone::AccountPicker> choice =
            Rclone::accountPicker(rclone.remotes(), type, app_.sharing().shareRemote(destination_))) {
        QList<ThemedPicker::Option> options;
        // The option's value stays the bare name, which is what gets saved; the words about a
        // missing account are added to the displayed text only.
        for (const Rclone::AccountPicker::Option& option : choice->options)
            options.append({option.name, option.missing ? localized(u"%1 — not found in rclone"_s).arg(option.name)
                                                        : option.name});
        picker_ = new ThemedPicker(options, choice->selected);
        // The text for a missing account is longer than the name, so the field is not held to 170
        // then.
        if (!choice->missing)
            picker_->setFieldWidth(170);
        connect(picker_, &ThemedPicker::selectionChanged, this,
                [this](const QVariant& chosen) { app_.sharing().setShareRemote(chosen.toString(), destination_); });
        account_ = indentedRow(
            localized(u"Account"_s),
            choice->missing ? localized(u"The saved account isn't in rclone any more, so sending is paused. Sign in "
                                        "again or pick another account."_s)
                            : localized(u"The rclone connection %1 uses."_s).arg(shortName),
            picker_);
        layout()->addWidget(account_);
    }
    // Asks for accounts that rclone really lists. A saved account that is gone can still have its
    // row above, but with no other account there is no folder to set.
    if (rclone.names(type).isEmpty())
        return;
    const bool s3 = destination_ == ShareDestination::s3;
    folderField_ = new SheetTextField(s3 ? localized(u"bucket/folder"_s) : u"Tarnwick Transfers"_s, false);
    folderField_->setFixedWidth(200);
    folderField_->setText(app_.sharing().shareFolder(destination_));
    // Saves at every edit by the user; setText above does not emit textEdited, so filling the
    // field saves nothing.
    connect(folderField_, &QLineEdit::textEdited, this,
            [this](const QString& text) { app_.sharing().setShareFolder(text, destination_); });
    folder_ = indentedRow(localized(u"Folder"_s),
                          s3 ? localized(u"Bucket and folder, e.g. my-bucket/transfers. S3 links last 7 days."_s)
                             : localized(u"Where uploads go on %1; created on the first upload."_s).arg(shortName),
                          folderField_);
    layout()->addWidget(folder_);
}

// Does nothing without rclone; the check also guards the dereference of the tool below.
void StorageRow::startSignIn(const QString& type)
{
    const RcloneCheck& rclone = model_.rclone();
    if (!rclone.tool())
        return;
    // The rows are replaced while the sign-in runs, this one included, so the callback must not
    // capture this. It takes a guarded pointer to the window and a copy of the destination.
    const QPointer<SettingsWindow> model(&model_);
    const ShareDestination destination = destination_;
    model_.rcloneSignIn().start(destination, type, *rclone.tool(), rclone.remotes(),
                                [model, destination](const QString& remote) {
                                    // finishSignIn copies its arguments into its own frame, so it
                                    // does not depend on this lambda living on until it ends.
                                    return finishSignIn(model, destination, remote);
                                });
}

} // namespace tarnwick
