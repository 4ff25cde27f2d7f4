#include "media/documents/DocumentIndex.h"

#include "platform/files/FileResources.h"
#include "platform/text/Localization.h"

#include <QHash>
#include <QSet>
#include <QString>

using namespace Qt::StringLiterals;

namespace tarnwick {

bool DocumentIndex::canIndex(const QUrl& file)
{
    // PDF and Illustrator, then the text, word-processor, web-page and
    // office-package sets, each read its own way by the index.
    static const QSet<QString> extensions{
        u"pdf"_s,  u"ai"_s,
        u"txt"_s,  u"md"_s,   u"markdown"_s, u"csv"_s, u"tsv"_s, u"json"_s, u"xml"_s, u"log"_s, u"srt"_s, u"vtt"_s,
        u"doc"_s,  u"docx"_s, u"rtf"_s,      u"rtfd"_s, u"odt"_s,
        u"html"_s, u"htm"_s,
        u"pptx"_s, u"xlsx"_s, u"odp"_s,      u"ods"_s,
    };
    return extensions.contains(pathExtension(file.fileName()).toLower());
}

QString DocumentIndex::folderName(const QString& type)
{
    static const QHash<QString, QString> folders{
        {u"invoice"_s, u"Invoices"_s},   {u"receipt"_s, u"Receipts"_s}, {u"contract"_s, u"Contracts"_s},
        {u"offer"_s, u"Offers"_s},       {u"brief"_s, u"Briefs"_s},     {u"presentation"_s, u"Presentations"_s},
        {u"report"_s, u"Reports"_s},     {u"letter"_s, u"Letters"_s},   {u"cv"_s, u"CVs"_s},
        {u"manual"_s, u"Manuals"_s},     {u"form"_s, u"Forms"_s},       {u"other"_s, u"Other"_s},
    };
    return localized(folders.value(type.toLower(), u"Other"_s));
}

} // namespace tarnwick
