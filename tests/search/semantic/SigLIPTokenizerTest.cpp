/*
 * Drives the tokenizer with tiny hand-made descriptions in place of the model's real one, so each
 * expected piece and id can be worked out by hand. A phrase is trimmed, lower-cased if asked,
 * split into characters and merged by rank; encode then maps the pieces to ids, cuts them, adds
 * the end token and pads. The later tests cover the settings a description may carry and the two
 * ways it can be refused: not JSON at all, or JSON without what a tokenizer needs.
 */
#include "search/semantic/SigLIPTokenizer.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using Failure = SigLIPTokenizer::Failure;

// The special ids stay below 10, where the helper starts numbering ordinary tokens, so the two
// groups cannot collide.
constexpr qint32 kPad = 0;
constexpr qint32 kEos = 1;
constexpr qint32 kUnk = 2;

// A "tokenizer.json" of the shape the model ships: the special tokens first,
// then `tokens` numbered from 10 on, and the merge list as given.
QByteArray tokenizerJson(const QStringList& tokens, const QJsonArray& merges = {}, const QJsonObject& model = {},
                         const QJsonObject& root = {})
{
    QJsonObject vocab{{"<pad>", kPad}, {"<eos>", kEos}, {"<unk>", kUnk}};
    for (qsizetype i = 0; i < tokens.size(); ++i)
        vocab[tokens[i]] = int(10 + i);
    QJsonObject modelObject = model;
    modelObject["type"] = "BPE";
    // A test that supplies its own vocabulary replaces the default one completely, special tokens
    // included. That is how the tests below leave out <pad> or <unk>.
    if (!modelObject.contains("vocab"))
        modelObject["vocab"] = vocab;
    // The merges argument overrides any "merges" key in the model object, so pass merges through
    // the argument only.
    modelObject["merges"] = merges;
    QJsonObject rootObject = root;
    rootObject["model"] = modelObject;
    return QJsonDocument(rootObject).toJson();
}

qint32 id(const QStringList& tokens, const QString& token)
{
    // Mirrors the numbering in tokenizerJson: with {"h", "i", "hi"}, "hi" has index 2 and so id
    // 12. A token that is not in the list gives index -1 and id 9, which the default vocabulary
    // never assigns.
    return qint32(10 + tokens.indexOf(token));
}

std::vector<qint32> row(std::initializer_list<qint32> ids)
{
    return ids;
}

TEST(SigLIPTokenizerTest, APhraseIsLowerCasedThenMergedByRank)
{
    const QStringList tokens{"h", "i", "hi"};
    // Lower-casing has to come before the lookup, since the vocabulary holds only small letters:
    // "Hi" becomes "h", "i", which merge to "hi", id 12. Encoded to length 4 that is 12, 1, 0, 0.
    const SigLIPTokenizer tokenizer(tokenizerJson(tokens, {"h i"}), true);
    EXPECT_EQ(tokenizer.tokenize("Hi"), QStringList{"hi"});
    EXPECT_EQ(tokenizer.encode("Hi", 4), row({id(tokens, "hi"), kEos, kPad, kPad}));

    const SigLIPTokenizer keepingCase(tokenizerJson(tokens, {"h i"}), false);
    EXPECT_EQ(keepingCase.tokenize("Hi"), (QStringList{"<unk>", "i"})) << "H is no token";
}

TEST(SigLIPTokenizerTest, SpacesBecomeMarkersOnlyInsideThePhrase)
{
    const QStringList tokens{"r", "e", "d", "c", "a", "▁"};
    const SigLIPTokenizer tokenizer(tokenizerJson(tokens), true);
    // Outer spaces are dropped and inner ones become "▁". Runs are not collapsed, so two spaces
    // inside the phrase give two markers.
    EXPECT_EQ(tokenizer.tokenize("  red car  "), (QStringList{"r", "e", "d", "▁", "c", "a", "r"}));
    EXPECT_EQ(tokenizer.tokenize("red  car"), (QStringList{"r", "e", "d", "▁", "▁", "c", "a", "r"}));
    EXPECT_EQ(tokenizer.tokenize("\n red\tcar \u2029"), (QStringList{"r", "e", "d", "<unk>", "c", "a", "r"}))
        << "white space at the ends goes, a tab inside stays (and is no token here)";
}

TEST(SigLIPTokenizerTest, MergesJoinPiecesAcrossTheSpaceMarker)
{
    const QStringList tokens{"a", "b", "▁", "a▁", "a▁b"};
    // The second merge needs the result of the first: "a", "▁", "b" becomes "a▁", "b" and then
    // "a▁b". The marker therefore has to be in place before merging starts.
    const SigLIPTokenizer tokenizer(tokenizerJson(tokens, {QJsonArray{"a", "▁"}, QJsonArray{"a▁", "b"}}), true);
    EXPECT_EQ(tokenizer.tokenize("a b"), QStringList{"a▁b"});
}

