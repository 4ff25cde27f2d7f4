/*
 * Supplies the fixed texts and small decisions behind a sheet's plain values. Fields and their raw
 * names are converted through one table indexed by the enum's number, a row decides whether it
 * wants the safe-zone check, and failures are built with their kind and finished message together.
 */
#include "checks/specs/SpecTable.h"

#include "checks/specs/FoldedForm.h"
#include "platform/text/Localization.h"
#include "platform/text/LocalizedFilled.h"

#include <array>

using namespace Qt::StringLiterals;

namespace tarnwick::SpecSheet {
namespace {

// The order must match the declaration of Field, because the position is the enum's value.
// Swapping two names would compile and silently exchange two fields; leaving one out would put a
// null pointer at the end.
constexpr std::array<const char16_t*, 19> kRawValues{
    u"id",       u"vendor",   u"name",    u"duration", u"dimensions", u"maxSize", u"fps",
    u"codec",    u"audio",    u"subtitles", u"logo",   u"note",       u"container", u"bitrate",
    u"loudness", u"truePeak", u"aspect",  u"safeZone", u"colorSpace",
};

} // namespace

const QList<Field>& allFields()
{
    static const QList<Field> fields = [] {
        QList<Field> list;
        for (size_t i = 0; i < kRawValues.size(); ++i)
            list.append(Field(i));
        return list;
    }();
    return fields;
}

QString rawValue(Field field)
{
    return QString::fromUtf16(kRawValues.at(size_t(field)));
}

std::optional<Field> fieldFromRawValue(QStringView raw)
{
    for (size_t i = 0; i < kRawValues.size(); ++i)
        if (raw == QStringView(kRawValues[i]))
            return Field(i);
    return std::nullopt;
}

bool Row::wantsSafeZone() const
{
    // An explicit no wins even when the note mentions a safe zone.
    if (safeZone)
        return *safeZone;
    // The space keeps the end of one text and the start of the other from forming a word together.
    const QString text = foldedForm(QString(note + u' ' + cells.value(Field::note)));
    // These are word beginnings matched anywhere in the text, so inflected forms count. They are
    // folded like the note, so both sides compare in the same form.
    for (const QString& word : {u"safe"_s, u"сейф"_s, u"bezpecn"_s})
        if (text.contains(foldedForm(word)))
            return true;
    return false;
}

QString Warning::label() const
{
    return u"Row "_s + QString::number(line) + u", column “"_s + column + u"”: "_s + text;
}

Failure Failure::noHeader(const QString& fileName)
{
    return Failure(Kind::noHeader,
                   pseudoMarked(localizedFilled(
                       u"%@: no header row found. The sheet needs a row with column names such as “Naming Convention”, "
                       u"“Sp\u0065cification” or “Duration”, “Dimensions”, “Max Size”."_s,
                       {fileName})));
}

Failure Failure::unsupported(const QString& fileName)
{
    return Failure(Kind::unsupported,
                   pseudoMarked(localizedFilled(
                       u"%@: only .xlsx, .csv and .tsv tables can be read. Save the sheet in one of these formats."_s,
                       {fileName})));
}

Failure Failure::googleLink()
{
    return Failure(Kind::googleLink,
                   pseudoMarked(localized(
                       u"A Google Sheets link can't be read directly yet (it needs Drive access). In Google Sheets "
                       u"choose File ▸ Download ▸ Microsoft Excel (.xlsx) or Comma-separated values (.csv) and pick "
                       u"that file."_s)));
}

} // namespace tarnwick::SpecSheet
