#pragma once

#include "platform/Error.h"

#include <QString>
#include <QStringList>
#include <QUrl>

#include <optional>

namespace tarnwick {
class Defaults;
}

// What everything that sends to the Úschovna file-transfer service shares:
// the form contents of a package, the progress of a send, and the ways a
// send fails with their sentences.
namespace tarnwick::Reduvada {

inline constexpr qint64 kMaximumBytes = qint64(50) * 1024 * 1024 * 1024;
inline constexpr int kMaximumItems = 1000;
inline constexpr int kMaximumRecipients = 200;

// The form contents of one package. Equal when every field is.
struct Package {
    QString sender;          // may be empty without recipients
    QStringList recipients;  // e-mail addresses, in order
    QString message;
    QString subject;
    QString language;        // of the notification mail ("cs")

    friend bool operator==(const Package&, const Package&) = default;
};

// Reported after every chunk the service acknowledged.
struct Progress {
    qint64 sent = 0;   // acknowledged so far over all files of the send
    qint64 total = 0;  // all files of the send, folders as their archives
    QString file;      // the name of the file being uploaded
    double bytesPerSecond = 0;

    friend bool operator==(const Progress&, const Progress&) = default;
};

// Why a send did not end with a link; the message is the sentence for the
// user, localised when made. Equal when kind and payload are.
class Failure : public Error {
public:
    enum class Kind {
        step, http, tooLarge, missing, stalled, senderRequired, tooManyFiles, tooManyRecipients, noFiles, cancelled
    };

    // `name` is "create package", "upload of <file>" or "finish package".
    static Failure step(const QString& name, const QString& detail);
    // 0 when the answer was not an HTTP answer.
    static Failure http(int status);
    static Failure tooLarge(qint64 bytes);
    // `names` is ShareService::nameList of the missing items.
    static Failure missing(const QString& names);
    static Failure stalled(const QString& file);
    static Failure senderRequired();
    static Failure tooManyFiles();
    static Failure tooManyRecipients();
    static Failure noFiles();
    static Failure cancelled();

    Kind kind() const { return kind_; }
    // The texts and number the failure was made with, in order.
    const QStringList& payload() const { return payload_; }

    friend bool operator==(const Failure& a, const Failure& b) { return a.kind_ == b.kind_ && a.payload_ == b.payload_; }

private:
    Failure(Kind kind, QStringList payload, const QString& message)
        : Error(message), kind_(kind), payload_(std::move(payload)) {}

    Kind kind_;
    QStringList payload_;
};

inline constexpr QLatin1StringView kServiceAddressKey{"uschovnaAddress"};
inline constexpr QLatin1StringView kDefaultServiceAddress{"https://www.uschovna.cz/"};
// The service's site: the setting when it holds an http(s) address, else
// the real one. Every page, form and link is made relative to it.
QUrl serviceAddress(const Defaults& defaults);

} // namespace tarnwick::Reduvada
