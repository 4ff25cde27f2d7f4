/*
 * Lays out five settings groups in a column and keeps two pickers and the list of storage rows in
 * step with the sharing state. What the user picks or types goes straight to that state or to the
 * window's model, and the state's signals come back here to refresh what is shown. The storage
 * rows are never patched in place: a change to the shown storages, the remotes, the rclone check
 * or the sign-in replaces the whole list. The group builders create the widgets that the signal
 * handlers use, so they run before the connections are made.
 */
#include "ui/settings/ShareShelfPage.h"

#include "platform/text/Localization.h"
#include "remote/rclone/RcloneCheck.h"
#include "remote/rclone/RcloneSignIn.h"
#include "state/AppState.h"
#include "state/settings/SettingsWindow.h"
#include "platform/desktop/InstallWatch.h"
#include "state/sharing/Sharing.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SettingsRow.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/SheetTextField.h"
#include "ui/settings/RcloneRow.h"
#include "ui/settings/SettingsControls.h"
#include "ui/settings/StorageRow.h"
#include "ui/menus/ThemedPicker.h"

#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

using Weight = SheetButtonStyle::Weight;

// The raw value identifies an option and the title is what the user reads. The picker's handler
// turns the raw value back into a destination with fromRawValue.
QList<ThemedPicker::Option> destinationOptions(const QList<ShareDestination>& shown)
{
    QList<ThemedPicker::Option> options;
    for (const ShareDestination destination : shown)
        options.append({destination.rawValue(), destination.title()});
    return options;
}

} // namespace

// Builds the groups first, then connects, then asks for a look at rclone. The handlers dereference
// sendsTo_, recent_ and storagesCard_, which are null until the builders have run.
ShareShelfPage::ShareShelfPage(SettingsWindow& model, QWidget* parent)
    : QWidget(parent), model_(model), app_(model.app())
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    layout->addWidget(destinationGroup());
    layout->addWidget(storagesGroup());
    layout->addWidget(historyGroup());
    layout->addWidget(driveGroup());
    layout->addWidget(reduvadaGroup());

    // A change to the shown storages alters the picker's options, a change of destination alters
    // its selection; one handler covers both. The destination can also be changed outside this
    // page, so the picker has to follow the state.
    connect(&app_.sharing(), &Sharing::shareShownChanged, this, &ShareShelfPage::refreshDestinations);
    connect(&app_.sharing(), &Sharing::shareDestinationChanged, this, &ShareShelfPage::refreshDestinations);
    connect(&app_.sharing(), &Sharing::shareHistoryLimitChanged, this,
            [this] { recent_->setSelection(app_.sharing().shareHistoryLimit()); });
    // The folder fields save as they are typed in; building the rows again
    // on their change would take the field from under the typing.
    for (auto changed : {&Sharing::shareShownChanged, &Sharing::shareRemotesChanged})
        connect(&app_.sharing(), changed, this, &ShareShelfPage::rebuildStorages);
    // The notes and buttons in the storage rows depend on whether rclone was found and which
    // accounts it lists, and a row reads that once, while it is built.
    connect(&model_.rclone(), &RcloneCheck::changed, this, &ShareShelfPage::rebuildStorages);
    // A running sign-in also disables the sign-in buttons of the other storages, so the whole list
    // is built again and not just the row that started it.
    connect(&model_.rcloneSignIn(), &RcloneSignIn::changed, this, &ShareShelfPage::rebuildStorages);
    // Back from the terminal that installed or set up rclone.
    connect(&InstallWatch::shared(), &InstallWatch::revisionChanged, this, [this] { model_.rclone().refresh(); });
    // Comes after the connections, so that the result reaches rebuildStorages. Until then the rows
    // show what the check knew when they were built.
    model_.rclone().refresh();
}

// Returns null when no row has this destination. A pointer from here goes stale at the next
// rebuildStorages, so ask again instead of keeping it.
StorageRow* ShareShelfPage::storageRow(ShareDestination destination) const
{
    for (StorageRow* row : storages_)
        if (row->destination() == destination)
            return row;
    return nullptr;
}

QWidget* ShareShelfPage::destinationGroup()
{
    auto* group = new SettingsGroup(u"Destination"_s);
    sendsTo_ =
        new ThemedPicker(destinationOptions(app_.sharing().shareShown()), app_.sharing().shareDestination().rawValue());
    connect(sendsTo_, &ThemedPicker::selectionChanged, this, [this](const QVariant& chosen) {
        // A value that names no known destination leaves the state alone, and so does picking the
        // destination already in use.
        const std::optional<ShareDestination> destination = ShareDestination::fromRawValue(chosen.toString());
        if (destination && *destination != app_.sharing().shareDestination())
            app_.sharing().setShareDestination(*destination);
        app_.save();
    });
    group->addRow(new SettingsRow(u"Sends to"_s, u"Also switchable right on the shelf at the bottom of the sidebar."_s,
                                  sendsTo_));
    return group;
}

