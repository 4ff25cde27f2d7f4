/*
 * Answers questions about dropped files, mostly from their names; looksLikeBrandGuide is the one
 * that opens a PDF. guideName derives a common name, and isGuide compares that, and then each
 * file's own name, with a guide's name after matchKey has reduced them to plain letters and
 * digits. An empty key would be found in any other, so the length checks come before the searches.
 */
#include "checks/brand/GuideFiles.h"
#include "checks/brand/ColourSpecs.h"
#include "media/documents/ConvertError.h"
#include "media/documents/PdfSource.h"
#include "platform/text/Graphemes.h"
#include "platform/text/IcuRegex.h"
#include "platform/text/Trimming.h"

#include <QFileInfo>

#include <poppler-qt6.h>

#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <memory>

using namespace Qt::StringLiterals;

namespace tarnwick::BrandAnalyzer {
namespace {

constexpr int kPagesOfABook = 8;

// The name without its extension and a leading number with what separates
// it: "01_lumen_guide.pdf" gives "lumen_guide".
QString cleanedName(const QUrl& file)
{
    // A number with no separator after it goes too: “01lumen” gives “lumen”.
    static const IcuRegex leadingNumber(u"^\\d+[\\s_\\-.]*"_s);
    return leadingNumber.replaceAll(QFileInfo(file.fileName()).completeBaseName(), QString());
}

// Letters and digits of the text folded without case or accents, the same
// whatever the user's locale.
QString matchKey(const QString& text)
{
    UErrorCode status = U_ZERO_ERROR;
    const icu::Normalizer2* decompose = icu::Normalizer2::getNFKDInstance(status);
    // A failure gives the empty key, which isGuide treats as no match.
    if (U_FAILURE(status))
        return {};
    icu::UnicodeString decomposed =
        decompose->normalize(icu::UnicodeString(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size())),
                             status);
    if (U_FAILURE(status))
        return {};
    decomposed.foldCase();
    QString key;
    // Steps by code point, since some characters take two UTF-16 units. The decomposition has
    // split “é” into “e” and an accent, and the accent is dropped as neither letter nor digit.
    for (int32_t index = 0; index < decomposed.length();) {
        const UChar32 point = decomposed.char32At(index);
        index += U16_LENGTH(point);
        if (u_isalnum(point))
            key += QString::fromUcs4(reinterpret_cast<const char32_t*>(&point), 1);
    }
    return key;
}

// Entries must be lower case, because they are looked up in lower-cased text. Stems such as
// “охранн” cover inflected forms.
const QStringList& markerWords()
{
    static const QStringList words{
        u"brand guide"_s,       u"brandbook"_s,     u"brand book"_s,        u"guideline"_s,     u"guidelines"_s,
        u"identity"_s,          u"visual style"_s,  u"clear space"_s,       u"exclusion zone"_s, u"primary palette"_s,
        u"secondary palette"_s, u"typography"_s,    u"do's"_s,              u"dos and don"_s,   u"mandatory"_s,
        u"manuál"_s,            u"vizuálního stylu"_s, u"ochranná zóna"_s, u"brendbuk"_s,      u"брендбук"_s,
        u"гайдлайн"_s,          u"фирменн"_s,       u"охранн"_s,
    };
    return words;
}

} // namespace

QString guideName(const QList<QUrl>& files)
{
    if (files.isEmpty())
        return u"Brand"_s;
    QStringList names;
    for (const QUrl& file : files)
        names.append(cleanedName(file));
    QString prefix = names.front();
    for (const QString& name : std::as_const(names)) {
        // Shortens by whole characters, so no surrogate pair is split: “lumen_guide” against
        // “lumen_logos” shrinks to “lumen_”, which the trimming below turns into “lumen”.
        while (!prefix.isEmpty() && !name.startsWith(prefix))
            prefix = leftCharacters(prefix, characterCount(prefix) - 1);
    }
    prefix = trimmedOf(prefix, u" _-.");
    static const IcuRegex joiners(u"[_\\-]+"_s);
    QString base = joiners.replaceAll(characterCount(prefix) > 2 ? prefix : names.front(), u" "_s);
    // The rest is cut by the length of the original character, as upper-casing can lengthen it
    // (“ß” becomes “SS”).
    if (!base.isEmpty())
        base = leftCharacters(base, 1).toUpper() + base.sliced(leftCharacters(base, 1).size());
    return base;
}

bool isGuide(const QString& name, const QList<QUrl>& files)
{
    const QString wanted = matchKey(name);
    if (characterCount(wanted) <= 2)
        return false;
    const QString guide = matchKey(guideName(files));
    if (characterCount(guide) >= 3 && (guide.contains(wanted) || wanted.contains(guide)))
        return true;
    // Catches a name the guide name lost: logos.pdf and lumen.pdf together give Logos, yet the
    // second file still belongs to Lumen.
    return std::any_of(files.cbegin(), files.cend(), [&](const QUrl& file) {
        return matchKey(QFileInfo(file.fileName()).completeBaseName()).contains(wanted);
    });
}

bool looksLikeBrandGuide(const QUrl& file)
{
    std::unique_ptr<DocumentConvert::PdfSource> source;
    try {
        source = std::make_unique<DocumentConvert::PdfSource>(file);
    } catch (const DocumentConvert::ConvertError&) {
        return false;
    }
    Poppler::Document& document = source->document();
    // Decided before any text is read, which bounds the loop below to seven pages.
    if (document.numPages() >= kPagesOfABook)
        return true;
    QStringList texts;
    for (int index = 0; index < document.numPages(); ++index) {
        const std::unique_ptr<Poppler::Page> page(document.page(index));
        // A page that cannot be loaded counts as one without text.
        const QString text = page ? page->text(QRectF()) : QString();
        if (!text.isEmpty())
            texts.append(text);
    }
    const QString text = texts.join(u'\n').toLower();
    const qsizetype words = std::count_if(markerWords().cbegin(), markerWords().cend(),
                                          [&](const QString& word) { return text.contains(word); });
    const qsizetype values = BrandImport::specs(text).size();
    // One marker word with three values is enough, one with two is not; without marker words it
    // takes eight values.
    return words >= 2 || values >= 8 || (words == 1 && values >= 3);
}

bool isReanalysis(const BrandGuide& guide, const QList<QUrl>& files)
{
    // The empty list needs its own answer, because all_of is true for it.
    if (!guide.analysis || guide.analysis->documents.isEmpty())
        return false;
    QStringList names;
    for (const QUrl& file : files)
        names.append(file.fileName());
    // Names must match exactly, extension included; further files among the dropped ones change
    // nothing.
    return std::all_of(guide.analysis->documents.cbegin(), guide.analysis->documents.cend(),
                       [&](const QString& document) { return names.contains(document); });
}

} // namespace tarnwick::BrandAnalyzer
