/*
 * Finds the page count and page size of an office document by running unzip and searching its
 * output as plain text, without an XML parser. read tries the stated count first and the archive
 * listing second, then the slide size and last the Word page size, each step running only when the
 * one before it gave nothing. A failed run becomes an empty text or none, so it looks the same as
 * a missing fact. One call may start unzip up to four times, each run with its own deadline and
 * output limit.
 */
#include "media/info/OfficeInfo.h"

#include "platform/files/FileResources.h"
#include "platform/process/ProcessRunner.h"

#include <QDeadlineTimer>
#include <QStringDecoder>
#include <QSet>
#include <QStringList>

#include <algorithm>
#include <chrono>
#include <cmath>

namespace tarnwick::OfficeInfo {
namespace {

// The absolute path keeps the search path of the environment out of the choice of program.
const QString kUnzip = QStringLiteral("/usr/bin/unzip");

const QSet<QString>& officeExtensions()
{
    static const QSet<QString> extensions{"pptx", "pptm", "ppsx", "potx", "potm", "ppsm", "docx", "odp", "odt"};
    return extensions;
}

// The program's standard output as UTF-8 (standard error goes nowhere, the
// status is not looked at); none when it cannot start or writes no UTF-8.
std::optional<QString> runTool(const QString& program, const QStringList& arguments)
{
    // The deadline is copied into the callback, so it starts anew with each run and covers that
    // run alone.
    const QDeadlineTimer deadline{std::chrono::seconds(kRunSeconds)};
    ProcessRunner::Options options;
    options.outputLimit = kPartLimit;
    options.shouldStop = [deadline] { return deadline.hasExpired(); };
    try {
        const ProcessRunner::Result result = ProcessRunner::run(program, arguments, options);
        QStringDecoder decoder(QStringDecoder::Utf8);
        QString text = decoder.decode(result.stdout);
        // A single invalid sequence discards the whole output, not just the line or part it stands
        // in.
        if (decoder.hasError())
            return std::nullopt;
        return text;
    } catch (const ProcessRunner::LaunchError&) {
        return std::nullopt;
    }
}

// A part of the archive; an empty text when unzip gives none.
QString part(const QString& path, const QString& name)
{
    // The lookups find nothing in an empty text, so callers need no failure branch of their own.
    return runTool(kUnzip, {QStringLiteral("-p"), path, name}).value_or(QString());
}

QStringView trimmedOfSpacesAndTabs(QStringView text)
{
    while (!text.isEmpty() && (text.front() == u' ' || text.front() == u'\t'))
        text = text.sliced(1);
    while (!text.isEmpty() && (text.back() == u' ' || text.back() == u'\t'))
        text.chop(1);
    return text;
}

// Qt's conversions skip white space around a number; these texts must not.
bool hasSpace(QStringView text)
{
    return std::ranges::any_of(text, [](QChar character) { return character.isSpace(); });
}

std::optional<qint64> slideCount(const QString& path)
{
    const std::optional<QString> listing = runTool(kUnzip, {QStringLiteral("-l"), path});
    if (!listing)
        return std::nullopt;
    qint64 count = 0;
    for (const QStringView line : QStringView(*listing).split(u'\n', Qt::SkipEmptyParts)) {
        // Counts "ppt/slides/slide1.xml" but not "ppt/slides/_rels/slide1.xml.rels" or
        // "ppt/slideLayouts/slideLayout1.xml", which lack the searched run of characters.
        if (line.contains(u"ppt/slides/slide") && line.endsWith(u".xml"))
            ++count;
    }
    // Zero becomes none, so a Word file without slides is not reported as having 0 pages.
    return count > 0 ? std::optional(count) : std::nullopt;
}

std::optional<std::pair<double, double>> sizeOf(const QString& text, QStringView width, QStringView height,
                                                double unitsPerPoint)
{
    const std::optional<double> w = xmlAttributeDouble(width, text);
    const std::optional<double> h = xmlAttributeDouble(height, text);
    if (!w || !h)
        return std::nullopt;
    return std::pair{*w / unitsPerPoint, *h / unitsPerPoint};
}

} // namespace

std::optional<qint64> xmlTagInt(QStringView tag, QStringView text)
{
    // The closing bracket is part of the search, so a longer tag name or a tag with attributes
    // does not match.
    const QString open = u'<' + tag.toString() + u'>';
    const qsizetype start = text.indexOf(open);
    if (start < 0)
        return std::nullopt;
    const qsizetype from = start + open.size();
    const QString close = QStringLiteral("</") + tag.toString() + u'>';
    const qsizetype end = text.indexOf(close, from);
    if (end < 0)
        return std::nullopt;
    const QStringView number = trimmedOfSpacesAndTabs(text.sliced(from, end - from));
    bool ok = false;
    const qint64 value = number.toLongLong(&ok);
    // "<Pages> 12 </Pages>" gives 12, but a line break beside the number survives the trimming and
    // makes the result none.
    return ok && !hasSpace(number) ? std::optional(value) : std::nullopt;
}

std::optional<double> xmlAttributeDouble(QStringView name, QStringView text)
{
    // The first occurrence in the text counts, whichever element it belongs to.
    const QString lead = name.toString() + QStringLiteral("=\"");
    const qsizetype start = text.indexOf(lead);
    if (start < 0)
        return std::nullopt;
    const qsizetype from = start + lead.size();
    const qsizetype end = text.indexOf(u'"', from);
    if (end < 0)
        return std::nullopt;
    const QStringView number = text.sliced(from, end - from);
    bool ok = false;
    const double value = number.toDouble(&ok);
    // The conversion accepts "inf" and "nan", hence the test for a finite value.
    return ok && std::isfinite(value) && !hasSpace(number) ? std::optional(value) : std::nullopt;
}

std::optional<Facts> read(const QString& path)
{
    // Checked before any process is started; past this point a record is returned even if nothing
    // could be read.
    if (!officeExtensions().contains(pathExtension(path).toLower()))
        return std::nullopt;
    Facts facts;
    const QString app = part(path, QStringLiteral("docProps/app.xml"));
    for (const QStringView tag : {u"Slides", u"Pages"}) {
        // A stated count of 0 is passed over, so Pages, and then the listing, still get their
        // turn.
        if (const std::optional<qint64> count = xmlTagInt(tag, app); count && *count > 0) {
            facts.pages = count;
            break;
        }
    }
    if (!facts.pages)
        facts.pages = slideCount(path);
    // Slide sizes are in English Metric Units, 12,700 to the point; Word's
    // page sizes in twentieths of a point.
    facts.size = sizeOf(part(path, QStringLiteral("ppt/presentation.xml")), u"cx", u"cy", 12700);
    // For example, a width of 9144000 over 12700 is 720 points, and a Word width of 11906 over 20
    // is 595.3.
    if (!facts.size)
        facts.size = sizeOf(part(path, QStringLiteral("word/document.xml")), u"w:w", u"w:h", 20);
    return facts;
}

} // namespace tarnwick::OfficeInfo
