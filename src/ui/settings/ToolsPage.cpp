/*
 * Shows which helper programs are found on this system, where they are looked for and how to
 * install the absent ones, along with buttons for the custom actions file and the preflight
 * profiles. The lookup settings are handed in once and the disk is asked again each time a group
 * is built, so found programs are not cached. When the install watch reports a new revision, the
 * groups that depend on a lookup are built again and swapped into the same place in the column.
 * Buttons that open a folder share one path that prepares the folder on the work pool and reveals
 * it from the main thread.
 */
#include "ui/settings/ToolsPage.h"

#include "checks/preflight/PreflightProfile.h"
#include "files/customactions/CustomAction.h"
#include "media/convert/MediaTools.h"
#include "media/download/YtDlp.h"
#include "platform/desktop/InstallWatch.h"
#include "platform/PosixError.h"
#include "platform/desktop/Workspace.h"
#include "platform/files/NativePath.h"
#include "platform/process/ToolFolders.h"
#include "platform/store/AppFolders.h"
#include "platform/text/Localization.h"
#include "platform/threads/AnswerOnMainThread.h"
#include "platform/threads/WorkPool.h"
#include "state/AppState.h"
#include "state/opening/RevealCommands.h"
#include "ui/kit/SettingsCommandRow.h"
#include "ui/kit/SettingsGroup.h"
#include "ui/kit/SheetButton.h"
#include "ui/settings/SettingsControls.h"
#include "ui/settings/StatusLabel.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

