/*
 * Builds one settings page from five groups of rows and keeps it in step with a shared options
 * object. A control writes its new value straight into the options; their changed signal then runs
 * refresh(), which puts the values back into the pickers, notes and row visibility. The switches
 * and the frame rate choice instead read the options through getters. The groups have to be built
 * before the first refresh(), because it dereferences the pickers and rows they create. Choosing a
 * custom folder is a coroutine that may finish after the page is gone, so it works on the options
 * alone once it resumes.
 */
#include "ui/settings/RecordingPage.h"

#include "agent/services/PreviewTargetGuards.h"
#include "capture/recorder/RecordingOptions.h"
#include "core/files/FolderPaths.h"
#include "platform/files/NativePath.h"
#include "platform/text/Localization.h"
#include "ui/alerts/FolderChooser.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SettingsRow.h"
#include "ui/kit/SheetButton.h"
#include "ui/kit/ThemeText.h"
#include "ui/menus/ThemedPicker.h"
#include "ui/settings/SettingsControls.h"
#include "ui/theme/SegmentedChoice.h"

#include <QDir>
#include <QVBoxLayout>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

using Flag = RecordingOptions::Flag;
using SettingsControls::smallSwitch;

// Gives the note under the folder picker; refresh() asks for it again when the options change, so
// the text follows the destination.
QString folderNote(RecordingDestination destination)
{
    switch (destination) {
    case RecordingDestination::currentFolder:
        return localized(u"The folder open in the active pane; in search results or inside an archive — Movies."_s);
    case RecordingDestination::movies:
    case RecordingDestination::desktop:
        // The title is filled in after the translation is looked up, so both fixed destinations
        // share one translated sentence.
        return pseudoMarked(localized(u"Always in %1, whatever folder is open."_s).arg(destination.title()));
    case RecordingDestination::custom:
        return localized(u"If the folder is gone or read-only, the recording goes to Movies."_s);
    }
    // Reached only by a value outside the four cases above; the note is then empty.
    return {};
}

} // namespace

// The options are held by reference and must outlive the page, while the device sources and the
// chooser are moved in and belong to it.
RecordingPage::RecordingPage(RecordingOptions& options, CaptureDevices devices, ChooseFolder choose, QWidget* parent)
    : QWidget(parent), options_(options), devices_(std::move(devices)), chooseFolder_(std::move(choose))
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(18);
    // The order of these calls is the order of the groups on the page. Each addWidget() also makes
    // the page the parent of the group, which is created without one.
    layout->addWidget(videoGroup());
    layout->addWidget(saveGroup());
    layout->addWidget(soundGroup());
    layout->addWidget(whileGroup());
    layout->addWidget(studioGroup());
    connect(&options_, &RecordingOptions::changed, this, &RecordingPage::refresh);
    // The signal only reports later changes, so the first pass is made by hand. It fills in the
    // custom folder's name and hides the folder and device rows that do not apply.
    refresh();
}

// The returned coroutine lambda captures nothing, so a running chooser does not depend on the
// function object that started it.
RecordingPage::ChooseFolder RecordingPage::folderDialog()
{
    return [](const QUrl& start, QWidget* over) -> QCoro::Task<std::optional<QUrl>> {
        // The chooser gets the top-level window of `over`, not the page itself; without a widget
        // it gets a null window.
        co_return co_await FolderChooser::present({start, localized(u"Choose"_s)}, over ? over->window() : nullptr);
    };
}

QWidget* RecordingPage::videoGroup()
{
    auto* group = new SettingsGroup(u"Video"_s);
    QList<ThemedPicker::Option> formats;
    // The raw value identifies an option and comes back in selectionChanged; the label is only
    // what the user reads.
    for (const RecordingFormat format : RecordingFormat::allCases)
        formats.append({format.rawValue(), format.label()});
    format_ = new ThemedPicker(formats, options_.format().rawValue());
    connect(format_, &ThemedPicker::selectionChanged, this, [this](const QVariant& chosen) {
        // A value that names no known format is dropped and the options stay as they are.
        if (const auto format = RecordingFormat::fromRawValue(chosen.toString()))
            options_.setFormat(*format);
    });
    // The row is kept because its note describes the chosen format and refresh() has to replace
    // it.
    formatRow_ = group->addRow(new SettingsRow(u"Format"_s, options_.format().detail(), format_, false));
    QStringList rates;
    for (const int rate : RecordingOptions::kFrameRates)
        rates.append(QString::number(rate));
    // The choice works with segment indexes, the options with rates, so the getter looks the
    // stored rate up and the setter goes back through the same array. If the array held 15, 30 and
    // 60, a stored 30 would give 1 and a stored 24 would give -1, no segment. The labels must be
    // made from this array in the same order, and the setter relies on getting the index of an
    // existing segment.
    frameRate_ = new SegmentedChoice(rates, {[this] {
                                                 const auto& all = RecordingOptions::kFrameRates;
                                                 const auto found = std::ranges::find(all, options_.frameRate());
                                                 return found == all.end() ? -1 : int(found - all.begin());
                                             },
                                             [this](int chosen) {
                                                 options_.setFrameRate(RecordingOptions::kFrameRates[std::size_t(chosen)]);
                                             }});
    frameRate_->setFixedWidth(180);
    group->addRow(new SettingsRow(u"Frame rate"_s,
                                  u"Frames per second. 30 is plenty for showing an interface; 60 makes scrolling and "
                                  "animation smooth, the file gets bigger. 15 suits long recordings."_s,
                                  frameRate_));
    return group;
}

