#pragma once

#include "platform/RawValues.h"

#include <QColor>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace tarnwick {

// Where the share command sends files. The order is the order in which
// destinations are offered and shown; the raw values are the words of the
// settings "shareDestination", "shareShown", "shareRemotes" and "shareFolders".
class ShareDestination : public RawValueMembers<ShareDestination> {
public:
    enum Value { googleDrive, reduvada, oneDrive, dropbox, s3, webdav, box, pcloud, mega };

    static constexpr std::array<Value, 9> allCases{googleDrive, reduvada, oneDrive, dropbox, s3, webdav, box, pcloud, mega};

    constexpr ShareDestination(Value value) : value_(value) {}
    constexpr operator Value() const { return value_; }

    // The destinations the share shelf offers, from the stored words:
    // unknown words skipped, the rest in declaration order without repeats;
    // googleDrive alone when nothing is left (Úschovna once turned on).
    static QList<ShareDestination> shownList(const std::optional<QStringList>& stored);
    // The shown list with the destination switched on or off, in declaration
    // order; unchanged when switching off would leave none.
    static QList<ShareDestination> switched(const QList<ShareDestination>& shown, ShareDestination destination,
                                            bool on);

    // The long name that tells the user which storage receives the files
    // ("Google Drive · Transfers", "OneDrive / SharePoint").
    QString title() const;
    // The short name a question offers the destination by ("Drive", "MEGA").
    QString shortName() const;
    // The destination whose short name is exactly `shortName` (case
    // counts), the first in declaration order; none for any other text.
    static std::optional<ShareDestination> fromShortName(const QString& shortName);
    // The symbol and the opaque colour its cards and rows show it by.
    QString symbolName() const;
    QColor tint() const;
    // The rclone backend that reaches the storage; none for the two that
    // go without rclone (Google Drive through its client's folder, Úschovna).
    std::optional<QString> rcloneType() const;

private:
    Value value_;
};

template <>
struct RawValueTable<ShareDestination> {
    static constexpr std::array<RawValue<ShareDestination>, 9> entries{{
        {ShareDestination::googleDrive, "googleDrive"},
        {ShareDestination::reduvada, "reduvada"},
        {ShareDestination::oneDrive, "oneDrive"},
        {ShareDestination::dropbox, "dropbox"},
        {ShareDestination::s3, "s3"},
        {ShareDestination::webdav, "webdav"},
        {ShareDestination::box, "box"},
        {ShareDestination::pcloud, "pcloud"},
        {ShareDestination::mega, "mega"},
    }};
};

inline size_t qHash(ShareDestination value, size_t seed = 0)
{
    return ::qHash(int(ShareDestination::Value(value)), seed);
}

} // namespace tarnwick
