#pragma once

#include "agent/planner/AgentTools.h"
#include "core/listing/CloudDisks.h"
#include "remote/sharing/ShareDestination.h"
#include "search/visual/VisionLanguages.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QUrl>

#include <functional>
#include <optional>

namespace tarnwick::Agent {

// The snapshot a command is planned, previewed and run against: the panes
// and the selection when the command was submitted, what the previous
// command left behind, the time and the places the application knows. It is
// built once on the main thread per submitted command and only read
// afterwards, from any thread; what a preview learns step by step lives in
// Agent::Simulation, never here.
struct Context {
    // The folder of the issuing pane's active tab; none for search results,
    // archives and saved servers.
    std::optional<QUrl> current;
    // The same for the other pane; none in single-pane mode.
    std::optional<QUrl> other;
    QUrl home;
    QList<QUrl> selection;                // in the tab's display order
    QList<QUrl> lastResult;               // empty until a command has run
    std::optional<QUrl> lastDestination;  // where an earlier command put files
    std::optional<QString> lastCommand;   // the text of the previous command
    QDateTime now;                        // date tests of a preview measure from it
    Tools tools;                          // the default record until a command is submitted
    // Whether a file is a cloud-only placeholder; false for a missing file.
    // Linux keeps none, so the system's test answers false throughout.
    std::function<bool(const QUrl&)> dataless;
    QList<CloudDisks::Disk> cloudDisks;   // in the application state's order
    QUrl driveStorage;                    // where cloud providers keep their files
    std::optional<ShareDestination> shelfDestination;
    // The folders a spoken place name may mean: favourites, then volumes,
    // then each cloud disk's folder; never filtered, duplicates kept.
    QList<QUrl> places;
    // The languages the vision model answers in; "en" for both until the
    // submitted command sets them (replyLanguages).
    VisionLM::Languages languages{QStringLiteral("en"), QStringLiteral("en")};
    // The clipboard's text, trimmed, when it is a link to a video site the
    // downloader knows (clipboardVideoLink); a download step without a
    // link of its own takes it.
    std::optional<QString> clipboardLink;

    // A context with `home`, the cloud-storage folder the desktop's sync
    // clients keep their folders in (home itself), the system's
    // placeholder test and the default tool services, every other field
    // empty.
    explicit Context(QUrl homeFolder);

    // Whether the preflight checker reads the file: it has a preflight kind
    // (a picture, a video or a sound), with `dataless` as the placeholder
    // test, so a cloud-only ".ts" counts as a video unread and a local one
    // must show the transport-stream sync bytes. No folder test.
    bool isCheckableFile(const QUrl& file) const;
};

// The text trimmed of white space and line breaks, when it is a link to one
// of the video sites (VideoDownload::Site); none for any other text.
std::optional<QString> clipboardVideoLink(const QString& text);

} // namespace tarnwick::Agent
