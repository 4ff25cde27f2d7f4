/*
 * Converts one spreadsheet file in three steps: read the source into sheets, refuse it when none
 * has rows, and write the target format. Both output formats go through createAtFreeName, which
 * picks a name and calls back to create the file there. The callbacks report a taken name as a
 * PosixError with EEXIST, and the retry depends on that.
 */
#include "files/sheets/SpreadsheetConvert.h"

#include "core/files/FolderPaths.h"
#include "core/files/FreeNames.h"
#include "platform/PosixError.h"
#include "platform/files/FileResources.h"
#include "platform/files/NativePath.h"
#include "platform/files/WholeFile.h"
#include "platform/text/LocalizedFilled.h"

#include <algorithm>
#include <cerrno>
#include <functional>

using namespace Qt::StringLiterals;

namespace tarnwick::SpreadsheetConvert {
namespace {

// Another program may take the free name between the look and the
// creation, which never replaces: then the next free name is tried.
constexpr int kNameTries = 8;

QUrl createAtFreeName(const QUrl& folder, const QString& name, const QString& ext,
                      const std::function<void(const QUrl&)>& create)
{
    // The free name is looked up anew in each round, because the last one has just been taken. The
    // eighth EEXIST is passed on, as is an error of another kind at once.
    for (int attempt = 1;; ++attempt) {
        const QUrl url = FileOps::duplicateURL(childURL(folder, name + u'.' + ext));
        try {
            create(url);
            return url;
        } catch (const PosixError& error) {
            if (error.code() != EEXIST || attempt == kNameTries)
                throw;
        }
    }
}

} // namespace

QList<QUrl> convert(const QUrl& source, const QString& target, const std::optional<QUrl>& folder)
{
    const QString fileName = lastPathComponent(source);
    const QString extension = pathExtension(fileName).toLower();
    const QList<Sheet> sheets = extension == u"xlsx" || extension == u"xlsm" ? readWorkbook(source)
                                                                              : QList<Sheet>{readText(source)};
    QList<Sheet> filled;
    std::copy_if(sheets.cbegin(), sheets.cend(), std::back_inserter(filled),
                 [](const Sheet& sheet) { return !sheet.rows.isEmpty(); });
    if (filled.isEmpty())
        throw Failure::empty(fileName);
    const QString stem = nameWithoutExtension(source);
    const QUrl outputFolder = folder ? *folder : fileURL(parentPath(source));

    // The workbook gets all sheets, the empty ones too; `filled` only decided that there is
    // something to convert.
    if (target == u"xlsx")
        return {createAtFreeName(outputFolder, stem, target, [&](const QUrl& url) { writeWorkbook(sheets, url); })};

    const QChar delimiter = target == u"tsv" ? QChar(u'\t') : QChar(u',');
    QList<QUrl> written;
    for (const Sheet& sheet : filled) {
        // The count is of sheets with rows, so a workbook of three sheets with one filled gives
        // plain "<stem>.csv".
        const QString name = filled.size() > 1 ? stem + u" — "_s + sheet.name : stem;
        const QByteArray text = delimitedText(sheet.rows, delimiter).toUtf8();
        written.append(createAtFreeName(outputFolder, name, target, [&](const QUrl& url) {
            // The error number travels inside the exception, so EEXIST reaches the retry while
            // other codes end the conversion with this message.
            if (const int code = createWholeFile(nativePath(url), text))
                throw PosixError(code, localizedFilled(u"“%@” can't be written: %@."_s,
                                                       {displayName(url), errorReason(code)}));
        }));
    }
    return written;
}

} // namespace tarnwick::SpreadsheetConvert
