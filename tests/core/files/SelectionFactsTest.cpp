#include "core/files/SelectionFacts.h"

#include "core/files/FinderComment.h"
#include "core/listing/DisplayRows.h"
#include "platform/files/NativePath.h"

#include "support/UserXattrTest.h"

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

using SelectionFactsTest = UserXattrTest;

// A tab's rows: the parent row, then a, b and c as listed. The facts of the
// selected rows are those of the files among them: the parent row is no file
// of the selection, whichever rows come with it.
TEST_F(SelectionFactsTest, TheSelectedRowsAreReadWithoutTheParentRow)
{
    const QString a = temp.file(QStringLiteral("sf/a"), "a");
    const QString b = temp.file(QStringLiteral("sf/b"), "bb");
    const QString c = temp.file(QStringLiteral("sf/c"), "ccc");
    setRaw(a, "user.xdg.tags", "Red");
    setRaw(b, "user.xdg.tags", "Red,Work");
    ASSERT_TRUE(writeFinderComment(QStringLiteral("note"), a));
    ASSERT_TRUE(writeFinderComment(QStringLiteral("note"), b));
    FileItem parent(fileURL(temp.path()));
    parent.isParentLink = true;
    const DisplayRows rows(parent, FileItem::items({fileURL(a), fileURL(b), fileURL(c)}), {0, 1, 2});

    const struct {
        std::vector<qsizetype> selected;
        QStringList paths;
        QStringList allTags;
        QSet<QString> commonTags;
        QString comment;
        bool status;
    } cases[] = {
        {{0, 1, 2}, {a, b}, {u"Red"_qs, u"Work"_qs}, {u"Red"_qs}, u"note"_qs, false},
        {{1, 2, 3}, {a, b, c}, {u"Red"_qs, u"Work"_qs}, {}, QString(), false},
        // One file besides the parent row has its owner and mode read.
        {{0, 3}, {c}, {}, {}, QString(), true},
        {{0}, {}, {}, {}, QString(), false},
    };
    for (const auto& expected : cases) {
        SCOPED_TRACE(expected.paths.join(u',').toStdString());
        const SelectionFacts facts = SelectionFacts::read(rows.itemRowsAt(expected.selected).itemAddresses());
        EXPECT_EQ(facts.paths, expected.paths);
        EXPECT_EQ(facts.identities.size(), expected.paths.size());
        EXPECT_EQ(facts.allTags, expected.allTags);
        EXPECT_EQ(facts.commonTags, expected.commonTags);
        EXPECT_EQ(facts.comment, expected.comment);
        EXPECT_EQ(facts.status.has_value(), expected.status);
    }
}

} // namespace