TEST(SigLIPTokenizerTest, TheRowIsCutToLeaveRoomForTheEndAndPaddedToItsLength)
{
    const QStringList tokens{"a", "b"};
    const SigLIPTokenizer tokenizer(tokenizerJson(tokens), true);
    const qint32 a = id(tokens, "a");

    // A phrase with no content still gets its end token, so the row starts with the end id and the
    // other 63 places are padding.
    std::vector<qint32> empty(64, kPad);
    empty[0] = kEos;
    EXPECT_EQ(tokenizer.encode("", 64), empty);
    EXPECT_EQ(tokenizer.encode("   ", 64), empty);

    // Of 64 places one is kept for the end token, leaving 63 for the phrase. A hundred letters are
    // cut to 63, and exactly 63 fit without a cut, so both give the same row with no padding.
    std::vector<qint32> full(63, a);
    full.push_back(kEos);
    EXPECT_EQ(tokenizer.encode(QString(100, u'a'), 64), full);
    EXPECT_EQ(tokenizer.encode(QString(63, u'a'), 64), full);

    // With a length of 1 the end token takes the only place and the phrase vanishes entirely.
    EXPECT_EQ(tokenizer.encode("ab", 1), row({kEos}));
    EXPECT_EQ(tokenizer.encode("", 1), row({kEos}));
    EXPECT_EQ(tokenizer.encode("ab", 3), row({a, id(tokens, "b"), kEos}));
}