QWidget* ShareShelfPage::storagesGroup()
{
    auto* group = new SettingsGroup(u"Storages on the shelf"_s);
    // The rows get a widget of their own inside the group's card, so that rebuildStorages can
    // clear its direct children without touching anything else in the group. The widget needs its
    // layout before the first rebuild, which adds to it.
    storagesCard_ = new QWidget;
    auto* column = new QVBoxLayout(storagesCard_);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    group->card().layout()->addWidget(storagesCard_);
    rebuildStorages();
    return group;
}

QWidget* ShareShelfPage::historyGroup()
{
    auto* group = new SettingsGroup(u"History"_s);
    QList<ThemedPicker::Option> options;
    // The option's value is the number itself, so the handler below can pass chosen.toInt() on as
    // the limit: picking "3" calls limitShareHistory(3). The choices run from 1 to 10, with no
    // zero.
    for (int count = 1; count <= 10; ++count)
        options.append({count, QString::number(count)});
    recent_ = new ThemedPicker(options, app_.sharing().shareHistoryLimit());
    recent_->setFieldWidth(70);
    connect(recent_, &ThemedPicker::selectionChanged, this,
            [this](const QVariant& chosen) { app_.sharing().limitShareHistory(chosen.toInt()); });
    group->addRow(new SettingsRow(
        u"Recent links"_s,
        u"How many sent files the shelf lists under the drop zone. Click one to copy its link again."_s, recent_));
    return group;
}

QWidget* ShareShelfPage::driveGroup()
{
    auto* group = new SettingsGroup(u"Google Drive"_s);
    // Turns the same window to its Google Drive section; nothing about Drive is changed from here.
    driveSettings_ = SettingsControls::button("Google Drive Settings…", Weight::normal,
                                              [this] { model_.setSection(SettingsWindow::Section::googleDrive); });
    // The folder name is filled in after the text is looked up, so the lookup sees the pattern
    // with %1 and the name stays "Transfers" in every language.
    group->addRow(new SettingsRow(
        localized(u"Transfers folder"_s),
        pseudoMarked(localized(u"Dropped files are copied to My Drive/%1; the Google Drive link is copied. Folders "
                               "and several items go as one zip."_s)
                         .arg(u"Transfers"_s)),
        driveSettings_, false));
    return group;
}

QWidget* ShareShelfPage::reduvadaGroup()
{
    const QString service = ShareDestination(ShareDestination::reduvada).title();
    auto* group = new SettingsGroup(service, false);
    sender_ = new SheetTextField(u"you@example.com"_s, false);
    sender_->setFixedWidth(220);
    sender_->setText(model_.reduvadaSender());
    // QLineEdit emits textEdited for the user's typing but not for setText, so filling the field
    // above does not write the value back. The model gets the new text at every edit.
    connect(sender_, &QLineEdit::textEdited, &model_, &SettingsWindow::setReduvadaSender);
    group->addRow(new SettingsRow(u"Your email"_s,
                                  u"The sender when you send to recipients with File ▸ Send via Úschovna…; the shelf "
                                  "sends a link only, without recipients."_s,
                                  sender_));
    // A row of text alone, with no control.
    group->addRow(new SettingsRow(
        u"Limits"_s,
        u"Up to 50 GB, 1000 files and 200 recipients per package; folders are zipped first. Úschovna has no official "
        "API — if the site changes, sending may stop working until Tarnwick is updated."_s,
        nullptr));
    return group;
}

void ShareShelfPage::refreshDestinations()
{
    // The options go first, so that the selection is set on the list it belongs to.
    sendsTo_->setOptions(destinationOptions(app_.sharing().shareShown()));
    sendsTo_->setSelection(app_.sharing().shareDestination().rawValue());
}

void ShareShelfPage::rebuildStorages()
{
    // Direct children are enough, as deleting a row deletes what is inside it. The layout is not a
    // widget and so is not found here; it stays for the new rows.
    for (QWidget* old : storagesCard_->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        // Deletion waits for the event loop, so the old row is hidden at once; a hidden widget
        // takes no room in the layout beside the new rows.
        old->hide();
        old->deleteLater();
    }
    // The list must not keep pointers to rows that are about to be deleted, or storageRow could
    // return one.
    storages_.clear();
    // Storages that are not on the shelf get a row too, since the check box in the row is what
    // puts them there.
    for (const ShareDestination destination : ShareDestination::allCases) {
        auto* row = new StorageRow(destination, model_, storagesCard_);
        storagesCard_->layout()->addWidget(row);
        storages_.append(row);
    }
    rcloneRow_ = new RcloneRow(model_.rclone(), storagesCard_);
    // The rclone row is the last on the card, so nothing follows that a separator would divide it
    // from.
    rcloneRow_->setShowsSeparator(false);
    storagesCard_->layout()->addWidget(rcloneRow_);
}

} // namespace tarnwick
