// A folder's entries read into items by name, as a listing reads them, beside
// the items read from the entries' URLs.
#include "core/files/FileItem.h"

#include "platform/files/DirectoryContents.h"
#include "platform/files/FileSystemFaults.h"
#include "platform/files/NativePath.h"
#include "support/ByteFiles.h"
#include "support/UserXattrTest.h"

#include <QFile>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

class FileItemListingTest : public UserXattrTest {
protected:
    // The items of the folder's entries both ways: by name and by URL.
    std::pair<QList<FileItem>, QList<FileItem>> listedBothWays(const QString& folder) const
    {
        const DirectoryNames names = directoryNames(folder);
        QList<QUrl> urls;
        for (const QString& name : directoryContents(folder).names)
            urls.append(fileURL(folder + u'/' + name));
        return {FileItem::itemsIn(folder, names), FileItem::items(urls)};
    }

    void link(const char* target, const char* name) const
    {
        ASSERT_EQ(::symlink(target, QFile::encodeName(temp / QString::fromUtf8(name)).constData()), 0);
    }
};

// Refuses every listing of attribute names with one error number and counts
// how often it was asked.
class AttributeListingRefusal : public FileSystemFaults {
public:
    explicit AttributeListingRefusal(int code) : code_(code) {}

    int error(Call call, const QString&) override
    {
        if (call != Call::listAttributes)
            return 0;
        asked.fetch_add(1);
        return code_;
    }

    std::atomic<int> asked{0};

private:
    int code_;
};

} // namespace

TEST_F(FileItemListingTest, EntriesReadByNameEqualTheItemsOfTheirUrls)
{
    // Every kind of entry a folder holds, and enough plain files that the
    // workers share the listing.
    const QString folder = temp.folder("Listed");
    const ByteFiles bytes(folder);
    bytes.write(kLatin1Name, "latin-1");
    temp.file("Listed/.hidden", "listed.txt\n");
    temp.file("Listed/listed.txt");
    temp.file("Listed/.profile");
    temp.file("Listed/Café résumé.PDF", "pdf");
    temp.file("Listed/Отчёт 2.pptx");
    temp.file("Listed/写真 10.jpg");
    temp.folder("Listed/Folder");
    temp.folder("Listed/Tool.app");
    temp.file("Listed/Run.desktop");
    link("Folder", "Listed/to folder.jpg");
    link("nowhere", "Listed/dangling.mp4");
    const QString tagged = temp.file("Listed/tagged.txt");
    setRaw(tagged, "user.xdg.tags", "Red,Project");
    setRaw(tagged, "user.xdg.comment", "Final draft");
    for (int index = 0; index < 600; ++index)
        temp.file(QStringLiteral("Listed/file %1.%2").arg(index).arg(index % 2 ? "txt" : "png"));

    const auto [byName, byURL] = listedBothWays(folder);
    ASSERT_GT(byName.size(), FileItem::kParallelListing);
    ASSERT_EQ(byName.size(), byURL.size());
    for (qsizetype index = 0; index < byName.size(); ++index)
        ASSERT_EQ(byName[index], byURL[index]) << byURL[index].url.toString().toStdString();

    const auto named = [&](const QString& name) {
        return *std::find_if(byName.cbegin(), byName.cend(),
                             [&](const FileItem& item) { return item.name == name; });
    };
    EXPECT_EQ(named("tagged.txt").tags, (QStringList{"Red", "Project"}));
    EXPECT_EQ(named("tagged.txt").comment, "Final draft");
    EXPECT_TRUE(named("listed.txt").isHidden);
    EXPECT_TRUE(named("Tool.app").isPackage);
    EXPECT_TRUE(named("Run.desktop").isApplication);
    EXPECT_TRUE(named("to folder.jpg").isDirectory);
    EXPECT_TRUE(named("Café résumé.PDF").isDocument);
    EXPECT_EQ(nativePath(named(QStringLiteral("caf\uFFFD.txt")).url), bytes.native(kLatin1Name));
}

TEST_F(FileItemListingTest, AVolumeThatKeepsNoAttributesIsAskedOncePerListing)
{
    const QString tagged = temp.file("tagged.txt");
    setRaw(tagged, "user.xdg.tags", "Red");
    for (int index = 0; index < 4; ++index)
        temp.file(QStringLiteral("plain %1.txt").arg(index));
    const DirectoryNames names = directoryNames(temp.path());

    // Any other failure to list is asked again for each entry, and the tags
    // are still read where the listing failed.
    const struct {
        int code;
        int asked;
        QStringList tags;
    } cases[] = {
        {ENOTSUP, 1, {}},
        {EIO, 5, {"Red"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        AttributeListingRefusal refusal(c.code);
        const QList<FileItem> items = FileItem::itemsIn(temp.path(), names);
        EXPECT_EQ(refusal.asked.load(), c.asked);
        for (const FileItem& item : items)
            EXPECT_EQ(item.tags, item.name == u"tagged.txt" ? c.tags : QStringList()) << item.name.toStdString();
    }
}
