#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>

#include <functional>
#include <optional>

class QVBoxLayout;

namespace tarnwick {

class AppState;
class SettingsCommandRow;
class SettingsGroup;
class StatusLabel;

// The Tools page: which outside engines the archive features and the media
// tools find and the apt command that installs a missing one, where the
// program looks for them, the custom actions file, the delivery profiles
// and the groups that run the visual index and choose its model.
//
// Contract: nothing is installed from here; a missing engine's row shows
// the command for the user to run in a terminal, and only while apt is
// present. The look-ups are made afresh each time the program comes to
// the front again (InstallWatch), so an engine installed meanwhile shows as
// found. "Reveal Folder" and "Open Folder" make the folder if it is missing
// and show it in the active pane. Main thread.
class ToolsPage : public QWidget {
    Q_OBJECT
public:
    // Where the engines are looked for; tests pass folders of their own.
    struct Lookup {
        // The archive engines' folders (ToolFolders::searchFolders).
        QStringList archiveFolders;
        // The media tools' folders (MediaConvert::toolFolders).
        QStringList toolFolders;
        // The package tool whose presence the install commands need.
        QString apt;
        // The program's own tool folder.
        QString binFolder;

        static Lookup standard();
    };

    // The extra groups under Preflight, in order (the visual index and its
    // model), built by the caller.
    using Groups = std::function<QList<QWidget*>()>;

    ToolsPage(AppState& app, Lookup lookup, Groups extra = {}, QWidget* parent = nullptr);

    // Looks every engine up again and rebuilds the rows that show them.
    void lookAgain();

    SettingsGroup* aptGroup() const { return aptGroup_; }
    SettingsGroup& archiveGroup() const { return *archiveGroup_; }
    SettingsGroup& externalGroup() const { return *externalGroup_; }

private:
    bool aptPresent() const;
    std::optional<QString> locate(const QStringList& folders, const QString& name) const;
    QWidget* toolStatus(const std::optional<QString>& found, const QString& missingSymbol,
                        const QString& foundText) const;
    SettingsGroup* buildAptGroup();
    SettingsGroup* buildArchiveGroup();
    SettingsGroup* buildExternalGroup();
    SettingsGroup* customActionsGroup();
    SettingsGroup* preflightGroup();
    // Shows the folder in the active pane once `make` (making the folder
    // by default) has run on the work pool.
    void showFolder(const QString& folder, std::function<void()> make = {});

    AppState& app_;
    Lookup lookup_;
    QVBoxLayout* column_ = nullptr;
    SettingsGroup* aptGroup_ = nullptr;
    SettingsGroup* archiveGroup_ = nullptr;
    SettingsGroup* externalGroup_ = nullptr;
};

} // namespace tarnwick
