/*
 * Checks how the wording of Russian, English and Czech commands becomes the options of a planned
 * step. Table rows go through filled(), which builds a one-step plan, runs fillOptions on it and
 * hands back the step for comparison. sizeTarget, tagAssignment and quotedTexts are also called
 * directly, so a failure can be placed in the reading of the words or in the filling of the step.
 * Tests that need a step already holding values build the list themselves, since filled() starts
 * from a fresh step.
 */
#include "agent/planner/OptionExtractors.h"
#include "agent/planner/StepOptionsFill.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// Fills one step of `tool` from a command as typed.
Step filled(Tool tool, const QString& typed)
{
    QList<Step> steps{Step(tool)};
    // The text goes in twice, lower-cased and as typed; the typed form is what lets a result such
    // as "Client Renders" keep its capitals.
    fillOptions(steps, typed.toLower(), typed);
    return steps.front();
}

TEST(StepOptionsFillTest, ASizeTargetReadsLimitsBeforeRatiosInThreeLanguages)
{
    // Units are decimal: 2,5 мб is 2.5 × 1,000,000 = 2,500,000 bytes, and 0 means no limit. The
    // ratio is the part of the size to keep, so "на 30%" gives 1 − 0.30 = 0.7, while Czech "na 30
    // %" means down to 30 percent and gives 0.3. A cut of 99% would leave 0.01 but is held at
    // 0.05. Without a usable ratio, or with a byte limit, the ratio is 0.5.
    const struct {
        QString command;
        qint64 bytes;
        double ratio;
    } table[] = {
        {u"сожми до 2,5 мб"_s, 2'500'000, 0.5},
        {u"compress under 800 kb"_s, 800'000, 0.5},
        {u"сожми до 30% и до 5 мб"_s, 5'000'000, 0.5},     // a limit wins over a ratio
        {u"уменьши на 30%"_s, 0, 0.7},
        {u"zmenši na 30 %"_s, 0, 0.3},
        {u"reduce by 30%"_s, 0, 0.7},
        {u"zmenši o 30 %"_s, 0, 0.7},
        {u"сожми на 99%"_s, 0, 0.05},
        {u"сожми в 10 раз"_s, 0, 0.1},
        {u"сожми в 1 раз, вдвое"_s, 0, 0.5},               // "в 1 раз" decides nothing
        {u"сожми вдвое"_s, 0, 0.5},
        {u"сожми втрое"_s, 0, 0.33},
        {u"make it 4x smaller"_s, 0, 0.25},
        {u"сожми"_s, 0, 0.5},
        // Past 64 bits: the limit decides nothing and the ratio after it does.
        {u"сожми до 99999999999999999999 мб на 20%"_s, 0, 0.8},
        {u"compress to 9223372036854775807 mb"_s, 0, 0.5},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.command.toStdString());
        const SizeTarget target = sizeTarget(row.command);
        EXPECT_EQ(target.targetBytes, row.bytes);
        EXPECT_DOUBLE_EQ(target.ratio, row.ratio);
        const Step step = filled(Tool::compress, row.command);
        EXPECT_EQ(step.options.targetBytes, row.bytes);
        EXPECT_DOUBLE_EQ(step.options.ratio, row.ratio);
    }
}

TEST(StepOptionsFillTest, FormatsAlgorithmsAndFrameCountsComeFromTheWords)
{
    // A storyboard count is held between 2 and 60: 100 frames become 60 and 1 becomes 2, while 0
    // means the command gave no number. An archive without a named format falls back to zip, and a
    // checksum without a known one, such as sha-128, to sha256. Convert has no fallback, so its
    // format stays empty.
    const struct {
        Tool tool;
        QString command;
        QString format;
        int count;
        bool captions;
    } table[] = {
        {Tool::archive, u"заархивируй в tar.gz"_s, u"tgz"_s, 0, false},
        {Tool::archive, u"сделай архив"_s, u"zip"_s, 0, false},
        {Tool::archive, u"запакуй в 7-zip"_s, u"sevenZip"_s, 0, false},
        {Tool::archive, u"pack as tar"_s, u"tar"_s, 0, false},
        {Tool::checksum, u"посчитай sha-1"_s, u"sha1"_s, 0, false},
        {Tool::checksum, u"посчитай sha-128"_s, u"sha256"_s, 0, false},
        {Tool::checksum, u"контрольная сумма"_s, u"sha256"_s, 0, false},
        {Tool::checksum, u"sha 512 please"_s, u"sha512"_s, 0, false},
        {Tool::storyboard, u"раскадровка каждого шота"_s, {}, 0, false},
        {Tool::storyboard, u"сделай 100 кадров"_s, {}, 60, false},
        {Tool::storyboard, u"1 кадр"_s, {}, 2, false},
        {Tool::storyboard, u"frames: 12 with captions"_s, {}, 12, true},
        {Tool::storyboard, u"раскадровка с подписями"_s, {}, 0, true},
        {Tool::convert, u"переведи в джипег"_s, u"jpg"_s, 0, false},
        {Tool::convert, u"переконвертируй"_s, {}, 0, false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.command.toStdString());
        const Step step = filled(row.tool, row.command);
        EXPECT_EQ(step.options.format, row.format);
        EXPECT_EQ(step.options.count, row.count);
        EXPECT_EQ(step.options.captions, row.captions);
    }
}

