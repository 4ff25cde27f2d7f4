/*
 * Turns a phrase into a fixed-length row of token ids by byte-fallback pair merging. The
 * constructor reads the vocabulary, the merge ranks and the special tokens from the JSON and
 * throws when one of the needed parts is absent, so the const methods work on complete tables.
 * Encoding calls tokenize for the pieces, looks each one up, and adds the end id and the padding.
 */
#include "search/semantic/SigLIPTokenizer.h"

#include "platform/text/Localization.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <unicode/locid.h>
#include <unicode/unistr.h>

#include <algorithm>
#include <cmath>
#include <limits>

using namespace Qt::StringLiterals;

namespace tarnwick {
namespace {

// A token's id: the number as a whole 32-bit value, a fraction cut off.
qint32 tokenId(const QJsonValue& value)
{
    constexpr double kLowest = std::numeric_limits<qint32>::min();
    constexpr double kHighest = std::numeric_limits<qint32>::max();
    const double cut = std::trunc(std::clamp(value.toDouble(), kLowest, kHighest));
    // toInteger gives its default only for a number that is not whole: 7.9 is cut to 7.0 above and
    // comes back as 7. The clamp keeps the cast of such a number to qint64 defined.
    return qint32(value.toInteger(qint64(cut)));
}

// The root locale keeps the result the same under every system language; a Turkish one would map
// "I" to a dotless "ı". The length is read from the result because lower-casing can change it: "İ"
// becomes "i" and a combining dot, two code units from one.
QString lowercased(const QString& text)
{
    icu::UnicodeString unicode(reinterpret_cast<const char16_t*>(text.utf16()), int32_t(text.size()));
    unicode.toLower(icu::Locale::getRoot());
    return QString(reinterpret_cast<const QChar*>(unicode.getBuffer()), unicode.length());
}

// The end token: the id of the last special token the single-sequence
// template lists, "<eos>" when it lists none.
QString endToken(const QJsonObject& root)
{
    QString end = u"<eos>"_s;
    const QJsonValue single = root[u"post_processor"].toObject()[u"single"];
    if (!root[u"post_processor"].isObject() || !single.isArray())
        return end;
    const QJsonArray elements = single.toArray();
    // One element that is no object discards the whole template, even if a special token stands
    // beside it, and "<eos>" is used.
    if (!std::all_of(elements.begin(), elements.end(), [](const QJsonValue& element) { return element.isObject(); }))
        return end;
    for (const QJsonValue& element : elements) {
        const QJsonValue special = element.toObject()[u"SpecialToken"];
        if (special.isObject() && special.toObject()[u"id"].isString())
            end = special.toObject()[u"id"].toString();
    }
    return end;
}

} // namespace

// Has to agree with Pair's equality, so it hashes both texts, in order: ("a", "b") and ("b", "a")
// are different rules. QHash finds it through the namespace of the key's type.
size_t qHash(const SigLIPTokenizer::Pair& pair, size_t seed)
{
    return qHashMulti(seed, pair.a, pair.b);
}

SigLIPTokenizer::Failure::Failure(Case kind, const QString& message)
    : Error(message)
    , kind_(kind)
{
}

SigLIPTokenizer::Failure SigLIPTokenizer::Failure::notJson(const QString& message)
{
    return Failure(Case::notJson, message);
}

SigLIPTokenizer::Failure SigLIPTokenizer::Failure::malformed(const QString& message)
{
    return Failure(Case::malformed, message);
}

SigLIPTokenizer::SigLIPTokenizer(const QByteArray& data, bool lowercase)
    : lowercase_(lowercase)
{
    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(data, &parseError);
    if (parseError.error != QJsonParseError::NoError)
        throw Failure::notJson(parseError.errorString());
    const QJsonObject root = document.object();
    const QJsonValue model = root[u"model"];
    // Valid JSON whose root is an array lands here as malformed, not as notJson, since object()
    // then gives an empty object.
    if (!document.isObject() || !model.isObject() || !model.toObject()[u"vocab"].isObject())
        throw Failure::malformed(localized(u"no model.vocab"_s));
    const QJsonObject modelObject = model.toObject();

    const QJsonObject vocab = modelObject[u"vocab"].toObject();
    vocab_.reserve(vocab.size());
    for (auto member = vocab.begin(); member != vocab.end(); ++member) {
        if (member.value().isDouble())
            vocab_.insert(member.key(), tokenId(member.value()));
    }

    // The rank is the rule's index in the list, and a lower one merges earlier. An entry that
    // cannot be read is skipped but still uses up its index, so the order of the others holds. A
    // pair listed twice keeps the later index, because insert replaces the value.
    if (const QJsonValue merges = modelObject[u"merges"]; merges.isArray()) {
        const QJsonArray entries = merges.toArray();
        ranks_.reserve(entries.size());
        for (qsizetype index = 0; index < entries.size(); ++index) {
            const QJsonValue entry = entries[index];
            if (entry.isArray()) {
                const QJsonArray pair = entry.toArray();
                if (pair.size() == 2 && pair[0].isString() && pair[1].isString())
                    ranks_.insert(Pair{pair[0].toString(), pair[1].toString()}, index);
            } else if (entry.isString()) {
                // The older form, "a b", is split at its first space. A space that belongs to a
                // piece is written "▁", so it is not mistaken for the separator.
                const QString text = entry.toString();
                if (const qsizetype space = text.indexOf(u' '); space >= 0)
                    ranks_.insert(Pair{text.left(space), text.mid(space + 1)}, index);
            }
        }
    }

    const QJsonValue fallback = modelObject[u"byte_fallback"];
    byteFallback_ = fallback.isBool() ? fallback.toBool() : true;

    const QJsonValue unknown = modelObject[u"unk_token"];
    const QString unknownText = unknown.isString() ? unknown.toString() : u"<unk>"_s;
    const QJsonValue padding = root[u"padding"].toObject()[u"pad_token"];
    const QString paddingText = root[u"padding"].isObject() && padding.isString() ? padding.toString() : u"<pad>"_s;
    const QString endText = endToken(root);
    // Without this check the lookups below would quietly give 0 for a missing token, an id that
    // may belong to another one.
    if (!vocab_.contains(endText) || !vocab_.contains(paddingText) || !vocab_.contains(unknownText))
        throw Failure::malformed(
            localized(u"special tokens %1/%2/%3 not in vocab"_s).arg(endText, paddingText, unknownText));
    eos_ = vocab_.value(endText);
    pad_ = vocab_.value(paddingText);
    unk_ = vocab_.value(unknownText);
}

QStringList SigLIPTokenizer::tokenize(const QString& phrase) const
{
    // Trimming has to come before the replacement, as "▁" is no whitespace and would stay at the
    // ends. Spaces inside are not collapsed: "a  b" becomes "a▁▁b".
    QString text = (lowercase_ ? lowercased(phrase) : phrase).trimmed();
    text.replace(u' ', u'\u2581');
    if (text.isEmpty())
        return {};

    const QString unknown = u"<unk>"_s;
    QStringList pieces;
    // Goes by code points, so a character outside the basic plane is looked up whole and not as
    // two surrogates.
    for (const char32_t scalar : text.toUcs4()) {
        const QString character = QString::fromUcs4(&scalar, 1);
        if (vocab_.contains(character)) {
            pieces.append(character);
            continue;
        }
        QStringList bytes;
        // "é" is C3 A9 in UTF-8 and gives "<0xC3>" and "<0xA9>". The cast to uchar matters where
        // char is signed, since the byte would otherwise print as a negative number.
        for (const char byte : character.toUtf8())
            bytes.append(u"<0x%1>"_s.arg(QString::number(uchar(byte), 16).toUpper().rightJustified(2, u'0')));
        // All bytes or none: if a single byte token is missing, the whole character becomes
        // unknown.
        const bool known = byteFallback_ && !vocab_.isEmpty()
            && std::all_of(bytes.begin(), bytes.end(), [this](const QString& token) { return vocab_.contains(token); });
        if (known)
            pieces.append(bytes);
        else if (pieces.isEmpty() || pieces.last() != unknown)
            pieces.append(unknown);
    }

    // Phrases are short: each round looks at every neighbouring pair again.
    while (pieces.size() >= 2) {
        qsizetype best = -1;
        qint64 bestRank = 0;
        for (qsizetype i = 0; i + 1 < pieces.size(); ++i) {
            const auto rank = ranks_.constFind(Pair{pieces[i], pieces[i + 1]});
            // The strict comparison keeps the leftmost of equal ranks. For "c", "a", "t" with
            // ("a", "t") at rank 0 and ("c", "a") at rank 1, the first round gives "c", "at", and
            // the second rule no longer applies.
            if (rank != ranks_.constEnd() && (best < 0 || *rank < bestRank)) {
                best = i;
                bestRank = *rank;
            }
        }
        if (best < 0)
            break;
        // Each round leaves one piece fewer, so the loop ends after at most size - 1 rounds.
        pieces[best] += pieces[best + 1];
        pieces.removeAt(best + 1);
    }
    return pieces;
}

std::vector<qint32> SigLIPTokenizer::encode(const QString& phrase, qsizetype count) const
{
    const QStringList pieces = tokenize(phrase);
    std::vector<qint32> ids;
    ids.reserve(size_t(std::max<qsizetype>(count, 1)));
    for (const QString& piece : pieces) {
        // Keeps a place for the end id. With a count of 4, five pieces give three ids and the end
        // id; one piece gives its id, the end id and two paddings. A count of 0 or less still
        // returns the end id alone.
        if (qsizetype(ids.size()) >= count - 1)
            break;
        // A merged piece need not be in the vocabulary, as the constructor does not compare the
        // rules with it; such a piece gets the unknown id.
        ids.push_back(vocab_.value(piece, unk_));
    }
    ids.push_back(eos_);
    while (qsizetype(ids.size()) < count)
        ids.push_back(pad_);
    return ids;
}

} // namespace tarnwick
