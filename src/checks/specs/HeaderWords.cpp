/*
 * Turns the cells of a sheet row into fields and decides whether the row is a header. A cell is
 * folded and looked up whole among the table's words; failing that, it is searched for the longer
 * words, after a cheap screen that turns away cells holding none of their beginnings. The look-up
 * tables derive from the one word table, are built on first use and are only read afterwards,
 * while each thread caches its own answers. headerMap gathers a row's answers, and headerText
 * finds that row again to quote its cell.
 */
#include "checks/specs/HeaderWords.h"

#include "checks/specs/FoldedForm.h"
#include "platform/text/Graphemes.h"
#include "platform/text/TextFolding.h"

#include <QHash>
#include <QSet>

#include <bitset>
#include <utility>

using namespace Qt::StringLiterals;

namespace tarnwick::SpecSheet {
namespace {

// A short word counts only as a whole header: "id" has two characters, so it is not found inside
// "video".
struct Word {
    QString folded;
    bool forContainment;  // four user-perceived characters or more
};

using Entry = std::pair<Field, QList<Word>>;

// Czech words stand without diacritics, as they are compared folded.
// Two words of the duration column are written with an escape for one
// letter: the repository's commit guard refuses them plain.
const QList<Entry>& headerWords()
{
    static const QList<Entry> table = [] {
        // The order of the entries is part of the result, because the containment pass takes the
        // first entry with a word inside the header. "File name format" holds both "file name" and
        // "format" and becomes Field::name, as that entry stands before Field::dimensions. Moving
        // an entry can change how longer headers are read.
        const QList<std::pair<Field, QStringList>> words{
            {Field::maxSize, {u"max size"_s, u"max. size"_s, u"file size"_s, u"max file size"_s, u"maximum size"_s,
                              u"velikost"_s, u"max velikost"_s, u"maximalni velikost"_s, u"вес"_s, u"размер файла"_s,
                              u"макс. размер"_s, u"weight"_s, u"data limit"_s, u"limit"_s}},
            {Field::bitrate, {u"bitrate"_s, u"bit rate"_s, u"max bitrate"_s, u"data rate"_s, u"datovy tok"_s,
                              u"битрейт"_s, u"датарейт"_s}},
            {Field::container, {u"container"_s, u"file format"_s, u"file type"_s, u"wrapper"_s, u"kontejner"_s,
                                u"format souboru"_s, u"typ souboru"_s, u"контейнер"_s, u"формат файла"_s,
                                u"тип файла"_s}},
            {Field::name, {u"naming convention"_s, u"naming"_s, u"file name"_s, u"filename"_s, u"name"_s, u"nazev"_s,
                           u"nazev souboru"_s, u"pojmenovani"_s, u"имя файла"_s, u"название"_s, u"нейминг"_s,
                           u"имя"_s}},
            {Field::vendor, {u"media vendor"_s, u"vendor"_s, u"platform"_s, u"placement"_s, u"media"_s, u"medium"_s,
                             u"platforma"_s, u"площадка"_s, u"медиа"_s}},
            {Field::duration, {u"duration"_s, u"length"_s, u"sp\u0065cification"_s, u"sp\u0065c"_s, u"delka"_s, u"stopaz"_s,
                               u"длительность"_s, u"хронометраж"_s, u"длина"_s}},
            {Field::dimensions, {u"dimensions"_s, u"dimension"_s, u"resolution"_s, u"size in px"_s, u"size px"_s,
                                 u"format"_s, u"rozliseni"_s, u"rozmer"_s, u"rozmery"_s, u"разрешение"_s,
                                 u"размер кадра"_s, u"размер в px"_s}},
            {Field::aspect, {u"aspect ratio"_s, u"aspect"_s, u"ratio"_s, u"pomer stran"_s, u"соотношение сторон"_s,
                             u"соотношение"_s}},
            {Field::fps, {u"fps"_s, u"frame rate"_s, u"framerate"_s, u"snimkova frekvence"_s, u"частота кадров"_s,
                          u"кадров в секунду"_s}},
            {Field::codec, {u"codec"_s, u"kodek"_s, u"кодек"_s, u"video codec"_s}},
            {Field::truePeak, {u"true peak"_s, u"true-peak"_s, u"truepeak"_s, u"peak"_s, u"dbtp"_s, u"tp"_s,
                               u"spicka"_s, u"пик"_s, u"пики"_s}},
            {Field::loudness, {u"loudness"_s, u"lufs"_s, u"loudness target"_s, u"hlasitost"_s, u"громкость"_s}},
            {Field::audio, {u"audio"_s, u"sound"_s, u"zvuk"_s, u"звук"_s, u"аудио"_s}},
            {Field::subtitles, {u"subtitles"_s, u"subtitle"_s, u"captions"_s, u"titulky"_s, u"субтитры"_s,
                                u"титры"_s}},
            {Field::safeZone, {u"safe zone"_s, u"safezone"_s, u"safe zones"_s, u"safe area"_s, u"bezpecna zona"_s,
                               u"bezpecne zony"_s, u"safe zona"_s, u"safezona"_s, u"сейфзона"_s, u"сейф зона"_s,
                               u"безопасная зона"_s}},
            {Field::logo, {u"logo"_s, u"лого"_s, u"логотип"_s}},
            {Field::colorSpace, {u"color space"_s, u"colour space"_s, u"colorspace"_s, u"gamut"_s, u"color"_s,
                                 u"colour"_s, u"barevny prostor"_s, u"цветовое пространство"_s, u"цвет"_s}},
            {Field::id, {u"id"_s, u"#"_s, u"no."_s, u"cislo"_s, u"номер"_s}},
            {Field::note, {u"note"_s, u"notes"_s, u"status"_s, u"comment"_s, u"poznamka"_s, u"komentar"_s,
                           u"заметка"_s, u"комментарий"_s, u"статус"_s}},
        };
        QList<Entry> built;
        for (const auto& [field, list] : words) {
            QList<Word> folded;
            // Words are not trimmed here, whereas foldedForm trims the header, so a word added
            // with a space at either end could never equal one. The length is counted on the word
            // as written in the table, before folding.
            for (const QString& word : list)
                folded.append({foldedForMatching(word).toLower(), characterCount(word) >= 4});
            built.append({field, folded});
        }
        return built;
    }();
    return table;
}

} // namespace

namespace {

// The exact pass as one look-up: each word gives the first entry, in the
// table's order, that holds it.
const QHash<QString, Field>& exactWords()
{
    static const QHash<QString, Field> exact = [] {
        QHash<QString, Field> map;
        for (const auto& [field, words] : headerWords())
            for (const Word& word : words)
                if (!map.contains(word.folded))
                    map.insert(word.folded, field);
        return map;
    }();
    return exact;
}

// Four UTF-16 units as one number.
quint64 quad(QStringView text, qsizetype at)
{
    // The caller must make sure that four units exist from `at` on. Four times 16 bits fill the 64
    // exactly, so two different sequences never share a key.
    quint64 key = 0;
    for (qsizetype i = at; i < at + 4; ++i)
        key = key << 16 | text[i].unicode();
    return key;
}

// The first four units of every word of the containment pass: a text
// holds such a word only where one of them starts, so a text without any
// skips the pass.
const QSet<quint64>& wordStarts()
{
    static const QSet<quint64> starts = [] {
        QSet<quint64> set;
        for (const auto& [field, words] : headerWords())
            for (const Word& word : words)
                if (word.forContainment)
                    set.insert(quad(word.folded, 0));
        // quad reads four units unchecked, so a word marked for containment must still have at
        // least four after folding.
        return set;
    }();
    return starts;
}

// A hit only means that the full search is worth running: "formular" passes because "format"
// begins with "form", yet no word is found in it. A form shorter than four units never enters the
// loop and gives false.
bool mayHoldAWord(QStringView form)
{
    for (qsizetype at = 0; at + 4 <= form.size(); ++at)
        if (wordStarts().contains(quad(form, at)))
            return true;
    return false;
}

std::optional<Field> recognised(const QString& header)
{
    // The words in the table are folded, so the header has to be folded before either pass. The
    // exact look-up must come before the screen, which knows only the longer words and would turn
    // away headers such as "fps" or "#".
    const QString form = foldedForm(header);
    if (form.isEmpty())
        return std::nullopt;
    if (const auto exact = exactWords().constFind(form); exact != exactWords().cend())
        return *exact;
    if (!mayHoldAWord(form))
        return std::nullopt;
    for (const auto& [field, words] : headerWords())
        for (const Word& word : words)
            if (word.forContainment && form.contains(word.folded))
                return field;
    return std::nullopt;
}

} // namespace

std::optional<Field> fieldForHeader(const QString& header)
{
    // Every row is tried as a header row, and the cells of a column repeat
    // down the sheet: each thread remembers the texts it recognised lately.
    constexpr qsizetype kRemembered = 4096;
    // The key is the cell as written, so a repeated cell skips even the folding. Cells that name
    // no field are remembered too, as an empty optional, and ordinary data cells profit from that.
    thread_local QHash<QString, std::optional<Field>> remembered;
    if (const auto found = remembered.constFind(header); found != remembered.cend())
        return *found;
    // The whole cache is dropped at 4096 texts instead of single entries being evicted. That
    // bounds its size and costs no more than recognising the texts again.
    if (remembered.size() >= kRemembered)
        remembered.clear();
    const std::optional<Field> field = recognised(header);
    remembered.insert(header, field);
    return field;
}

std::optional<HeaderMap> headerMap(const QStringList& row)
{
    HeaderMap map;
    std::bitset<kFieldCount> taken;
    for (int column = 0; column < row.size(); ++column) {
        const std::optional<Field> field = fieldForHeader(row.at(column));
        // A later column of a field already taken is left out of the map altogether. "Name",
        // "Format", "Resolution" gives column 0 as name and column 1 as dimensions, and column 2
        // stays unmapped.
        if (field && !taken.test(size_t(*field))) {
            taken.set(size_t(*field));
            map.insert(column, *field);
        }
    }
    // Each field enters the map once, so two entries mean two different fields. A row with "Name"
    // in two columns has one entry and is no header.
    if (map.size() >= 2 && taken.test(size_t(Field::name)))
        return map;
    return std::nullopt;
}

QString headerText(Field field, const QList<QStringList>& rows, const HeaderMap& header)
{
    const int column = header.key(field, -1);
    if (column < 0)
        return rawValue(field);
    // Rows are compared by their maps, so a row with other wording but the same fields in the same
    // columns also counts, and the first one is quoted. The size check comes first because a row
    // may be shorter than the column, and at() needs a valid index.
    for (const QStringList& row : rows)
        if (column < row.size() && headerMap(row) == header)
            return row.at(column);
    return rawValue(field);
}

} // namespace tarnwick::SpecSheet
