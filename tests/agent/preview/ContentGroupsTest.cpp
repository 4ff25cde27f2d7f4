#include "agent/preview/ContentGroups.h"
#include "OrganizeFixture.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace Qt::StringLiterals;

namespace tarnwick::Agent {
namespace {

// Hand-made unit vectors stand in for the image model: a picture's vector is
// looked up by its name, and a name without one gets no answer.
class ContentGroupsTest : public test::OrganizeTest {
protected:
    void embedding(const QString& name, QList<float> vector) { vectors.insert(name, std::move(vector)); }

    // Installs the embedder and, if asked, the namer. Without a namer the groups are numbered
    // instead.
    void standIns(bool withNamer)
    {
        context.tools.contentThreshold = 0.7f;
        context.tools.embedder = [this](QUrl file) -> QCoro::Task<std::optional<QList<float>>> {
            // Noted before the lookup, so a picture without a vector still counts as looked at.
            embedded.append(file.fileName());
            const auto found = vectors.find(file.fileName());
            if (found == vectors.end())
                co_return std::nullopt;
            co_return QList<float>(*found); // a copy: the task takes what it returns
        };
        if (!withNamer)
            return;
        context.tools.groupNamer = [this](QList<QUrl> files, QString language) -> QCoro::Task<std::optional<QString>> {
            QStringList names;
            for (const QUrl& file : files)
                names.append(file.fileName());
            // Keeps the members in the order given, followed by the language, so one string shows
            // both what was asked and in which language.
            named.append(names.join(u',') + u' ' + language);
            // When the prepared answers run out, the namer behaves as if it had none.
            if (answers.isEmpty())
                co_return std::nullopt;
            co_return answers.takeFirst();
        };
    }

    QHash<QUrl, QString> grouped(const QList<QUrl>& files)
    {
        return test::runTask(contentGroups(files, context, progress));
    }

    QUrl at(const QString& name) const { return url(u"home/Job/"_s + name); }

