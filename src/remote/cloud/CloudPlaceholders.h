#pragma once

#include <QString>
#include <QUrl>

#include <memory>
#include <optional>

namespace tarnwick::CloudSync {

// What is known of one file being downloaded from the cloud.
struct FileState {
    qint64 size = 0;
    bool done = false;                 // the content is on this computer
    bool active = false;               // the provider is downloading it now
    std::optional<QString> error;      // the provider's description of a failure

    friend bool operator==(const FileState&, const FileState&) = default;
};

// The provider's placeholder files: files that exist locally only as a
// stand-in whose content is still in the cloud.
//
// Contract: every call may come from any thread at once and blocks only
// briefly; none throws.
class CloudPlaceholders {
public:
    virtual ~CloudPlaceholders();

    // Whether the file is a placeholder whose content is not here.
    virtual bool isDataless(const QUrl& file) const = 0;
    // The provider's current download state of the file (its `active` and
    // `error`); none when the provider does not know the file.
    virtual std::optional<FileState> state(const QUrl& file) const = 0;
    // Asks the provider to download the file; whether it accepted.
    virtual bool startDownload(const QUrl& file) const = 0;

    // The placeholders of this system. Linux file systems have none: it
    // reports every file as downloaded, knows no states and starts nothing.
    static std::shared_ptr<const CloudPlaceholders> system();
};

} // namespace tarnwick::CloudSync
