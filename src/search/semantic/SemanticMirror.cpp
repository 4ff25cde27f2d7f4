/*
 * Judges the text of a mirror's base address and puts addresses built from it ahead of a
 * manifest's own. mirrorInUse and mirrored both pass their text through mirrorProblem, so an
 * unusable address acts like none and the manifest keeps its published addresses alone.
 */
#include "search/semantic/SemanticMirror.h"

#include "platform/store/Defaults.h"
#include "platform/text/Localization.h"

#include <QUrl>

using namespace Qt::StringLiterals;

namespace tarnwick::SemanticModel {

std::optional<QString> mirrorProblem(const QString& text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return std::nullopt;
    const QUrl url(trimmed, QUrl::StrictMode);
    const QString scheme = url.scheme().toLower();
    // Text without a scheme, such as host/models, parses as relative and ends here, so the scheme
    // check below sees absolute addresses only.
    if (!url.isValid() || url.isRelative())
        return localized(u"The mirror address isn't a full web address (https://…)."_s);
    if (scheme != u"https"_s && scheme != u"http"_s)
        return localized(u"The mirror address must start with https:// or http://."_s);
    if (url.host().isEmpty())
        return localized(u"The mirror address names no server."_s);
    if (!url.userInfo().isEmpty())
        return localized(u"The mirror address must not hold a user name or password."_s);
    if (url.hasQuery() || url.hasFragment())
        return localized(u"The mirror address must not have a query (?…) or a fragment (#…)."_s);
    return std::nullopt;
}

std::optional<QString> mirrorInUse()
{
    const std::optional<QString> stored = Defaults::standard().text(QString::fromLatin1(kMirrorKey));
    if (!stored || stored->trimmed().isEmpty() || mirrorProblem(*stored))
        return std::nullopt;
    return stored->trimmed();
}

Manifest mirrored(Manifest manifest, const std::optional<QString>& base)
{
    if (!base || base->trimmed().isEmpty() || mirrorProblem(*base))
        return manifest;
    QUrl folder(base->trimmed(), QUrl::StrictMode);
    QString path = folder.path(QUrl::FullyEncoded);
    // With or without a closing slash the base gives the same folder: /models and /models/ both
    // become /models/.
    if (!path.endsWith(u'/'))
        path += u'/';
    for (FileSpec* file : {&manifest.imageEncoder, &manifest.textEncoder, &manifest.tokenizer}) {
        // Each file starts from a fresh copy of the base, so one file's path never carries over
        // into the next.
        QUrl address = folder;
        // Each part one segment: a name never adds a folder or a query.
        address.setPath(path + QString::fromLatin1(QUrl::toPercentEncoding(manifest.id)) + u'/'
                            + QString::fromLatin1(QUrl::toPercentEncoding(file->name)),
                        QUrl::StrictMode);
        // When both towers name one file, both records get the same mirror address.
        file->urls.prepend(address.toString(QUrl::FullyEncoded));
    }
    return manifest;
}

} // namespace tarnwick::SemanticModel