namespace tarnwick {
namespace {

// One optional engine of a row: the names looked up, the first found wins.
struct Engine {
    // Title and note are untranslated UTF-8 literals; they are localized when the row is made.
    const char* title;
    const char* note;
    QStringList names;
    // Found only when every name is (lsar lists, unar extracts).
    bool needsAll = false;
    // Goes into the install command as it is, so it may hold several packages separated by spaces:
    // "zstd lz4" gives "sudo apt install zstd lz4".
    const char* package;
};

QString installCommand(const char* package) { return QStringLiteral("sudo apt install ") + QString::fromLatin1(package); }

// The name is put in after the sentence is translated, so one translation with %1 serves all
// engines.
QString installTitle(const char* name)
{
    return pseudoMarked(localized(QStringLiteral("Install %1")).arg(localized(QString::fromUtf8(name))));
}

} // namespace

ToolsPage::Lookup ToolsPage::Lookup::standard()
{
    // The values are matched by position. The first two are both folder lists and the last two
    // both strings, so a swapped pair would still compile.
    return {ToolFolders::searchFolders(), MediaConvert::toolFolders(), QStringLiteral("/usr/bin/apt"),
            AppFolders::toolsPath()};
}

// The order of the calls is the order on the page; groups from the caller land between preflight
// and the external engines. The groups that depend on a lookup are kept in members so that
// lookAgain() can replace them.
ToolsPage::ToolsPage(AppState& app, Lookup lookup, Groups extra, QWidget* parent)
    : QWidget(parent), app_(app), lookup_(std::move(lookup))
{
    column_ = new QVBoxLayout(this);
    column_->setContentsMargins(0, 0, 0, 0);
    column_->setSpacing(18);
    aptGroup_ = buildAptGroup();
    column_->addWidget(aptGroup_);
    archiveGroup_ = buildArchiveGroup();
    column_->addWidget(archiveGroup_);
    column_->addWidget(customActionsGroup());
    column_->addWidget(preflightGroup());
    // The function is optional, and calling an empty std::function would throw.
    if (extra) {
        for (QWidget* group : extra())
            column_->addWidget(group);
    }
    externalGroup_ = buildExternalGroup();
    column_->addWidget(externalGroup_);
    // Connected last, when the groups that lookAgain() replaces are already in the column.
    connect(&InstallWatch::shared(), &InstallWatch::revisionChanged, this, &ToolsPage::lookAgain);
}

// Rebuilds just the apt, archive and external groups; custom actions, preflight and the caller's
// groups show no lookup result and stay as they are.
void ToolsPage::lookAgain()
{
    // Each group is made anew in its place: rows come and go with what is found.
    auto replace = [this](SettingsGroup*& group, SettingsGroup* fresh) {
        // The index is taken while the old group is still in the column. The new one is inserted
        // there and pushes the old one down, and deleting the old widget also takes it out of the
        // layout. The group is a reference to the member, so the last step keeps the member from
        // pointing at the deleted widget.
        const int at = column_->indexOf(group);
        column_->insertWidget(at, fresh);
        delete group;
        group = fresh;
    };
    replace(aptGroup_, buildAptGroup());
    replace(archiveGroup_, buildArchiveGroup());
    replace(externalGroup_, buildExternalGroup());
}

bool ToolsPage::aptPresent() const
{
    const QFileInfo apt(lookup_.apt);
    // A folder or a file without execute permission at that path counts as no apt. The answer
    // decides on the apt group, on the install commands and on the "without apt" remark.
    return apt.isFile() && apt.isExecutable();
}

// Turns the URL of the media tools' lookup into a local path, or gives nothing when the name is
// not found in the folders.
std::optional<QString> ToolsPage::locate(const QStringList& folders, const QString& name) const
{
    if (const std::optional<QUrl> found = MediaConvert::toolURL(name, folders))
        return localPath(*found);
    return std::nullopt;
}

// The caller picks the symbol for an absent tool and the words for a found one, as the archive and
// external groups differ in both.
QWidget* ToolsPage::toolStatus(const std::optional<QString>& found, const QString& missingSymbol,
                               const QString& foundText) const
{
    if (found)
        return StatusLabel::accented(QStringLiteral("checkmark.circle.fill"), foundText);
    // The remark "without apt" is added only when apt is absent, which is also when the row offers
    // no install command.
    return StatusLabel::dimmed(missingSymbol, localized(QStringLiteral("Not installed")),
                               aptPresent() ? std::nullopt : std::optional(localized(QStringLiteral("without apt"))));
}

SettingsGroup* ToolsPage::buildAptGroup()
{
    auto* group = new SettingsGroup(QStringLiteral("apt"));
    const QString folder = SettingsControls::homeAbbreviated(lookup_.binFolder);
    group->addRow(new SettingsCommandRow(
        QStringLiteral("apt"),
        pseudoMarked(localized(QStringLiteral("Not found at /usr/bin/apt — install the engines below with this "
                                              "system's package manager, or drop a standalone program into %1."))
                         .arg(folder)),
        std::nullopt, QString(),
        SettingsControls::button("Reveal Folder", SheetButtonStyle::Weight::normal,
                                 [this] { showFolder(lookup_.binFolder); })));
    // The group is made in either case and only hidden when apt is there, so it keeps a place in
    // the column for lookAgain() to find.
    group->setVisible(!aptPresent());
    return group;
}

SettingsGroup* ToolsPage::buildArchiveGroup()
{
    auto* group = new SettingsGroup(QStringLiteral("Archive engines"));
    group->addRow(new SettingsRow(
        QStringLiteral("Built in"),
        QStringLiteral("ZIP, 7z, RAR, TAR (gz, bz2, xz, lz, lzma, Z), CAB, LHA/LZH, ISO, CPIO, AR/DEB, RPM, XAR/PKG, "
                       "self-extracting EXE; single .gz, .bz2, .Z, .xz, .lzma files. Nothing to install."),
        StatusLabel::accented(QStringLiteral("checkmark.circle.fill"), localized(QStringLiteral("Available")))));
    // Within a row the names are tried in this order, so 7zz is preferred to 7z, and 7z to 7za.
    const Engine engines[] = {
        {"7-Zip",
         "Adds MSI, WIM, VHD/VHDX, VMDK, VDI, QCOW2, SquashFS, FAT/NTFS/HFS images, DMG without mounting, ARJ, CHM — "
         "and opens ZIPX/RAR that the built-in reader can't.",
         {QStringLiteral("7zz"), QStringLiteral("7z"), QStringLiteral("7za")}, false, "7zip"},
        {"The Unarchiver", "Adds StuffIt (SIT, SITX, SEA), LZX, ARJ, CHM.",
         {QStringLiteral("lsar"), QStringLiteral("unar")}, true, "unar"},
        {"zstd / lz4", "Adds .zst, .lz4, .tar.zst and .tar.lz4.", {QStringLiteral("zstd"), QStringLiteral("lz4")},
         false, "zstd lz4"},
    };
    for (const Engine& engine : engines) {
        std::optional<QString> found;
        for (const QString& name : engine.names) {
            found = locate(lookup_.archiveFolders, name);
            // One test serves both kinds of row. For 7-Zip the loop stops at the first hit: with
            // 7zz absent and 7z present, the path of 7z is kept. For The Unarchiver it stops at
            // the first miss: without lsar the result stays empty even if unar is installed, and
            // with both the path shown is that of unar, the last one looked up.
            if (engine.needsAll ? !found : found.has_value())
                break;
        }
        QString note = localized(QString::fromUtf8(engine.note));
        if (found)
            note += u'\n' + *found;
        // A command is offered only if the engine is absent and apt is there to run it.
        const bool offered = !found && aptPresent();
        group->addRow(new SettingsCommandRow(localized(QString::fromUtf8(engine.title)), note,
                                             offered ? std::optional(installCommand(engine.package)) : std::nullopt,
                                             installTitle(engine.title),
                                             toolStatus(found, QStringLiteral("minus.circle"),
                                                        localized(QStringLiteral("Available")))));
    }
    QStringList shown;
    for (const QString& folder : lookup_.archiveFolders)
        shown << SettingsControls::homeAbbreviated(folder);
    group->addRow(SettingsControls::builtRow(
        "Where Tarnwick looks", shown.join(QStringLiteral(", ")) + u'.',
        SettingsControls::button("Open Folder", SheetButtonStyle::Weight::normal, [this] {
            showFolder(lookup_.archiveFolders.value(0));
        })));
    return group;
}

SettingsGroup* ToolsPage::buildExternalGroup()
{
    auto* group = new SettingsGroup(QStringLiteral("External engines"));
    struct Row {
        const char* title;
        const char* note;
        std::optional<QString> found;
        const char* package; // none: not packaged for this system
    };
    // yt-dlp has a lookup function of its own, which gives a URL; the other two rows go through
    // locate().
    const std::optional<QUrl> ytDlp = VideoDownload::ytDlpURL(lookup_.toolFolders);
    const Row rows[] = {
        {"yt-dlp", "Video download", ytDlp ? std::optional(localPath(*ytDlp)) : std::nullopt, "yt-dlp"},
        {"deno", "YouTube downloads — yt-dlp reads YouTube with it", locate(lookup_.toolFolders, QStringLiteral("deno")),
         nullptr},
        {"ffmpeg", "MP3 encoding, video from sites that only stream (HLS)",
         locate(lookup_.toolFolders, QStringLiteral("ffmpeg")), "ffmpeg"},
    };
    for (const Row& row : rows) {
        QString note = localized(QString::fromUtf8(row.note));
        // deno has no Debian package: the row says where its program goes.
        if (!row.found && !row.package)
            note += u'\n'
                + pseudoMarked(localized(QStringLiteral("Not packaged for Debian: put the deno program from its "
                                                        "releases page into %1."))
                                   .arg(SettingsControls::homeAbbreviated(lookup_.binFolder)));
        // A null package rules the command out even with apt present, so deno gets the note above
        // instead.
        const bool offered = !row.found && row.package && aptPresent();
        group->addRow(new SettingsCommandRow(QString::fromLatin1(row.title), note,
                                             offered ? std::optional(installCommand(row.package)) : std::nullopt,
                                             installTitle(row.title),
                                             toolStatus(row.found, QStringLiteral("xmark.circle"),
                                                        localized(QStringLiteral("Installed")))));
    }
    group->addRow(new SettingsRow(
        QStringLiteral("Everything else"),
        QStringLiteral("Conversion, compression, preflight, WebP and EPS are built in — nothing to install."), nullptr));
    return group;
}

// Built once and not replaced by lookAgain(), since the path of the actions file does not depend
// on which tools are found.
SettingsGroup* ToolsPage::customActionsGroup()
{
    auto* group = new SettingsGroup(QStringLiteral("Custom actions"));
    auto* buttons = new QWidget;
    auto* row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    // The same as the Tools menu's Edit Custom Actions… and Reload Custom Actions.
    row->addWidget(SettingsControls::button("Edit", SheetButtonStyle::Weight::normal, [] {
        // Comes before the open call, so that a missing actions file can be put in place first.
        CustomAction::installDefaultsIfMissing();
        Workspace::open(CustomAction::fileURL());
    }));
    row->addWidget(SettingsControls::button("Reload", SheetButtonStyle::Weight::normal, [] { CustomAction::reload(); }));
    group->addRow(SettingsControls::builtRow("Actions file", localPath(CustomAction::fileURL()), buttons));
    return group;
}

SettingsGroup* ToolsPage::preflightGroup()
{
    auto* group = new SettingsGroup(QStringLiteral("Preflight"));
    SheetButton* open = SettingsControls::button("Open Folder", SheetButtonStyle::Weight::normal, [this] {
        // The missing built-ins are written first, so the folder holds a
        // sample of each; what cannot be written is not reported either.
        const QString folder = PreflightProfile::folder();
        showFolder(folder, [folder] {
            try {
                // Only PosixError is swallowed here, and the folder is revealed afterwards even if
                // writing failed.
                PreflightProfile::writeBuiltIns(folder);
            } catch (const PosixError&) {
            }
        });
    });
    group->addRow(new SettingsRow(
        QStringLiteral("Delivery profiles"),
        QStringLiteral("JSON profiles: built-ins are copied here as samples; add your own like "
                       "Client_Varnok_Meta_9x16.json."),
        open));
    return group;
}

// Runs the preparing step on the work pool, so slow file access does not hold up the window, then
// reveals the folder in a pane. Without a step from the caller it creates the folder and any
// missing parents. The functions hold copies of the path, as the call returns before they have
// run.
void ToolsPage::showFolder(const QString& folder, std::function<void()> make)
{
    // A folder that cannot be made is not reported: the pane says what it finds.
    if (!make)
        make = [folder] { QDir().mkpath(folder); };
    answerOnMainThread(
        workPool(),
        [make] {
            make();
            // The value carries no meaning and the answer ignores it; it only gives the work a
            // result to hand back.
            return true;
        },
        [self = QPointer<ToolsPage>(this), folder](bool) {
            // The page may be destroyed while the work runs, and the QPointer is null then. The
            // active side is read here, not at the click, so the folder appears in the pane that
            // is active when the work is done.
            if (self)
                self->app_.revealing().reveal({fileURL(folder)}, self->app_.pane(self->app_.activeSide()));
        });
}

} // namespace tarnwick
