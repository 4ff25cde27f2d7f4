/*
 * Reads the text cells of a sheet row into typed values. fill() drives it: it walks a fixed table
 * of readers, hands each the cell of its field, and adds a warning when the reader answers false.
 * Most readers fold the text, let a scan find the part that matters, and read the numbers there
 * with readDouble() or numberIn(). Two steps follow the table because they depend on its results
 * or need three outcomes: the container named in a frame-size column, and the logo answer. The
 * only shared state is constant lists built once.
 */
#include "checks/specs/SpecCells.h"

#include "checks/specs/CellScans.h"
#include "checks/specs/FoldedForm.h"
#include "platform/text/LocalizedFilled.h"

#include <QVarLengthArray>

#include <algorithm>
#include <bitset>
#include <charconv>
#include <cmath>
#include <limits>
#include <numeric>

using namespace Qt::StringLiterals;

namespace tarnwick::SpecSheet {
namespace {

// ASCII digits with an optional fraction, as a double.
std::optional<double> readDouble(QStringView text)
{
    if (text.isEmpty())
        return std::nullopt;
    // Read as bytes: every cell number passes here, and the text is ASCII.
    QVarLengthArray<char, 64> bytes(text.size());
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // Keeps out signs, exponents and words such as "inf" or "nan", some of which from_chars
        // would accept.
        if (!(c >= u'0' && c <= u'9') && c != u'.')
            return std::nullopt;
        bytes[i] = char(c);
    }
    double value = 0;
    const auto [end, error] = std::from_chars(bytes.cbegin(), bytes.cend(), value, std::chars_format::fixed);
    // The whole text has to be used up: "1.2.3" stops at the second point and is refused instead
    // of being read as 1.2.
    if (error != std::errc() || end != bytes.cend() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

// The first number of the text: digits with an optional fraction after a
// point or a comma. Signs are never part of it. Scanned by hand, as every
// cell number is read here: the first run of digits, then a point or a
// comma with digits after it.
std::optional<double> numberIn(const QString& text)
{
    qsizetype start = 0;
    // A surrogate pair is stepped over as one character, so the digit test does not start in its
    // middle.
    while (start < text.size() && decimalDigitAt(text, start) == 0)
        start += QChar::isHighSurrogate(text[start].unicode()) && start + 1 < text.size()
                         && QChar::isLowSurrogate(text[start + 1].unicode())
                     ? 2
                     : 1;
    if (start >= text.size())
        return std::nullopt;
    qsizetype end = start;
    // Relies on decimalDigitAt giving 0 at the end of the text. It gives the digit's length in
    // code units, which is why the index moves by that length and not by one.
    while (const qsizetype length = decimalDigitAt(text, end))
        end += length;
    // The separator counts only with a digit behind it: "29,97 fps" gives 29.97, but "25, 50"
    // gives 25.
    if (end < text.size() && (text[end] == u'.' || text[end] == u',') && decimalDigitAt(text, end + 1) > 0) {
        ++end;
        while (const qsizetype length = decimalDigitAt(text, end))
            end += length;
    }
    // readDouble takes ASCII digits only, so a run with any other digit gives nothing, and no
    // later number is tried.
    return readDouble(text.sliced(start, end - start).replace(u',', u'.'));
}

// Makes the value negative whatever its sign was. numberIn() drops signs, so "-14", "−14" and "14"
// all end up as -14.
double negated(double value)
{
    return std::copysign(value, -1.0);
}

// The values of the maximal runs of `characters` in `text` that read.
QList<double> runsOf(QStringView text, QStringView characters)
{
    QList<double> values;
    qsizetype start = -1;
    // Goes one step past the end so that a run reaching the last character is closed as well.
    // "15-30" with digits and the point gives 15 and 30; a lone "." does not read and is left out.
    for (qsizetype i = 0; i <= text.size(); ++i) {
        const bool inside = i < text.size() && characters.contains(text[i]);
        if (inside && start < 0)
            start = i;
        if (!inside && start >= 0) {
            if (const std::optional<double> value = readDouble(text.sliced(start, i - start)))
                values.append(*value);
            start = -1;
        }
    }
    return values;
}

// True for a cell that is blank or holds only a placeholder. fill() asks this before it calls a
// reader, so such cells neither change a field nor cause a warning.
bool statesNothing(const QString& cell)
{
    // Lists, not sets: a few comparisons of short texts cost less than
    // hashing the text.
    static const QStringList notStated{
        u"neuvedeno"_s, u"neuvedena"_s, u"n/a"_s, u"na"_s, u"-"_s, u"—"_s, u"–"_s, u"tbd"_s,
        u"не указано"_s, u"нет данных"_s, u"not stated"_s, u"none"_s, u"?"_s,
    };
    // Strips brackets, spaces and dots from both ends, so "(N/A)" and "[TBD]" match the list. A
    // cell of dots alone becomes empty and counts as stating nothing.
    const auto stated = [](QStringView text) {
        qsizetype start = 0;
        qsizetype end = text.size();
        const auto trimmed = [](QChar c) {
            return c == u'(' || c == u')' || c == u'[' || c == u']' || c == u' ' || c == u'.';
        };
        while (start < end && trimmed(text.at(start)))
            ++start;
        while (end > start && trimmed(text.at(end - 1)))
            --end;
        return text.sliced(start, end - start);
    };
    // Plain ASCII folds by lowering alone, so its words are compared in
    // place, ignoring case; every cell is asked this.
    const bool ascii = std::all_of(cell.cbegin(), cell.cend(), [](QChar c) { return c.unicode() < 0x80; });
    if (ascii) {
        // The trim comes first because the lambda strips plain spaces only, not tabs or line
        // breaks.
        const QStringView words = stated(QStringView(cell).trimmed());
        return words.isEmpty() || std::any_of(notStated.cbegin(), notStated.cend(), [&](const QString& word) {
                   return word.size() == words.size() && words.compare(word, Qt::CaseInsensitive) == 0;
               });
    }
    const QString folded = foldedForm(cell);
    const QStringView words = stated(folded);
    return words.isEmpty() || notStated.contains(words);
}

// Compares the whole cell, not a part of it, and expects folded text: "yes, top left" is not a
// yes.
bool isYes(const QString& folded)
{
    static const QStringList words{u"yes"_s, u"y"_s, u"ano"_s, u"да"_s, u"true"_s, u"x"_s, u"✓"_s, u"✔"_s, u"1"_s};
    return words.contains(folded);
}

// The counterpart of isYes(), under the same rules. A text can be neither, and the callers differ
// there: the safe zone takes it as yes, the logo warns.
bool isNo(const QString& folded)
{
    static const QStringList words{u"no"_s, u"n"_s, u"ne"_s, u"нет"_s, u"false"_s, u"0"_s};
    return words.contains(folded);
}

} // namespace

// Cuts only an extension from the list, in any case, and only the last one: "SPOT.mov.MP4" becomes
// "SPOT.mov". Anything else after a dot may belong to the name and stays.
QString cleanName(const QString& name)
{
    static const QStringList extensions{u"mp4"_s, u"mov"_s, u"m4v"_s,  u"mxf"_s, u"webm"_s, u"avi"_s, u"jpg"_s,
                                        u"jpeg"_s, u"png"_s, u"gif"_s, u"webp"_s, u"html"_s, u"zip"_s};
    const QString trimmed = name.trimmed();
    const qsizetype dot = trimmed.lastIndexOf(u'.');
    // A leading dot or a dot at the end is no extension.
    if (dot > 0 && dot < trimmed.size() - 1 && extensions.contains(trimmed.mid(dot + 1).toLower()))
        return trimmed.left(dot);
    return trimmed;
}

// Takes minutes and seconds, or hours, minutes and seconds; four parts, as in a timecode with
// frames, are refused. One part that does not read fails the whole text.
std::optional<double> clockSeconds(const QString& text)
{
    const QStringList pieces = text.split(u':', Qt::SkipEmptyParts);
    if (pieces.size() < 2 || pieces.size() > 3)
        return std::nullopt;
    double seconds = 0;
    for (const QString& piece : pieces) {
        const std::optional<double> value = readDouble(piece);
        if (!value)
            return std::nullopt;
        // Each step lifts the sum so far by one unit: "1:02:03" goes 1, 62, 3723.
        seconds = seconds * 60 + *value;
    }
    return seconds;
}

// Tries the clock form, then the range, then the single value. Exact values come back as a range
// with equal bounds, so callers need only one type.
std::optional<SecondsRange> duration(const QString& text)
{
    const QString form = foldedForm(text).replace(u',', u'.');
    if (isClockText(form)) {
        if (const std::optional<double> seconds = clockSeconds(form))
            return SecondsRange{*seconds, *seconds};
        // Text in clock form is decided here; it does not go on to the other forms, which could
        // pick a single part of the clock as seconds.
        return std::nullopt;
    }
    if (isSecondsRangeText(form)) {
        const QList<double> numbers = runsOf(form, u"0123456789.");
        // Bounds in falling order are not taken as a range; the text then goes on to the
        // single-value test.
        if (numbers.size() >= 2 && numbers.at(1) >= numbers.at(0))
            return SecondsRange{numbers.at(0), numbers.at(1)};
    }
    if (isSecondsText(form)) {
        const std::optional<double> value = numberIn(form);
        // A single value must lie above 0 and go no further than one hour, 3600 itself included.
        if (value && *value > 0 && *value <= 3600)
            return SecondsRange{*value, *value};
    }
    return std::nullopt;
}

std::optional<std::pair<int, int>> frameSize(const QString& text)
{
    const QString form = foldedForm(text);
    // The match is a view into `form`, so `form` has to stay alive and unchanged until the numbers
    // are read.
    const std::optional<QStringView> match = frameSizeMatch(form);
    if (!match)
        return std::nullopt;
    QList<int> numbers;
    const QStringView matched = *match;
    qsizetype start = -1;
    for (qsizetype i = 0; i <= matched.size(); ++i) {
        // isDigit() also accepts digits of other scripts. That is wanted here: a mixed run is
        // collected whole and then refused below, instead of being cut down to its ASCII part.
        const bool digit = i < matched.size() && matched.at(i).isDigit();
        if (digit && start < 0)
            start = i;
        if (!digit && start >= 0) {
            bool ok = false;
            const QStringView run = matched.sliced(start, i - start);
            const int value = run.toInt(&ok);
            bool ascii = true;
            for (const QChar c : run)
                ascii = ascii && c.unicode() >= u'0' && c.unicode() <= u'9';
            // A run too large for an int is left out as well, which makes the count below wrong
            // and the whole size unreadable.
            if (ok && ascii)
                numbers.append(value);
            start = -1;
        }
    }
    if (numbers.size() != 2)
        return std::nullopt;
    return std::pair(numbers.at(0), numbers.at(1));
}

// The first part with a readable size wins, and parts naming video but not XML go first. "XML: 1
// MB; Video: 4 GB" therefore gives 4,000,000,000 bytes, although the XML size is written first.
FileSize fileSize(const QString& text)
{
    // A number in exponent form ("9e30 GB") is read whole: its last digits
    // alone ("30 GB") would be a size the sheet never meant.
    const QString form = foldedForm(text);
    // The parts are looked at where they lie: every size cell passes here.
    const QList<QStringView> parts = QStringView(form).split(u';', Qt::SkipEmptyParts);
    QList<QStringView> ordered;
    for (const QStringView part : parts)
        if (part.contains(u"video") && !part.contains(u"xml"))
            ordered.append(part);
    // All parts follow as a fallback. The video parts are then listed twice, which changes
    // nothing, since a part that gave no size the first time gives none the second.
    ordered.append(parts);
    for (const QStringView part : ordered) {
        const std::optional<SizeMatch> match = fileSizeMatch(part);
        if (!match)
            continue;
        const QStringView matched = match->whole;
        bool read = false;
        const double value = match->number.toString().replace(u',', u'.').toDouble(&read);
        if (!read || !std::isfinite(value))
            continue;
        // Units are decimal, and a match with none of the larger units counts in thousands. "1,5
        // mb" is 1.5 times 1,000,000, so 1,500,000 bytes.
        double factor = 1e3;
        if (matched.contains(u"tb"_s))
            factor = 1e12;
        else if (matched.contains(u"gb"_s) || matched.contains(u"гб"_s))
            factor = 1e9;
        else if (matched.contains(u"mb"_s) || matched.contains(u"мб"_s))
            factor = 1e6;
        const double bytes = std::trunc(value * factor);
        // 2^63 and beyond have no signed 64-bit count.
        if (!(bytes < 9223372036854775808.0))
            return {};
        // The range check has to come before this conversion: turning a double that does not fit
        // into a signed 64-bit integer is undefined behaviour.
        return {FileSize::Kind::bytes, qint64(bytes)};
    }
    // Reached only when no part gave a size, so a stated number beats these words. The last entry
    // is a stem and covers its different endings.
    for (const QString& words : {u"neomezeno"_s, u"unlimited"_s, u"no limit"_s, u"без ограничен"_s})
        if (form.contains(words))
            return {FileSize::Kind::noLimit, 0};
    return {};
}

// Matches whole words only, so "movie" does not name mov. The result follows the order of `known`
// without repeats: "MOV, MP4, mov" gives mp4, mov.
QStringList containers(const QString& text)
{
    static const QStringList known{u"mp4"_s, u"mov"_s, u"mxf"_s, u"m4v"_s, u"webm"_s, u"avi"_s, u"mkv"_s, u"gif"_s};
    // The words are looked at where they lie: every format cell passes here.
    const QString form = foldedForm(text);
    // One bit for each entry of `known`. The width must grow with the list, because set() and
    // test() throw for a position outside it.
    std::bitset<8> named;
    qsizetype start = 0;
    // The end of the text acts as a separator, so the last word is compared too. Empty words
    // between two separators match nothing.
    for (qsizetype at = 0; at <= form.size(); ++at) {
        if (at < form.size() && form.at(at).isLetterOrNumber())
            continue;
        const QStringView word = QStringView(form).sliced(start, at - start);
        for (qsizetype index = 0; index < known.size(); ++index)
            if (word == known.at(index))
                named.set(size_t(index));
        start = at + 1;
    }
    QStringList found;
    for (qsizetype index = 0; index < known.size(); ++index)
        if (named.test(size_t(index)))
            found.append(known.at(index));
    return found;
}

// Gives megabits per second. When the cell states several rates the largest is kept, since the
// value serves as an upper limit.
std::optional<double> bitrate(const QString& text)
{
    const QString form = foldedForm(text).replace(u',', u'.');
    std::optional<double> largest;
    for (const RateMatch& match : rateMatches(form)) {
        const std::optional<double> value = readDouble(match.number);
        if (!value)
            continue;
        const QStringView unit = match.unit;
        double mbps = *value;
        // A bare number above 200 is taken as kilobits: "8000" becomes 8, while "50" stays 50 and
        // 200 itself stays 200.
        if (unit == u"k" || (unit.isEmpty() && *value > 200))
            mbps = *value / 1000;
        if (!largest || mbps > *largest)
            largest = mbps;
    }
    // A rate of zero is no usable limit, so it counts as unreadable and fill() warns.
    if (!largest || !(*largest > 0))
        return std::nullopt;
    return largest;
}

std::optional<Loudness> loudness(const QString& text)
{
    const QString form = foldedForm(text);
    // Must come before the number is read: numberIn() would find the 128 in "EBU R128" and make it
    // a target of -128.
    if (form.contains(u"r128"_s) || form.contains(u"r 128"_s) || QString(form).remove(u' ').contains(u"ebu"_s))
        return Loudness{-23, 1.0, -1.0};
    const std::optional<double> target = numberIn(text);
    if (!target)
        return std::nullopt;
    Loudness result{negated(*target), std::nullopt, std::nullopt};
    // Without a stated tolerance the field stays empty, so the code using the row can tell a
    // stated value from a default. "−23 LUFS ±1" gives -23 and 1.
    if (const std::optional<QStringView> match = toleranceMatch(form))
        result.tolerance = numberIn(match->toString());
    return result;
}

// Gives the ratio in lowest terms, so equal shapes compare equal as text: "1920:1080" has the
// common divisor 120 and becomes "16:9".
std::optional<QString> aspect(const QString& text)
{
    const QString form = foldedForm(text).replace(u',', u'.');
    const std::optional<QStringView> match = ratioMatch(form);
    if (!match)
        return std::nullopt;
    // The pieces between the signs and spaces, looked at where they lie.
    QList<double> values;
    const QStringView matched = *match;
    qsizetype start = 0;
    for (qsizetype at = 0; at <= matched.size(); ++at) {
        // A sign with spaces around it leaves empty pieces; readDouble() refuses them, so "16 : 9"
        // still gives exactly two values.
        if (at < matched.size() && !QStringView(u":x×/ ").contains(matched[at]))
            continue;
        if (const std::optional<double> value = readDouble(matched.sliced(start, at - start)))
            values.append(*value);
        start = at + 1;
    }
    if (values.size() != 2)
        return std::nullopt;
    const double w = values.at(0);
    const double h = values.at(1);
    constexpr double kRange = 9223372036854775808.0;
    // Only whole numbers pass, so "1.91:1" gives nothing. The bounds also keep the conversions
    // below within the 64-bit range and the divisor above zero.
    if (w != std::floor(w) || h != std::floor(h) || w < 1 || h < 1 || w >= kRange || h >= kRange)
        return std::nullopt;
    const qint64 width = qint64(w);
    const qint64 height = qint64(h);
    const qint64 divisor = std::gcd(width, height);
    return QString::number(width / divisor) + u':' + QString::number(height / divisor);
}

QStringList primaries(const QString& text)
{
    // Spaces go so that "Rec. 709" and "P 3" are found like their closed spellings. Each test
    // stands alone, so one cell can name several spaces.
    const QString form = foldedForm(text).remove(u' ');
    QStringList found;
    if (form.contains(u"2020"_s) || form.contains(u"hdr"_s))
        found.append(u"bt2020"_s);
    if (form.contains(u"709"_s) || form.contains(u"srgb"_s))
        found.append(u"bt709"_s);
    if (form.contains(u"p3"_s))
        found.append(u"p3"_s);
    if (form.contains(u"601"_s))
        found.append(u"bt601"_s);
    return found;
}

// Expects `row.cells` and `row.line` to be set already. Warnings are added to the caller's list,
// which may hold those of other rows.
void fill(Row& row, const QList<QStringList>& rows, const HeaderMap& header, QList<Warning>& warnings)
{
    if (row.cells.contains(Field::vendor))
        row.vendors = {row.cells.value(Field::vendor)};
    row.id = row.cells.value(Field::id);
    const auto warn = [&](Field field, const QString& text) {
        warnings.append({row.line, headerText(field, rows, header), text});
    };
    // Each reader sets its fields and answers true, or answers false for
    // the warning after it. Made once: every row of a sheet is read by them.
    struct Reader {
        Field field;
        // A plain function pointer, so the lambdas cannot capture anything: a reader sees its row
        // and cell only, and warning stays the job of the loop.
        bool (*read)(Row& row, const QString& cell);
        QString message;  // "%@" is the cell's text
    };
    // The order here is the order of a row's warnings, and loudness must stay ahead of true peak.
    // Readers that assign an optional and test it leave the field empty on failure; the others
    // write only what they could read. An empty message belongs to a reader that accepts any text.
    static const QList<Reader> readers{
        {Field::duration, [](Row& row, const QString& cell) { return bool(row.duration = duration(cell)); },
         u"“%@” is not a duration (expected e.g. 15s, 00:15, 15–30 s)"_s},
        {Field::dimensions,
         [](Row& row, const QString& cell) {
             const auto size = frameSize(cell);
             if (size) {
                 row.width = size->first;
                 row.height = size->second;
             }
             return size.has_value();
         },
         u"“%@” is not a frame size (expected e.g. 1080x1920)"_s},
        {Field::maxSize,
         [](Row& row, const QString& cell) {
             const FileSize size = fileSize(cell);
             if (size.kind == FileSize::Kind::bytes)
                 row.maxBytes = size.bytes;
             // "Unlimited" is a valid answer: it sets no limit and gives no warning, so the size
             // is left unchecked.
             return size.kind != FileSize::Kind::none;
         },
         u"“%@” is not a file size (expected e.g. 100 MB, 4 GB, 1,5 MB)"_s},
        {Field::fps,
         [](Row& row, const QString& cell) {
             const std::optional<double> value = numberIn(cell);
             // Zero and rates above 240 are refused and leave the field alone. With two rates in
             // the cell, as in "25 / 50", the first one counts.
             if (value && *value > 0 && *value <= 240)
                 row.fps = value;
             return value && *value > 0 && *value <= 240;
         },
         u"“%@” is not a frame rate"_s},
        {Field::codec, [](Row& row, const QString& cell) { return row.codec = cell, true; }, {}},
        {Field::audio, [](Row& row, const QString& cell) { return row.audio = cell, true; }, {}},
        {Field::subtitles, [](Row& row, const QString& cell) { return row.subtitles = cell.toUpper(), true; }, {}},
        {Field::container,
         [](Row& row, const QString& cell) {
             const QStringList found = containers(cell);
             if (!found.isEmpty())
                 row.containers = found;
             return !found.isEmpty();
         },
         u"“%@” is not a file format (expected e.g. MP4, MOV, MXF)"_s},
        {Field::bitrate, [](Row& row, const QString& cell) { return bool(row.maxBitrateMbps = bitrate(cell)); },
         u"“%@” is not a bitrate (expected e.g. 8 Mbps, 8000 kbps)"_s},
        {Field::loudness,
         [](Row& row, const QString& cell) {
             const std::optional<Loudness> read = loudness(cell);
             if (read) {
                 row.loudness = read->target;
                 row.loudnessTolerance = read->tolerance;
                 // Fills the peak only where none is set. The true-peak column is read next and
                 // writes over it: "EBU R128" with "−3 dBTP" ends as target -23, tolerance 1 and
                 // peak -3.
                 if (!row.truePeak)
                     row.truePeak = read->truePeak;
             }
             return read.has_value();
         },
         u"“%@” is not a loudness (expected e.g. −14 LUFS, −23 LUFS ±1, EBU R128)"_s},
        {Field::truePeak,
         [](Row& row, const QString& cell) {
             const std::optional<double> value = numberIn(cell);
             if (value)
                 row.truePeak = negated(*value);
             return value.has_value();
         },
         u"“%@” is not a true peak (expected e.g. −1 dBTP)"_s},
        {Field::aspect, [](Row& row, const QString& cell) { return bool(row.aspect = aspect(cell)); },
         u"“%@” is not an aspect ratio (expected e.g. 9:16)"_s},
        {Field::safeZone,
         [](Row& row, const QString& cell) {
             // Whatever is not a clear no counts as yes, because sheets may describe the zone
             // instead of answering: "250 px top" turns it on.
             row.safeZone = !isNo(foldedForm(cell));
             return true;
         },
         {}},
        {Field::colorSpace,
         [](Row& row, const QString& cell) {
             const QStringList found = primaries(cell);
             if (!found.isEmpty())
                 row.primaries = found;
             return !found.isEmpty();
         },
         u"“%@” is not a colour space (expected e.g. Rec.709, Rec.2020, P3)"_s},
    };
    std::optional<qsizetype> frameSizeWarning;
    for (const Reader& reader : readers) {
        const QString* cell = row.cells.find(reader.field);
        // A missing column and a cell that states nothing are treated alike: the field keeps its
        // value and no warning is given.
        if (!cell || statesNothing(*cell))
            continue;
        if (reader.read(row, *cell))
            continue;
        // Must be noted before warn() appends, as the current size is the position the new warning
        // will take.
        if (reader.field == Field::dimensions)
            frameSizeWarning = warnings.size();
        warn(reader.field, localizedFilled(reader.message, {*cell}));
    }

    // A format column that names the container instead of a frame size:
    // the frame-size warning this row gave goes again (only this row's, not
    // one of a row on the same line of another worksheet).
    if (row.cells.contains(Field::dimensions) && !row.width && row.containers.isEmpty()) {
        // Runs after the table so that a real container column had its turn first. "MP4" under
        // dimensions gives a frame-size warning in the loop, then sets the container here and
        // takes the warning back.
        const QStringList found = containers(row.cells.value(Field::dimensions));
        if (!found.isEmpty()) {
            row.containers = found;
            // The position still holds, because warnings were only appended since it was noted.
            if (frameSizeWarning)
                warnings.removeAt(*frameSizeWarning);
        }
    }

    // Kept out of the table because it has three outcomes: yes, no, or left unset. A placeholder
    // leaves it unset silently, other text with a warning.
    if (const QString* logo = row.cells.find(Field::logo)) {
        const QString folded = foldedForm(*logo);
        if (isYes(folded))
            row.logoTopLeft = true;
        else if (isNo(folded))
            row.logoTopLeft = false;
        else if (!statesNothing(*logo))
            warn(Field::logo, localizedFilled(u"“%@” — expected YES / NO"_s, {*logo}));
    }
}

} // namespace tarnwick::SpecSheet