TEST(SigLIPTokenizerTest, UnknownCharactersBecomeByteTokensElseOneUnknownPerRun)
{
    // "é" is the two UTF-8 bytes C3 A9, so both byte tokens are needed to spell it. The second
    // list lacks A9, and then the whole character becomes unknown rather than half of it being
    // spelled.
    const QStringList withBytes{"a", "<0xC3>", "<0xA9>"};
    const QStringList missingOne{"a", "<0xC3>"};
    struct Case {
        const char* what;
        QByteArray json;
        QString phrase;
        QStringList pieces;
    };
    // The fallback is on unless the description says false; a value of another type, such as "no",
    // leaves it on. Neighbouring unknown characters share one <unk>, but a known piece between
    // them starts a new run, so "ééaé" gives two. The emoji is two UTF-16 units and still counts
    // as one character.
    const Case cases[] = {
        {"both byte tokens known", tokenizerJson(withBytes), "é", {"<0xC3>", "<0xA9>"}},
        {"upper case lowered first", tokenizerJson(withBytes), "aÉ", {"a", "<0xC3>", "<0xA9>"}},
        {"byte fallback off", tokenizerJson(withBytes, {}, {{"byte_fallback", false}}), "é", {"<unk>"}},
        {"byte fallback not a flag", tokenizerJson(withBytes, {}, {{"byte_fallback", "no"}}), "é",
         {"<0xC3>", "<0xA9>"}},
        {"one byte token missing", tokenizerJson(missingOne), "é", {"<unk>"}},
        {"three in a row", tokenizerJson(missingOne), "ééé", {"<unk>"}},
        {"two runs", tokenizerJson(missingOne), "ééaé", {"<unk>", "a", "<unk>"}},
        {"beyond the basic plane", tokenizerJson(missingOne), "a🙂", {"a", "<unk>"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SigLIPTokenizer(c.json, true).tokenize(c.phrase), c.pieces) << c.what;
}

TEST(SigLIPTokenizerTest, AnUnknownPieceGetsTheUnknownId)
{
    // This vocabulary names its unknown token "[UNK]", id 12, and has neither "<unk>" nor "hi".
    // The merge makes "hi" all the same, so a merge result need not be a known token, and its id
    // falls back to 12.
    QJsonObject vocab{{"<pad>", kPad}, {"<eos>", kEos}, {"h", 10}, {"i", 11}, {"[UNK]", 12}};
    const SigLIPTokenizer tokenizer(tokenizerJson({}, {"h i"}, {{"vocab", vocab}, {"unk_token", "[UNK]"}}), true);
    EXPECT_EQ(tokenizer.encode("hi", 2), row({12, kEos})) << "the merged piece is in no vocabulary";
    EXPECT_EQ(tokenizer.encode("x", 2), row({12, kEos})) << "the <unk> piece, not in this vocabulary";
}

TEST(SigLIPTokenizerTest, TheLowestRankMergesFirstAndARepeatedPairKeepsItsLastIndex)
{
    const QStringList tokens{"a", "b", "c", "ab", "bc"};
    // A merge may be a text, "b c", or a pair, ["a", "b"], and one list can mix both. Here "a b"
    // has rank 0, so it joins first and uses up the "b" that "b c" would need.
    const SigLIPTokenizer ranked(tokenizerJson(tokens, {QJsonArray{"a", "b"}, "b c"}), true);
    EXPECT_EQ(ranked.tokenize("abc"), (QStringList{"ab", "c"}));

    // "a b" at 3 and 7, "b c" at 5: the rank of "a b" is 7. The skipped
    // entries still count.
    const QJsonArray merges{"nospace", 42, QJsonArray{"a"}, "a b", QJsonArray{"a", 1}, QJsonArray{"b", "c"},
                            QJsonObject{}, QJsonArray{"a", "b"}};
    const SigLIPTokenizer repeated(tokenizerJson(tokens, merges), true);
    // Rank 5 beats rank 7, so "bc" joins first and "a" is left alone. Had the first index been
    // kept, rank 3 would have won and the result would be "ab", "c".
    EXPECT_EQ(repeated.tokenize("abc"), (QStringList{"a", "bc"}));
    EXPECT_EQ(repeated.encode("abc", 3), row({id(tokens, "a"), id(tokens, "bc"), kEos}));
}

TEST(SigLIPTokenizerTest, TheLastSpecialTokenOfTheSingleTemplateIsTheEnd)
{
    const QStringList tokens{"<s>", "</s>", "a"};
    const QJsonObject postProcessor{
        {"type", "TemplateProcessing"},
        {"single", QJsonArray{QJsonObject{{"SpecialToken", QJsonObject{{"id", "<s>"}, {"type_id", 0}}}},
                              QJsonObject{{"Sequence", QJsonObject{{"id", "A"}}}},
                              QJsonObject{{"SpecialToken", QJsonObject{{"id", "</s>"}, {"type_id", 0}}}}}},
    };
    // The vocabulary still contains <eos> as 1, so finding 11, the id of "</s>", shows that the
    // template overrides the default end token. Taking the first special token instead would give
    // "<s>", 10.
    const SigLIPTokenizer tokenizer(tokenizerJson(tokens, {}, {}, {{"post_processor", postProcessor}}), true);
    EXPECT_EQ(tokenizer.encode("a", 3), row({id(tokens, "a"), id(tokens, "</s>"), kPad}));
}

TEST(SigLIPTokenizerTest, ThePaddingTokenCanBeNamed)
{
    QJsonObject vocab{{"<eos>", kEos}, {"<unk>", kUnk}, {"[PAD]", 7}};
    // The vocabulary has no <pad> at all, so the constructor succeeds only because the padding
    // section names a token that exists. Its id, 7, then fills the row after the end token.
    const SigLIPTokenizer tokenizer(
        tokenizerJson({}, {}, {{"vocab", vocab}}, {{"padding", QJsonObject{{"pad_token", "[PAD]"}}}}), true);
    EXPECT_EQ(tokenizer.encode("", 3), row({kEos, 7, 7}));
}

TEST(SigLIPTokenizerTest, ADescriptionWithoutWhatATokenizerNeedsIsMalformed)
{
    struct Case {
        const char* what;
        QByteArray json;
        QString message;
    };
    const QJsonObject noPad{{"<eos>", kEos}, {"<unk>", kUnk}, {"a", 10}};
    // The message lists the token names in force, not the defaults: in the second case the padding
    // is named "<eos>" and the unknown token "[UNK]". The last three are valid JSON but have no
    // vocabulary object, so they end as malformed rather than as a JSON error.
    const Case cases[] = {
        {"no <pad> and no padding", tokenizerJson({}, {}, {{"vocab", noPad}}),
         "special tokens <eos>/<pad>/<unk> not in vocab"},
        {"a named end token missing", tokenizerJson({}, {}, {{"vocab", noPad}, {"unk_token", "[UNK]"}},
                                                    {{"padding", QJsonObject{{"pad_token", "<eos>"}}}}),
         "special tokens <eos>/<eos>/[UNK] not in vocab"},
        {"an array at the root", "[]", "no model.vocab"},
        {"no model", "{\"padding\":{}}", "no model.vocab"},
        {"a vocabulary that is a list", "{\"model\":{\"vocab\":[[\"a\",1]]}}", "no model.vocab"},
    };
    for (const Case& c : cases) {
        try {
            // The constructor does all the checking, so the temporary is enough. If it does not
            // throw, the next line reports the case as a failure.
            SigLIPTokenizer(c.json, true);
            ADD_FAILURE() << c.what << " was read";
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.kind(), Failure::Case::malformed) << c.what;
            EXPECT_EQ(failure.message(), c.message) << c.what;
        }
    }
}

TEST(SigLIPTokenizerTest, BytesThatAreNoJsonGiveTheReadersError)
{
    // The inputs are a cut-off object, no bytes at all, and 100,000 nested arrays that are never
    // closed. All must arrive as the tokenizer's own failure with a message; its wording comes
    // from the JSON reader, so only its presence is checked.
    for (const QByteArray& bytes : {QByteArray("{\"model\":"), QByteArray(""), QByteArray(100'000, '[')}) {
        try {
            SigLIPTokenizer(bytes, true);
            ADD_FAILURE() << "read " << bytes.left(20).constData();
        } catch (const Failure& failure) {
            EXPECT_EQ(failure.kind(), Failure::Case::notJson);
            EXPECT_FALSE(failure.message().isEmpty());
        }
    }
}

} // namespace
} // namespace tarnwick
