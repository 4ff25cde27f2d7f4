/*
 * Checks how the share history and its length limit are read from and written to a settings file.
 * A test writes JSON to a new file, opens it as a Defaults store and passes the store to the
 * SharedItem functions. The history is a JSON array kept as encoded data inside the settings, so
 * reading it means decoding the settings first and the array second.
 */
#include "platform/store/Defaults.h"
#include "remote/sharing/SharedItem.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

// A settings file whose history holds the JSON array `entries` as data.
QByteArray withHistory(const QByteArray& entries)
{
    // Base64 keeps the quotes of the inner JSON from ending the outer string.
    return "{\"shareHistory\": {\"$data\": \"" + entries.toBase64() + "\"}}";
}

class ShareHistoryStoreTest : public TempFolderTest {
protected:
    Defaults& storeWith(const QByteArray& json)
    {
        // The count of stores numbers the files, d0.json, d1.json and so on, so two stores in one
        // test do not share a file.
        stores.push_back(std::make_unique<Defaults>(temp.file(QStringLiteral("d%1.json").arg(stores.size()), json)));
        return *stores.back();
    }

    // Holding pointers keeps a store at its address when the vector grows, so references returned
    // earlier by storeWith stay valid until the test ends.
    std::vector<std::unique_ptr<Defaults>> stores;
};

const char* const kFull = R"({"id": "0F8FAD5B-D9CB-469F-A165-70867728950E", "name": "a.mov", "link": "https://l/1",
                              "date": 763635933.25, "place": "Drive", "paths": ["/home/me/a.mov"]})";
const char* const kNoPaths = R"({"id": "7C9E6679-7425-40DE-944B-E07FC1F90AE7", "name": "b", "link": "https://l/2",
                                 "date": 763635000, "place": "MEGA"})";
// Lacks both paths and place. The entry above shows that missing paths are accepted, so a refusal
// of this one is due to place.
const char* const kNoPlace = R"({"id": "7C9E6679-7425-40DE-944B-E07FC1F90AE7", "name": "b", "link": "https://l/2",
                                 "date": 763635000})";

} // namespace

TEST_F(ShareHistoryStoreTest, AStoredHistoryReadsBackWholeOrNotAtAll)
{
    const QList<SharedItem> read =
        SharedItem::loadHistory(storeWith(withHistory(QByteArray("[") + kFull + "," + kNoPaths + "]")));
    ASSERT_EQ(read.size(), 2);
    EXPECT_EQ(read[0].place, QStringLiteral("Drive"));
    EXPECT_EQ(read[0].paths, QStringList{QStringLiteral("/home/me/a.mov")});
    EXPECT_EQ(read[1].paths, std::nullopt);

    // The first entry is complete, yet the faulty second one empties the whole result.
    EXPECT_TRUE(SharedItem::loadHistory(storeWith(withHistory(QByteArray("[") + kFull + "," + kNoPlace + "]")))
                    .isEmpty());
    // Valid JSON, but an object where the history must be an array.
    EXPECT_TRUE(SharedItem::loadHistory(storeWith(withHistory("{}"))).isEmpty());
    EXPECT_TRUE(SharedItem::loadHistory(storeWith(R"({"shareHistory": "[]"})")).isEmpty()) << "text is no data";
    EXPECT_TRUE(SharedItem::loadHistory(storeWith("{}")).isEmpty());
}

TEST_F(ShareHistoryStoreTest, ASavedHistoryComesBackEqual)
{
    const QList<SharedItem> history =
        SharedItem::loadHistory(storeWith(withHistory(QByteArray("[") + kFull + "," + kNoPaths + "]")));
    Defaults& other = storeWith("{}");
    SharedItem::saveHistory(history, other);
    // The second store opens the same path, so the saved history has to be on disk before it is
    // read back.
    other.flush();
    Defaults reread(other.filePath());
    EXPECT_EQ(SharedItem::loadHistory(reread), history);
}

TEST_F(ShareHistoryStoreTest, TheLimitIsClampedAndThreeWhenNotStored)
{
    // The limit is held between 1 and 10: 0 rises to 1, 25 falls to 10 and 7 passes through.
    const std::pair<const char*, int> cases[] = {
        {R"({"shareHistoryLimit": 0})", 1}, {R"({"shareHistoryLimit": 25})", 10},
        {R"({"shareHistoryLimit": 7})", 7}, {R"({})", 3},
    };
    for (const auto& [json, limit] : cases)
        EXPECT_EQ(SharedItem::historyLimit(storeWith(json)), limit) << json;
}