QWidget* RecordingPage::saveGroup()
{
    auto* group = new SettingsGroup(u"Save to"_s);
    QList<ThemedPicker::Option> destinations;
    for (const RecordingDestination destination : RecordingDestination::allCases)
        destinations.append({destination.rawValue(), destination.title()});
    destination_ = new ThemedPicker(destinations, options_.destination().rawValue());
    // Only a destination that can be used as it stands is written here; "custom" with no folder
    // yet takes the way through the chooser.
    connect(destination_, &ThemedPicker::selectionChanged, this, [this](const QVariant& chosen) {
        const auto destination = RecordingDestination::fromRawValue(chosen.toString());
        if (!destination)
            return;
        if (*destination == RecordingDestination::custom && !options_.customFolder()) {
            // The chooser sets the destination once a folder is chosen; until
            // then the picker goes back to what is set.
            destination_->setSelection(options_.destination().rawValue());
            // The task is not awaited. The coroutine goes on by itself, and the page learns of its
            // result through the options' changed signal.
            chooseFolder();
            return;
        }
        options_.setDestination(*destination);
    });
    folderRow_ = group->addRow(new SettingsRow(u"Folder"_s, folderNote(options_.destination()), destination_, false));
    // This button sits in the custom row, which refresh() shows only for the custom destination.
    // It is therefore the way to replace a folder, while the picker above starts the choice of the
    // first one.
    choose_ = SettingsControls::button("Choose…", SheetButtonStyle::Weight::normal, [this] { chooseFolder(); });
    // Built with a title: a row made without one keeps it hidden.
    customRow_ = group->addRow(new SettingsRow(localized(u"No folder chosen"_s), std::nullopt, choose_, false));
    return group;
}

QWidget* RecordingPage::soundGroup()
{
    auto* group = new SettingsGroup(u"Sound and camera"_s);
    // The flag is captured by value because the getter and setter run long after this function has
    // returned.
    const auto bound = [this](Flag flag) {
        return smallSwitch([this, flag] { return options_.flag(flag); },
                           [this, flag](bool on) { options_.setFlag(flag, on); });
    };
    group->addRow(new SettingsRow(u"Sound from this computer"_s,
                                  u"What you hear — apps, videos, calls — goes into the recording. Tarnwick's own "
                                  "sounds are left out."_s,
                                  bound(Flag::systemAudio)));
    group->addRow(new SettingsRow(u"Microphone"_s,
                                  u"Your voice on its own track; Studio sets its volume separately and can make "
                                  "subtitles from it."_s,
                                  bound(Flag::microphone)));
    // A source that is not set counts as an empty list, which leaves "System default" as the
    // picker's only option.
    micPicker_ = devicePicker(devices_.microphones ? devices_.microphones() : QList<CaptureDevices::Device>(), true);
    micRow_ = group->addRow(SettingsControls::indented(new SettingsRow(u"Microphone device"_s, std::nullopt, micPicker_)));
    group->addRow(new SettingsRow(u"Camera"_s,
                                  u"Recorded as a separate video; Studio shows it as a bubble over the screen — circle "
                                  "or rounded, in any corner, mirrored or not."_s,
                                  bound(Flag::camera)));
    cameraPicker_ = devicePicker(devices_.cameras ? devices_.cameras() : QList<CaptureDevices::Device>(), false);
    cameraRow_ =
        group->addRow(SettingsControls::indented(new SettingsRow(u"Camera device"_s, std::nullopt, cameraPicker_)));
    return group;
}

// Serves both device rows: `microphone` decides which of the two stored devices is read and
// written.
ThemedPicker* RecordingPage::devicePicker(const QList<CaptureDevices::Device>& devices, bool microphone)
{
    // The empty id stands for the system default, as the first option. It is translated to "no
    // device" when written and back to the empty string when read.
    QList<ThemedPicker::Option> options{{QString(), u"System default"_s}};
    for (const CaptureDevices::Device& device : devices)
        options.append({device.id, device.name});
    // Used once, for the picker's first selection; later changes reach it through refresh().
    const auto stored = [this, microphone] {
        return (microphone ? options_.micDevice() : options_.cameraDevice()).value_or(QString());
    };
    auto* picker = new ThemedPicker(options, stored());
    connect(picker, &ThemedPicker::selectionChanged, this, [this, microphone](const QVariant& chosen) {
        const QString id = chosen.toString();
        // An empty id is stored as none, so the default is not pinned to a particular device. An
        // id such as "mic-2" is stored unchanged.
        const std::optional<QString> device = id.isEmpty() ? std::nullopt : std::optional(id);
        if (microphone)
            options_.setMicDevice(device);
        else
            options_.setCameraDevice(device);
    });
    return picker;
}

