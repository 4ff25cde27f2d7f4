#include "fonts/library/FontLibrary.h"

#include "platform/files/NativePath.h"
#include "platform/store/AppFolders.h"
#include "platform/store/JsonFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

struct LibraryRelease {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceRelease {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

QString pathOf(const QUrl& file) { return QDir::cleanPath(localPath(file)); }

bool isFontFile(const QUrl& file)
{
    return FontLibrary::fontExtensions().contains(QFileInfo(localPath(file)).suffix().toLower());
}

QList<FontFamily> families(const QList<FontFace>& faces)
{
    QList<FontFamily> found;
    for (const FontFace& face : faces) {
        const auto family = std::find_if(found.begin(), found.end(),
                                         [&face](const FontFamily& known) { return known.name == face.family; });
        if (family == found.end())
            found.append({face.family, {face}});
        else
            family->faces.append(face);
    }
    std::stable_sort(found.begin(), found.end(), [](const FontFamily& a, const FontFamily& b) {
        return QString::localeAwareCompare(a.name, b.name) < 0;
    });
    return found;
}

// The files of the faces, each once, in order.
QStringList filesOf(const QList<FontFace>& faces)
{
    QStringList files;
    for (const FontFace& face : faces)
        if (const QString path = pathOf(face.file); !files.contains(path))
            files.append(path);
    return files;
}

} // namespace

const QSet<QString>& FontLibrary::fontExtensions()
{
    static const QSet<QString> extensions{u"ttf"_s, u"otf"_s, u"ttc"_s, u"otc"_s,
                                          u"dfont"_s, u"woff"_s, u"woff2"_s};
    return extensions;
}

QList<FontFace> FontLibrary::faces(const QUrl& file)
{
    // A library per call: FreeType's objects are not shared between threads.
    FT_Library raw = nullptr;
    if (FT_Init_FreeType(&raw) != 0)
        return {};
    const std::unique_ptr<FT_LibraryRec_, LibraryRelease> library(raw);
    const QByteArray path = nativePath(file);
    QList<FontFace> found;
    FT_Long count = 1;
    for (FT_Long index = 0; index < count; ++index) {
        FT_Face face = nullptr;
        if (FT_New_Face(library.get(), path.constData(), index, &face) != 0)
            break;
        const std::unique_ptr<FT_FaceRec_, FaceRelease> held(face);
        count = face->num_faces;
        found.append({file, int(index), QString::fromUtf8(face->family_name ? face->family_name : ""),
                      QString::fromUtf8(face->style_name ? face->style_name : "")});
    }
    return found;
}

QList<FontFace> FontLibrary::faces(const QList<QUrl>& files)
{
    QList<FontFace> found;
    for (const QUrl& file : files)
        if (isFontFile(file))
            found.append(faces(file));
    return found;
}

FontLibrary::FontLibrary(QString stateFile, FontRegistration registration, QObject* parent)
    : QObject(parent), stateFile_(std::move(stateFile)), registration_(std::move(registration)),
      state_(FontLibraryState::read(stateFile_))
{
    activated_ = QSet<QString>(state_.activated.cbegin(), state_.activated.cend());
}

FontLibrary& FontLibrary::shared()
{
    static FontLibrary* library =
        new FontLibrary(AppFolders::dataFile(u"fonts.json"_s), FontRegistration::standard(), qApp);
    return *library;
}

bool FontLibrary::isActive(const QUrl& file) const
{
    const QString path = pathOf(file);
    return activated_.contains(path) || registration_.isSystemFont(path);
}

bool FontLibrary::covers(const QUrl& file) const
{
    const QString path = pathOf(file);
    if (std::any_of(state_.files.cbegin(), state_.files.cend(),
                    [&path](const QString& single) { return QDir::cleanPath(single) == path; }))
        return true;
    return std::any_of(state_.folders.cbegin(), state_.folders.cend(), [&path](const QString& folder) {
        const QString clean = QDir::cleanPath(folder);
        return path.startsWith(clean.endsWith(u'/') ? clean : clean + u'/');
    });
}

QList<FontFamily> FontLibrary::activate(const QList<QUrl>& files)
{
    const QList<FontFace> read = faces(files);
    bool added = false;
    for (const QString& path : filesOf(read)) {
        if (covers(fileURL(path)))
            continue;
        state_.files.append(path);
        added = true;
    }
    if (added)
        save();
    setActive(true, read);
    return families(read);
}

QList<FontFamily> FontLibrary::setActive(bool active, const QList<QUrl>& files)
{
    const QList<FontFace> read = faces(files);
    setActive(active, read);
    return families(read);
}

void FontLibrary::setActive(bool active, const QList<FontFace>& faces)
{
    lastError_.clear();
    bool registered = false;
    for (const QString& path : filesOf(faces)) {
        if (registration_.isSystemFont(path))
            continue;
        const std::optional<QString> refused = active ? registration_.add(path) : registration_.remove(path);
        if (refused) {
            lastError_ = QFileInfo(path).fileName() + u": "_s + (refused->isEmpty() ? u"unknown error"_s : *refused);
            continue;
        }
        registered = true;
        if (active)
            activated_.insert(path);
        else
            activated_.remove(path);
    }
    QStringList kept(activated_.cbegin(), activated_.cend());
    kept.sort();
    state_.activated = kept;
    save();
    if (registered)
        registration_.refresh();
}

void FontLibrary::forget(const QUrl& file)
{
    const QString path = localPath(file);
    state_.files.removeAll(path);
    save();
}

void FontLibrary::save()
{
    try {
        state_.save(stateFile_);
    } catch (const JsonFile::WriteError&) {
        // Kept in memory; the next change tries again.
    }
    Q_EMIT changed();
}

} // namespace tarnwick
