/*
 * Checks how the OpenAI key is saved, read, replaced and deleted through the Secret Service, and
 * that it doesn't end up in a file. Each test starts by removing any stored key, because the
 * session is shared and an item could remain from an earlier test. Without a running session the
 * tests are skipped.
 */
#include "llm/clients/OpenAIClient.h"

#include "platform/secrets/SecretStore.h"
#include "platform/store/Defaults.h"

#include "support/RunTask.h"
#include "support/SecretServiceSession.h"
#include "support/TempHome.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace tarnwick;
using namespace tarnwick::test;

namespace {

const QString kService = QString::fromLatin1(OpenAIClient::kKeyService);
const QString kAccount = QString::fromLatin1(OpenAIClient::kKeyAccount);

class OpenAIKeyTest : public TempHomeTest {
protected:
    void SetUp() override
    {
        const SecretServiceSession& session = SecretServiceSession::shared();
        // Must come before the deletion, which needs the service. Skipping in SetUp also keeps the
        // test body from running.
        if (!session.isRunning())
            GTEST_SKIP() << session.problem().toStdString();
        runTask(OpenAIClient::deleteKey(kService, kAccount));
    }

};

TEST_F(OpenAIKeyTest, AKeyIsSavedReadTrimmedReplacedAndDeletedInTheSecretService)
{
    EXPECT_EQ(runTask(OpenAIClient::readKey(kService, kAccount)), std::nullopt);
    EXPECT_TRUE(runTask(OpenAIClient::saveKey(" \tsk-first-key\n", kService, kAccount)));
    EXPECT_EQ(runTask(OpenAIClient::readKey(kService, kAccount)), "sk-first-key");
    // The account is part of the lookup, so a key saved under one account isn't found under
    // another.
    EXPECT_EQ(runTask(OpenAIClient::readKey(kService, "another-account")), std::nullopt);

    EXPECT_TRUE(runTask(OpenAIClient::saveKey("sk-second-key", kService, kAccount)));
    EXPECT_EQ(runTask(OpenAIClient::readKey(kService, kAccount)), "sk-second-key");

    runTask(OpenAIClient::deleteKey(kService, kAccount));
    EXPECT_EQ(runTask(OpenAIClient::readKey(kService, kAccount)), std::nullopt);
    // Deleting a key that is already gone must finish without an exception; SetUp relies on this
    // too.
    runTask(OpenAIClient::deleteKey(kService, kAccount));
}

TEST_F(OpenAIKeyTest, ABlankOrUnreadableKeyReadsAsNone)
{
    // The first value is empty once trimmed. The second holds 0xFF and 0xFE, bytes that don't
    // occur in UTF-8.
    for (const QByteArray& stored : {QByteArray(" \n\t"), QByteArray("sk-\xff\xfe")}) {
        // Bytes that are no UTF-8 can only come from another writer of the item.
        EXPECT_TRUE(runTask(SecretStore::write(kService, kAccount, stored)));
        EXPECT_EQ(runTask(OpenAIClient::readKey(kService, kAccount)), std::nullopt) << stored.toHex().constData();
    }
}

TEST_F(OpenAIKeyTest, TheKeyIsInNoSettingsOrOtherFile)
{
    const QByteArray key = "sk-never-on-disk-5f0c2a";
    ASSERT_TRUE(runTask(OpenAIClient::saveKey(QString::fromLatin1(key), kService, kAccount)));
    // Proves that the key really was stored; otherwise finding it in no file would show nothing.
    ASSERT_EQ(runTask(OpenAIClient::readKey(kService, kAccount)), QString::fromLatin1(key));
    // Writes out pending settings first, so that a key among them would be on disk for the search.
    Defaults::standard().flush();
    EXPECT_EQ(filesHolding(key), QStringList());
    runTask(OpenAIClient::deleteKey(kService, kAccount));
}

} // namespace