// None of these widgets is kept in a member: the switches read their flags through getters and the
// notes do not change.
QWidget* RecordingPage::whileGroup()
{
    auto* group = new SettingsGroup(u"While recording"_s);
    group->addRow(new SettingsRow(
        u"Show the recording bar"_s,
        u"The recording shortcuts first show a bar where you choose region, window or screen, sound, microphone, "
        "camera and cursor. Off — recording starts right away with these settings."_s,
        smallSwitch([this] { return options_.flag(Flag::showBar); },
                    [this](bool on) { options_.setFlag(Flag::showBar, on); })));
    // The number is passed apart from the text, so translations keep a placeholder, and the note
    // reads "15% darker". It is wording only: changing it here does not change how dark the
    // shading is.
    group->addRow(new SettingsRow(
        localized(u"Dim outside the region"_s),
        pseudoMarked(localizedNumbers(u"Everything around the recorded area is %lld% darker, so you can see what gets "
                                      "into the frame. The shading itself is not recorded; clicks go through it as "
                                      "usual."_s,
                                      {15})),
        smallSwitch([this] { return options_.flag(Flag::dimOutside); },
                    [this](bool on) { options_.setFlag(Flag::dimOutside, on); }),
        false));
    return group;
}

// The two flags are independent; neither switch hides or disables the other.
QWidget* RecordingPage::studioGroup()
{
    auto* group = new SettingsGroup(u"Studio"_s);
    group->addRow(new SettingsRow(
        u"Open in Studio after recording"_s,
        u"Studio adds a background, rounded corners and a shadow, zooms in where you clicked and exports MP4 or GIF. "
        "The recording itself stays as it is."_s,
        smallSwitch([this] { return options_.flag(Flag::openStudio); },
                    [this](bool on) { options_.setFlag(Flag::openStudio, on); })));
    group->addRow(new SettingsRow(
        u"Record the cursor separately"_s,
        u"Studio then draws the cursor itself — bigger and smoother. The recorded file has no cursor until you export "
        "it from Studio."_s,
        smallSwitch([this] { return options_.flag(Flag::cursorSeparate); },
                    [this](bool on) { options_.setFlag(Flag::cursorSeparate, on); })));
    return group;
}

QCoro::Task<> RecordingPage::chooseFolder()
{
    // The options outlive the page, so the choice holds also when the page
    // went while the chooser was open.
    RecordingOptions& options = options_;
    // The chooser opens at the custom folder if there is one, else at the folder the options give.
    // `start` lives in the coroutine's frame, so the reference handed to the chooser stays valid
    // during the wait.
    const QUrl start = options.customFolder().value_or(options.folder(std::nullopt));
    // Members must not be used after this point, as the page may have been destroyed meanwhile.
    const std::optional<QUrl> chosen = co_await chooseFolder_(start, this);
    // Cancelling leaves both the folder and the destination untouched.
    if (!chosen)
        co_return;
    // The folder is set before the destination, so whoever reacts to the switch to "custom"
    // already finds a folder there.
    options.setCustomFolder(*chosen);
    options.setDestination(RecordingDestination::custom);
}

// Copies the options into the widgets that hold a value of their own. It covers all of them on
// each change, since the signal is not asked what changed.
void RecordingPage::refresh()
{
    format_->setSelection(options_.format().rawValue());
    formatRow_->setNote(options_.format().detail());
    destination_->setSelection(options_.destination().rawValue());
    folderRow_->setNote(folderNote(options_.destination()));
    // The custom row is filled in even while hidden, so it is right as soon as it is shown. For
    // /home/user/Clips the title is "Clips" and the note "~/Clips"; with no folder the note goes
    // away.
    const std::optional<QUrl>& folder = options_.customFolder();
    customRow_->title().setText(folder ? lastPathComponent(*folder) : localized(u"No folder chosen"_s));
    customRow_->setNote(folder ? std::optional(Agent::homeAbbreviated(localPath(*folder), fileURL(QDir::homePath())))
                               : std::nullopt);
    // No stored device becomes the empty id, which selects "System default".
    micPicker_->setSelection(options_.micDevice().value_or(QString()));
    cameraPicker_->setSelection(options_.cameraDevice().value_or(QString()));
    customRow_->setVisible(options_.destination() == RecordingDestination::custom);
    micRow_->setVisible(options_.flag(Flag::microphone));
    cameraRow_->setVisible(options_.flag(Flag::camera));
    // The switches and the frame rate choice were given no value above; a repaint lets them read
    // the options again.
    update();
}

} // namespace tarnwick