TEST(StepOptionsFillTest, ALinkNamesItsFolderQuotedOrLooseButNotAPointingWord)
{
    // loose marks a name picked out of unquoted words; it stays false for a quoted name and when
    // no name is found.
    const struct {
        QString typed;
        QString name;
        bool loose;
    } table[] = {
        {u"ссылка на папку «Рендеры»"_s, u"Рендеры"_s, false},
        {u"ссылка на папку рендеры"_s, u"рендеры"_s, true},
        {u"ссылка на папку выше"_s, {}, false},
        {u"Link to the Client Renders folder"_s, u"Client Renders"_s, true},
        {u"link to this folder"_s, {}, false},
        {u"скинь ссылку на файл"_s, {}, false},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.typed.toStdString());
        const Step step = filled(Tool::copyLink, row.typed);
        EXPECT_EQ(step.options.linkFolder, row.name);
        EXPECT_EQ(step.options.linkFolderLoose, row.loose);
    }
}

TEST(StepOptionsFillTest, CommentsKeepTheTextAsTypedAndTheirMode)
{
    // A quoted part wins over the words around it, so the second row gives just "цвет". Unquoted
    // text loses its closing full stop. The clear row still fills text with the words that follow,
    // so mode is what tells clearing from setting.
    const struct {
        QString typed;
        QString text;
        QString mode;
    } table[] = {
        {u"комментарий: Готово к сдаче."_s, u"Готово к сдаче"_s, u"set"_s},
        {u"добавь комментарий: проверить «цвет» завтра"_s, u"цвет"_s, u"append"_s},
        {u"add comment Needs review for the client"_s, u"Needs review"_s, u"append"_s},
        {u"удали комментарий у этих файлов"_s, u"у этих файлов"_s, u"clear"_s},
        {u"замени комментарий"_s, {}, u"set"_s},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.typed.toStdString());
        const Step step = filled(Tool::comment, row.typed);
        EXPECT_EQ(step.options.text, row.text);
        EXPECT_EQ(step.options.mode, row.mode);
    }
}

TEST(StepOptionsFillTest, AFieldStepTakesNameAndValueAndOnlyCreatesAFieldWithoutAValue)
{
    // With no field named, the tag word itself becomes the field: "метку" gives Метка and "label"
    // gives Label.
    const struct {
        QString typed;
        QString field;
        QString value;
    } table[] = {
        {u"поставь метку «срочно»"_s, u"Метка"_s, u"срочно"_s},
        {u"поле «Клиент» = «Альфа»"_s, u"Клиент"_s, u"Альфа"_s},
        {u"создай поле Статус"_s, u"Статус"_s, {}},
        {u"поле Статус и заполни его «Готово»"_s, u"Статус"_s, u"Готово"_s},
        {u"set field Owner to Ann for all files"_s, u"Owner"_s, u"Ann"_s},
        {u"label Urgent"_s, u"Label"_s, u"Urgent"_s},
    };
    for (const auto& row : table) {
        SCOPED_TRACE(row.typed.toStdString());
        const Step step = filled(Tool::setField, row.typed);
        EXPECT_EQ(step.options.field, row.field);
        EXPECT_EQ(step.options.text, row.value);
        EXPECT_EQ(step.source, row.value.isEmpty() ? Source::none : Source::match);
    }
    // After "этим" the tag word points back; nothing is assigned.
    EXPECT_FALSE(tagAssignment(u"пометь этим тегом важное"_s));
    EXPECT_FALSE(tagAssignment(u"tag them"_s));

    QList<Step> creating{Step(Tool::setField)};
    // Set beforehand so that its removal can be seen: a step that just creates a field must not
    // carry a file match along.
    creating.front().match.names = {u"*.psd"_s};
    fillOptions(creating, u"создай поле статус"_s, u"создай поле Статус"_s);
    EXPECT_TRUE(creating.front().match.isEmpty());
}

TEST(StepOptionsFillTest, AShareStepListsTheServicesWhenTheCommandNamesMoreThanOne)
{
    const Step two = filled(Tool::share, u"залей на дропбокс или гугл драйв, только не через mega"_s);
    EXPECT_FALSE(two.options.share);
    // The extra parentheses keep the comma inside the braces from splitting the macro argument.
    EXPECT_EQ(two.options.shareChoices, (QList<ShareDestination>{ShareDestination::dropbox,
                                                                 ShareDestination::googleDrive}));
    EXPECT_EQ(two.options.shareRejected, QList<ShareDestination>{ShareDestination::mega});

    const Step one = filled(Tool::share, u"upload the downloaded video to box"_s);
    EXPECT_EQ(one.options.share, ShareDestination::box);
    EXPECT_TRUE(one.options.shareChoices.isEmpty());
    EXPECT_TRUE(one.options.downloadedVideo);

    // The model's values never survive.
    QList<Step> steps{Step(Tool::share)};
    // Seeds a service that the command does not name; without it the checks below would also pass
    // if fillOptions did nothing.
    steps.front().options.share = ShareDestination::s3;
    fillOptions(steps, u"поделись"_s, u"поделись"_s);
    EXPECT_FALSE(steps.front().options.share);
    EXPECT_TRUE(steps.front().options.shareChoices.isEmpty());
}

TEST(StepOptionsFillTest, QuotedTextsComeInOrderFromEveryKindOfQuote)
{
    // The mark “ opens a span in “c” but closes one in „d“, so pairing has to depend on the mark
    // that opened the span.
    EXPECT_EQ(quotedTexts(u"«a» \"b\" “c” „d“ „e”"_s),
              (QStringList{u"a"_s, u"b"_s, u"c"_s, u"d"_s, u"e"_s}));
    EXPECT_TRUE(quotedTexts(u"«» \"\""_s).isEmpty());
}

} // namespace
} // namespace tarnwick::Agent
