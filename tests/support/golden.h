#pragma once
// A text against its golden file under tests/golden/ (QN_UPDATE_GOLDEN=1 writes it anew after a
// deliberate change, and the diff shows what changed).

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QString>
#include <gtest/gtest.h>

inline void ExpectGolden(const QString& relativePath, const QString& text, bool mayWrite = true) {
    const QString path = QStringLiteral(QN_TEST_SOURCE_DIR "/tests/golden/") + relativePath;
    QFile file(path);
    if (mayWrite && qEnvironmentVariableIsSet("QN_UPDATE_GOLDEN")) {
        QDir().mkpath(QFileInfo(path).absolutePath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
        file.write(text.toUtf8());
        file.close();
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    EXPECT_EQ(text, QString::fromUtf8(file.readAll())) << relativePath.toStdString();
}
