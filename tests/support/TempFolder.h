#pragma once

#include <QByteArray>
#include <QString>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace tarnwick::test {

// A private folder that is removed with everything in it at the end of a test.
class TempFolder {
public:
    TempFolder();

    const QString& path() const { return root_; }
    QString operator/(const QString& relative) const { return root_ + u'/' + relative; }

    // Creates a file (and the folders above it) holding `content`.
    QString file(const QString& relative, const QByteArray& content = {}) const;
    QString folder(const QString& relative) const;

private:
    QTemporaryDir dir_;
    QString root_;
};

// A test fixture that gives each test its own TempFolder as `temp`.
class TempFolderTest : public testing::Test {
protected:
    TempFolder temp;
};

} // namespace tarnwick::test
