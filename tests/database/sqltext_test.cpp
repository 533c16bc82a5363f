// Reading statement texts: parameters only in code, idioms translated, literals untouched.

#include "database/engine/sqltext.h"

#include <gtest/gtest.h>

using namespace qndb;

TEST(SqlTextTest, ParametersAreFoundOnlyInCode) {
    const QString sql =
        QStringLiteral("select * from VBL1 where VBL18 between '2024-01-01 00:00:00' and :ToDate "
                       "and VAA01 = :VAA01 -- :NotThis\n and x::int = 1 and [a:b] = :VAA01");
    EXPECT_EQ(sqltext::ParameterNames(sql), (QStringList{"ToDate", "VAA01", "VAA01"}));
    EXPECT_EQ(sqltext::WithPositionalParameters(sql),
              QStringLiteral("select * from VBL1 where VBL18 between '2024-01-01 00:00:00' and ? "
                             "and VAA01 = ? -- :NotThis\n and x::int = 1 and [a:b] = ?"));
}

TEST(SqlTextTest, IdiomsAreTranslatedOutsideLiterals) {
    struct Case {
        const char* in;
        const char* sqlite;
        const char* pg;
    } cases[] = {
        {"select Isnull(a.VAK01,0) from x a", "select COALESCE(a.VAK01,0) from x a",
         "select COALESCE(a.VAK01,0) from x a"},
        {"select isnull (b, 'Isnull(')", "select COALESCE(b, 'Isnull(')", "select COALESCE(b, 'Isnull(')"},
        {"SELECT dbo.[GetCreditLimit](0 , 1500)", "SELECT GetCreditLimit(0 , 1500)",
         "SELECT GetCreditLimit(0 , 1500)"},
        {"select [VAA05] from dbo.VAA1", "select VAA05 from VAA1", "select VAA05 from VAA1"},
        {"SELECT getdate()", "SELECT strftime('%Y-%m-%d %H:%M:%f','now','localtime')",
         "SELECT LOCALTIMESTAMP(3)"},
        {"SELECT a -- it's\nFROM t /* x's */WHERE b = '--'", "SELECT a \nFROM t  WHERE b = '--'",
         "SELECT a \nFROM t  WHERE b = '--'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(sqltext::Translate(QString::fromUtf8(c.in), Backend::SQLite), QString::fromUtf8(c.sqlite))
            << c.in;
        EXPECT_EQ(sqltext::Translate(QString::fromUtf8(c.in), Backend::PostgreSQL), QString::fromUtf8(c.pg))
            << c.in;
    }
}

TEST(SqlTextTest, ReplicaMarkAnywhere) {
    EXPECT_TRUE(sqltext::UsesReplica(QStringLiteral("select 1 --UseSlave")));
    EXPECT_TRUE(sqltext::UsesReplica(QStringLiteral("/* --UseSlave */ select 1")));
    EXPECT_FALSE(sqltext::UsesReplica(QStringLiteral("select 1 -- UseSlave")));
}

TEST(SqlTextTest, PlainIdentifiers) {
    EXPECT_TRUE(sqltext::IsPlainIdentifier(QStringLiteral("VBN01")));
    EXPECT_FALSE(sqltext::IsPlainIdentifier(QStringLiteral("VBN1; drop table x")));
    EXPECT_FALSE(sqltext::IsPlainIdentifier(QStringLiteral("1abc")));
    EXPECT_FALSE(sqltext::IsPlainIdentifier(QString()));
}
