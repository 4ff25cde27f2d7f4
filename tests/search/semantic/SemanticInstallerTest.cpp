#include "search/semantic/SemanticInstaller.h"

#include "search/index/VisualIndex.h"
#include "search/semantic/PartSet.h"
#include "search/semantic/SemanticCatalog.h"
#include "search/semantic/SemanticModelFolder.h"
#include "support/EventLoop.h"
#include "support/TempHome.h"
#include "support/TinySigLip.h"

#include <gtest/gtest.h>

namespace tarnwick {
namespace {

using namespace Qt::StringLiterals;

class SemanticInstallerRemoveTest : public test::TempHomeTest {
protected:
    SemanticInstallerRemoveTest()
    {
        for (const SemanticModel::Manifest* model : {&base, &large}) {
            test::TinySigLip().install(*model);
            EXPECT_TRUE(SemanticModel::isInstalled(*model));
        }
        index.setVectors(u"/pictures/a.png"_s, {{std::nullopt, std::vector<float>(8, 0.5f)}}, base.key());
        index.setVectors(u"/pictures/b.png"_s, {{std::nullopt, std::vector<float>(8, 0.5f)}}, large.key());
        index.setParts(u"/pictures/a.png"_s, {{std::nullopt, QList<quint64>(168, 7), 512}}, PartSet::tag());
    }

    void remove(const SemanticModel::Manifest& model)
    {
        SemanticInstaller installer(model, index);
        ASSERT_TRUE(test::spinUntil([&] { return installer.installed(); }));
        installer.remove();
        ASSERT_TRUE(test::spinUntil([&] { return !installer.installed(); }));
        EXPECT_FALSE(SemanticModel::isInstalled(model));
        EXPECT_EQ(installer.installedBytes(), 0);
    }

    const SemanticModel::Manifest& base = SemanticModel::base();
    const SemanticModel::Manifest& large = SemanticModel::so400m();
    VisualIndex index{temp / u"index.sqlite"_s};
};

TEST_F(SemanticInstallerRemoveTest, RemovingTheLargeModelDropsOnlyItsVectors)
{
    remove(large);
    EXPECT_TRUE(index.vectorPaths(large.key()).isEmpty());
    EXPECT_EQ(index.vectorPaths(base.key()), QSet<QString>({u"/pictures/a.png"_s}));
    EXPECT_EQ(index.partPaths(PartSet::tag()), QSet<QString>({u"/pictures/a.png"_s})) << "the base model made them";
    EXPECT_TRUE(SemanticModel::isInstalled(base));
}

TEST_F(SemanticInstallerRemoveTest, RemovingTheBaseModelDropsItsVectorsAndEveryPartCode)
{
    remove(base);
    EXPECT_TRUE(index.vectorPaths(base.key()).isEmpty());
    EXPECT_TRUE(index.partPaths(PartSet::tag()).isEmpty());
    EXPECT_EQ(index.vectorPaths(large.key()), QSet<QString>({u"/pictures/b.png"_s}));
    EXPECT_TRUE(SemanticModel::isInstalled(large));
}

} // namespace
} // namespace tarnwick
