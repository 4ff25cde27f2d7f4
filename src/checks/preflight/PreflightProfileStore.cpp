#include "checks/preflight/PreflightProfile.h"

#include "checks/preflight/StrictJsonReader.h"
#include "platform/PosixError.h"
#include "platform/files/DirectoryContents.h"
#include "platform/files/FileResources.h"
#include "platform/files/FileSystem.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/store/AppFolders.h"
#include "platform/text/Localization.h"

#include <QHash>
#include <QLoggingCategory>

#include <algorithm>
#include <cerrno>

using namespace Qt::StringLiterals;

namespace tarnwick {

namespace {

Q_LOGGING_CATEGORY(lcProfiles, "tarnwick.preflight.profiles")

// A profile is a page of JSON; anything far larger is no profile, and is
// never read whole.
constexpr qint64 kProfileSizeLimit = 1 << 20;

// Names and ids compare as Unicode text: canonically equivalent spellings
// are one, ordered by code points.
QString canonical(const QString& text)
{
    // Below U+0300, where the combining marks begin, every text is its own
    // canonical form: the usual file names and ids need no decomposition.
    if (std::ranges::all_of(text, [](QChar unit) { return unit.unicode() < 0x300; }))
        return text;
    return text.normalized(QString::NormalizationForm_C);
}

// The folder's JSON files in the order they are read: by the canonical
// form of their names, compared by code points.
QStringList inReadingOrder(const QStringList& names)
{
    QList<std::pair<QList<uint>, QString>> keyed;
    keyed.reserve(names.size());
    for (const QString& name : names) {
        if (pathExtension(name).toLower() == "json"_L1)
            keyed.append({canonical(name).toUcs4(), name});
    }
    std::ranges::sort(keyed, {}, &std::pair<QList<uint>, QString>::first);
    QStringList ordered;
    for (const auto& [key, name] : keyed)
        ordered.append(name);
    return ordered;
}

// A safe zone without a margin above 0 keeps nothing clear: it is dropped.
void pruneSafeZone(PreflightProfile& profile)
{
    const std::optional<PreflightProfile::SafeZone>& zone = profile.safeZone;
    if (zone && zone->top <= 0 && zone->bottom <= 0 && zone->left <= 0 && zone->right <= 0)
        profile.safeZone.reset();
}

} // namespace

QString PreflightProfile::folder()
{
    return AppFolders::applicationDataPath() + u"/preflight"_s;
}

LoadedProfiles PreflightProfile::loadAll(const QString& folder)
{
    const QStringList names = inReadingOrder(directoryContents(folder).names);
    LoadedProfiles loaded;
    loaded.profiles.reserve(builtIns().size() + names.size());
    loaded.profiles.append(builtIns());
    // Each profile is built once in its place; the index finds it by id.
    QHash<QString, qsizetype> placeOf;
    placeOf.reserve(loaded.profiles.size() + names.size());
    for (qsizetype place = 0; place < loaded.profiles.size(); ++place)
        placeOf.insert(canonical(loaded.profiles.at(place).id), place);
    const qsizetype builtInCount = loaded.profiles.size();

    for (const QString& name : names) {
        const WholeFile file = readWholeFile(nativePath(folder + u'/' + name), kProfileSizeLimit);
        // Only regular files are profile files; a folder or a pipe named
        // "x.json" is no file the user wrote.
        if (file.error == EISDIR || file.error == EINVAL || file.error == ENOENT)
            continue;
        std::optional<PreflightProfile> read;
        QString reason;
        if (file.error != 0) {
            reason = errorReason(file.error);
        } else {
            try {
                read = fromJson(file.content).normalized();
            } catch (const Preflight::JsonReadError& error) {
                reason = error.message();
            }
        }
        if (!read) {
            qCWarning(lcProfiles) << "skipped the profile file" << name << "-" << reason;
            loaded.skipped.append({name, reason});
            continue;
        }
        const auto earlier = placeOf.constFind(canonical(read->id));
        if (earlier == placeOf.constEnd()) {
            placeOf.insert(canonical(read->id), loaded.profiles.size());
            loaded.profiles.append(std::move(*read));
            pruneSafeZone(loaded.profiles.last());
            continue;
        }
        PreflightProfile& current = loaded.profiles[*earlier];
        if (!read->safeZone && *earlier < builtInCount)
            read->safeZone = current.safeZone;
        current = std::move(*read);
        pruneSafeZone(current);
    }
    return loaded;
}

void PreflightProfile::writeBuiltIns(const QString& folder)
{
    if (const int error = makeFolders(nativePath(folder)))
        throw PosixError(error, localized(u"The profiles folder “%1” cannot be made: %2."_s)
                                    .arg(folder, errorReason(error)));
    for (const PreflightProfile& profile : builtIns()) {
        const QString path = folder + u'/' + profile.id + u".json"_s;
        // Written beside and linked only to a free name: a crash leaves no
        // part of a file, and a file that appeared meanwhile is kept.
        const int error = createWholeFile(nativePath(path), profile.toJson());
        if (error == EEXIST)
            continue;
        if (error)
            throw PosixError(error, localized(u"The profile “%1” cannot be written: %2."_s)
                                        .arg(path, errorReason(error)));
    }
}

} // namespace tarnwick
