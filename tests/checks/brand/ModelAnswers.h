#pragma once

#include <QByteArray>
#include <QJsonDocument>
#include <QJsonObject>

#include <gtest/gtest.h>

namespace tarnwick::test {

// A model's answer as its JSON text; a text that is no object fails the
// test that wrote it.
inline QJsonObject modelAnswer(const QByteArray& json)
{
    QJsonParseError error{};
    const QJsonDocument document = QJsonDocument::fromJson(json, &error);
    EXPECT_TRUE(document.isObject()) << error.errorString().toStdString() << ": " << json.toStdString();
    return document.object();
}

} // namespace tarnwick::test