    const ProgressReporter progress = [this](const QString& line) { lines.append(line); };
    QHash<QString, QList<float>> vectors;
    QStringList embedded;
    QStringList named;
    // Taken from the front, one per group; an empty optional plays a namer without an answer.
    QList<std::optional<QString>> answers;
};

TEST_F(ContentGroupsTest, WithoutPicturesNothingIsAsked)
{
    standIns(true);
    // Neither file is a picture, so both tools and the progress lines stay untouched.
    EXPECT_TRUE(grouped({at(u"a.pdf"_s), at(u"notes.txt"_s)}).isEmpty());
    EXPECT_TRUE(embedded.isEmpty());
    EXPECT_TRUE(named.isEmpty());
    EXPECT_TRUE(lines.isEmpty());
}

TEST_F(ContentGroupsTest, APictureAloneIsLookedAtButNeverNamed)
{
    standIns(true);
    embedding(u"a.jpg"_s, {1, 0});
    // A cluster of one is no group, so no "Naming group" line follows and the result is empty.
    EXPECT_TRUE(grouped({at(u"a.jpg"_s)}).isEmpty());
    EXPECT_EQ(embedded, QStringList{u"a.jpg"_s});
    EXPECT_TRUE(named.isEmpty());
    EXPECT_EQ(lines, QStringList{u"Looking at 1 of 1: a.jpg"_s});
}

TEST_F(ContentGroupsTest, AtMostFourHundredPicturesAreLookedAt)
{
    standIns(false);
    QList<QUrl> files;
    // One more than the limit. The progress total is 400, not 401, so the cut comes before the
    // counting.
    for (int i = 1; i <= 401; ++i)
        files.append(at(u"p%1.jpg"_s.arg(i)));
    EXPECT_TRUE(grouped(files).isEmpty());
    EXPECT_EQ(embedded.size(), 400);
    EXPECT_EQ(lines.size(), 400);
    EXPECT_EQ(lines.last(), u"Looking at 400 of 400: p400.jpg"_s);
}

TEST_F(ContentGroupsTest, LikenessExactlyAtTheThresholdJoins)
{
    standIns(false);
    // Likeness is the dot product of unit vectors: a with b gives 0.7 and joins, a with c gives
    // 0.69 and doesn't. The minus sign in c turns it away from b as well (about -0.03); with a
    // plus the two would be almost alike.
    embedding(u"a.jpg"_s, {1, 0});
    embedding(u"b.jpg"_s, {0.7f, std::sqrt(1 - 0.7f * 0.7f)});
    embedding(u"c.jpg"_s, {0.69f, -std::sqrt(1 - 0.69f * 0.69f)});
    const QHash<QUrl, QString> names = grouped({at(u"a.jpg"_s), at(u"b.jpg"_s), at(u"c.jpg"_s)});
    EXPECT_EQ(names, (QHash<QUrl, QString>{{at(u"a.jpg"_s), u"Group 1"_s}, {at(u"b.jpg"_s), u"Group 1"_s}}));
    EXPECT_EQ(lines.last(), u"Naming group 1 of 1…"_s);
}

// Clusters of 3, 2 and 1, largest first; the pictures stand mixed.
TEST_F(ContentGroupsTest, ClustersAreNamedLargestFirstAndClashesNumbered)
{
    // One axis per cluster: likeness is 1 within a cluster and 0 between them.
    embedding(u"b1.jpg"_s, {0, 1, 0});
    embedding(u"a1.jpg"_s, {1, 0, 0});
    embedding(u"a2.jpg"_s, {1, 0, 0});
    embedding(u"c1.jpg"_s, {0, 0, 1});
    embedding(u"b2.jpg"_s, {0, 1, 0});
    embedding(u"a3.jpg"_s, {1, 0, 0});
    // A picture of the smaller cluster stands first, so the order of names can't come from the
    // order of the files.
    const QList<QUrl> files{at(u"b1.jpg"_s), at(u"a1.jpg"_s), at(u"a2.jpg"_s), at(u"c1.jpg"_s),
                            at(u"b2.jpg"_s), at(u"a3.jpg"_s)};
    const QStringList naming{u"Naming group 1 of 2…"_s, u"Naming group 2 of 2…"_s};

    standIns(true);
    // Two languages are set, but the namer is to be asked in the first.
    context.languages = {u"cs"_s, u"en"_s};
    // The two differ only in case, which still clashes as folder names: the later one becomes
    // "beach 2".
    answers = {u"Beach"_s, u"beach"_s};
    const QHash<QUrl, QString> clash = grouped(files);
    // The first six lines report the six pictures looked at; naming starts after them.
    EXPECT_EQ(lines.mid(6), naming);
    EXPECT_EQ(named, (QStringList{u"a1.jpg,a2.jpg,a3.jpg cs"_s, u"b1.jpg,b2.jpg cs"_s}));
    EXPECT_EQ(clash.value(at(u"a3.jpg"_s)), u"Beach"_s);
    EXPECT_EQ(clash.value(at(u"b1.jpg"_s)), u"beach 2"_s);
    EXPECT_FALSE(clash.contains(at(u"c1.jpg"_s)));

    // An absent answer and one that names no folder both give the number.
    lines.clear();
    answers = {std::nullopt, u" ... "_s};
    const QHash<QUrl, QString> unanswered = grouped(files);
    EXPECT_EQ(unanswered.value(at(u"a1.jpg"_s)), u"Group 1"_s);
    EXPECT_EQ(unanswered.value(at(u"b2.jpg"_s)), u"Group 2"_s);

    // The naming lines are reported even when there is no namer to ask.
    context.tools.groupNamer = {};
    lines.clear();
    const QHash<QUrl, QString> numbered = grouped(files);
    EXPECT_EQ(lines.mid(6), naming);
    EXPECT_EQ(numbered.value(at(u"a2.jpg"_s)), u"Group 1"_s);
    EXPECT_EQ(numbered.value(at(u"b1.jpg"_s)), u"Group 2"_s);
    // Three and two pictures are grouped; "c1.jpg" has no entry at all.
    EXPECT_EQ(numbered.size(), 5);
}

TEST_F(ContentGroupsTest, APictureWithoutEmbeddingIsCountedButNotGrouped)
{
    standIns(false);
    embedding(u"a.jpg"_s, {1, 0});
    embedding(u"c.jpg"_s, {1, 0});
    // "b.jpg" has no vector. It still takes its place in "2 of 3", and its neighbours are grouped
    // across it.
    const QHash<QUrl, QString> names = grouped({at(u"a.jpg"_s), at(u"b.jpg"_s), at(u"c.jpg"_s)});
    EXPECT_EQ(lines.mid(0, 3), (QStringList{u"Looking at 1 of 3: a.jpg"_s, u"Looking at 2 of 3: b.jpg"_s,
                                            u"Looking at 3 of 3: c.jpg"_s}));
    EXPECT_EQ(names, (QHash<QUrl, QString>{{at(u"a.jpg"_s), u"Group 1"_s}, {at(u"c.jpg"_s), u"Group 1"_s}}));
}

// Through the organize preview: named groups become folders, the rest stay
// as unlike the others.
TEST_F(ContentGroupsTest, TheOrganizePreviewFilesTheContentGroups)
{
    const QUrl a = picture(u"home/Job/a.png"_s, 8, 8);
    const QUrl b = picture(u"home/Job/b.png"_s, 8, 8);
    const QUrl lone = picture(u"home/Job/lone.png"_s, 8, 8);
    const QUrl notes = file(u"home/Job/notes.pdf"_s);
    embedding(u"a.png"_s, {1, 0});
    embedding(u"b.png"_s, {1, 0});
    embedding(u"lone.png"_s, {0, 1});
    standIns(true);
    answers = {u"Dogs"_s};
    const auto [preview, handed] = organized(organizeStep(Grouping::content), {a, notes, lone, b});
    EXPECT_EQ(preview.groups, (QList<Group>{{folderURL(u"home/Job/Dogs"_s), {a, b}, false}}));
    // The PDF and the unlike picture end up in one list, which is why the warning counts 2 files.
    EXPECT_EQ(preview.skipped, (QStringList{u"notes.pdf"_s, u"lone.png"_s}));
    EXPECT_EQ(preview.warning, u"2 files unlike the others stay where they are."_s);
    EXPECT_EQ(preview.summary, u"Sort 2 files into 1 folder by content (selected)"_s);
    // Pictures are looked at in the order given, and the PDF is passed over.
    EXPECT_EQ(embedded, (QStringList{u"a.png"_s, u"lone.png"_s, u"b.png"_s}));
}

} // namespace
} // namespace tarnwick::Agent
