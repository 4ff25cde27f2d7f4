/*
 * Makes the failures of a send, each with a kind, the raw values behind it and a finished
 * localized sentence, and picks the address of the service. Equality looks at the kind and the raw
 * values only, so two failures made under different languages still compare equal.
 */
#include "remote/uschovna/Reduvada.h"

#include "core/files/FileFormatting.h"
#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"

using namespace Qt::StringLiterals;

namespace tarnwick::Reduvada {

Failure Failure::step(const QString& name, const QString& detail)
{
    // Only the sentence up to "step" is translated; the detail is the
    // service's own words.
    const QString sentence = localizedFilled(u"Úschovna did not accept the %@ step"_s, {name});
    // An empty detail closes the sentence with a full stop; a detail such as "quota" follows a
    // colon with nothing added after it.
    return {Kind::step, {name, detail}, sentence + (detail.isEmpty() ? u"."_s : u": "_s + detail)};
}

Failure Failure::http(int status)
{
    return {Kind::http, {QString::number(status)},
            localizedNumbers(u"Úschovna answered with an error (HTTP %lld)."_s, {status})};
}

Failure Failure::tooLarge(qint64 bytes)
{
    // The payload keeps the exact byte count, since two sizes may look the same once formatted.
    // The 50 GB is part of the translated text and does not follow kMaximumBytes.
    return {Kind::tooLarge, {QString::number(bytes)},
            localizedFilled(u"The package is %@; Úschovna takes up to 50 GB."_s, {formatBytes(bytes)})};
}

Failure Failure::missing(const QString& names)
{
    return {Kind::missing, {names},
            localizedFilled(u"Nothing was sent: %@ is no longer where it was. Put it back or drop it on the shelf "
                            u"again."_s,
                            {names})};
}

Failure Failure::stalled(const QString& file)
{
    return {Kind::stalled, {file},
            localizedFilled(u"Úschovna stopped accepting %@ part-way. Nothing more was sent; try again later."_s,
                            {file})};
}

Failure Failure::senderRequired()
{
    return {Kind::senderRequired, {}, localized(u"Úschovna needs your email to notify recipients."_s)};
}

Failure Failure::tooManyFiles()
{
    // The limit is filled in from the constant, so the sentence follows any change to it.
    return {Kind::tooManyFiles, {},
            localizedNumbers(u"Úschovna takes up to %lld files in one package."_s, {kMaximumItems})};
}

Failure Failure::tooManyRecipients()
{
    return {Kind::tooManyRecipients, {},
            localizedNumbers(u"Úschovna sends to up to %lld recipients."_s, {kMaximumRecipients})};
}

Failure Failure::noFiles() { return {Kind::noFiles, {}, localized(u"There is nothing to send."_s)}; }

Failure Failure::cancelled() { return {Kind::cancelled, {}, localized(u"Sending was cancelled."_s)}; }

QUrl serviceAddress(const Defaults& defaults)
{
    const QUrl stored(defaults.text(kServiceAddressKey).value_or(QString()), QUrl::StrictMode);
    if (stored.isValid() && (stored.scheme() == u"https"_s || stored.scheme() == u"http"_s) && !stored.host().isEmpty())
        return stored;
    return QUrl(kDefaultServiceAddress);
}

} // namespace tarnwick::Reduvada
