// Catalogue imports in the database: a good file loads with the input codes of its names; each
// kind of bad file is refused with its line numbers and loads nothing; a second import updates
// entries by code and keeps those it does not name, stopped ones stopped. The demo catalogues are
// added once.
#include "database/seed/catalogues.h"
#include "database/seed/diagnoses.h"
#include "host/services/catalogues/catalogueimport.h"
#include "host/services/text/inputcode.h"
#include "tests/support/testdatabase.h"

using namespace qnhost;

namespace {

// Seeds the diagnoses first, so that the "code of another kind" case finds I10 already in the
// catalogue. Load always passes the same file name and the user admin.
class CataloguesTest : public testdb::DbTest {
protected:
    void SetUp() override {
        DbTest::SetUp();
        qndb::SeedDiagnoses(*db);
    }
    CatalogueImportResult Load(const char* kind, const QByteArray& bytes) {
        CatalogueImport import(*db, codes);
        return import.Load(*FindCatalogueKind(QString::fromLatin1(kind)), bytes, QStringLiteral("test.csv"),
                           QStringLiteral("admin"));
    }
    QVariant Scalar(const QString& sql, const QVariantList& values = {}) {
        return db->Run(sql, values).Value(0, 0);
    }
    int Count(const char* table) {
        return Scalar(QStringLiteral("SELECT COUNT(*) FROM %1").arg(QString::fromLatin1(table))).toInt();
    }

    InputCodes codes;
};

TEST_P(CataloguesTest, AGoodFileLoadsWithTheInputCodesOfItsNames) {
    // The file starts with a UTF-8 byte order mark, has a quoted field containing a comma, leaves
    // a note empty and ends with a blank line. Only the two data rows count, so the total reported
    // is 2.
    const QByteArray file = "\xEF\xBB\xBF"
                            "name,code,note\r\n"
                            "阑尾切除术,47.09,\"开腹, 常规\"\r\n"
                            "腹腔镜下胆囊切除术,51.23,\r\n"
                            "\r\n";
    std::vector<qint64> told;
    CatalogueImport import(*db, codes);
    const CatalogueImportResult result =
        import.Load(*FindCatalogueKind(QStringLiteral("operations")), file, QStringLiteral("ops.csv"),
                    QStringLiteral("admin"), [&](qint64 done, qint64 total) {
                        EXPECT_EQ(total, 2);
                        told.push_back(done);
                    });
    ASSERT_TRUE(result.loaded) << result.errors.join(u'\n').toStdString();
    EXPECT_EQ(result.added, 2);
    EXPECT_EQ(told.back(), 2);
    const qndb::RowSet row =
        db->Run(QStringLiteral("SELECT BAK05, Kind, ABBRP, ABBRW, Stopped FROM BAK1 WHERE BAK02 = '47.09'"));
    ASSERT_EQ(row.RowCount(), 1);
    EXPECT_EQ(row.Value(0, 0).toString(), QStringLiteral("阑尾切除术"));
    // Operations are stored with Kind "O". ABBRP holds the initials of the name's sounds, and
    // ABBRW must equal what the fixture's InputCodes gives for kind 2.
    EXPECT_EQ(row.Value(0, 1).toString(), QStringLiteral("O"));
    EXPECT_EQ(row.Value(0, 2).toString(), QStringLiteral("LWQCS"));
    EXPECT_EQ(row.Value(0, 3).toString(), codes.Code(QStringLiteral("阑尾切除术"), 2, false));
    EXPECT_EQ(row.Value(0, 4).toInt(), 0);
    // One import writes one audit row, keyed "import:" followed by the kind letter and carrying
    // the importing user.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Audit WHERE TableName = 'BAK1' AND "
                                    "RecordKey = 'import:O' AND UserName = 'admin'"))
                  .toInt(),
              1);
}

TEST_P(CataloguesTest, BadFilesAreRefusedWithTheirLinesAndLoadNothing) {
    struct Case {
        const char* what;
        QByteArray file;
        QStringList expected; // every error, in order, starts as one of these
    };
    const QByteArray gbk = "code,name\n47.09,\xC0\xBB\xCE\xB2\n"; // 阑尾 in GBK
    const Case cases[] = {
        {"wrong encoding", gbk, {QStringLiteral("第2行: 不是UTF-8编码")}},
        {"no header columns", "编号,名字\n47.09,阑尾切除术\n", {QStringLiteral("第1行: 表头应有")}},
        {"missing column", "code,name\n47.09,阑尾切除术\n51.23\n", {QStringLiteral("第3行: 缺少列")}},
        {"empty code and name",
         "code,name\n47.09,阑尾切除术\n ,胆囊切除术\n51.23,\n",
         {QStringLiteral("第3行: 编码为空"), QStringLiteral("第4行: 名称为空")}},
        {"duplicate code",
         "code,name\n47.09,阑尾切除术\n51.23,胆囊切除术\n47.09,阑尾切除\n",
         {QStringLiteral("第4行: 编码[47.09]与第2行重复")}},
        {"code of another kind",
         "code,name\n47.09,阑尾切除术\ni10,高血压病\n",
         {QStringLiteral("第3行: 编码[I10]已是另一类目录的条目(原发性高血压")}},
        {"open quote", "code,name\n47.09,\"阑尾切除术\n", {QStringLiteral("第2行: 引号不成对")}},
        {"empty file", "", {QStringLiteral("文件为空")}},
    };
    const int before = Count("BAK1");
    for (const Case& c : cases) {
        const CatalogueImportResult result = Load("operations", c.file);
        EXPECT_FALSE(result.loaded) << c.what;
        ASSERT_EQ(result.errors.size(), c.expected.size())
            << c.what << ": " << result.errors.join(u'\n').toStdString();
        for (int i = 0; i < c.expected.size(); ++i)
            EXPECT_TRUE(result.errors[i].startsWith(c.expected[i]))
                << c.what << ": " << result.errors[i].toStdString();
        EXPECT_EQ(Count("BAK1"), before) << c.what;
    }
    EXPECT_EQ(
        Scalar(QStringLiteral("SELECT COUNT(*) FROM Sys_Audit WHERE RecordKey LIKE 'import:%'")).toInt(), 0);
}

TEST_P(CataloguesTest, AReimportUpdatesByCodeAndKeepsWhatItDoesNotName) {
    // The second import names 51.23 again with a new name, adds 74.1 and leaves 47.09 out.
    ASSERT_TRUE(Load("operations", "code,name\n47.09,阑尾切除术\n51.23,腹腔镜胆囊切除术\n").loaded);
    const qint64 id = Scalar(QStringLiteral("SELECT BAK01 FROM BAK1 WHERE BAK02 = '51.23'")).toLongLong();
    db->Run(QStringLiteral("UPDATE BAK1 SET Stopped = 1 WHERE BAK02 = '51.23'"));

    const CatalogueImportResult again =
        Load("operations", "code,name\n51.23,腹腔镜下胆囊切除术\n74.1,子宫下段剖宫产术\n");
    ASSERT_TRUE(again.loaded) << again.errors.join(u'\n').toStdString();
    EXPECT_EQ(again.added, 1);
    EXPECT_EQ(again.updated, 1);
    const qndb::RowSet row =
        db->Run(QStringLiteral("SELECT BAK01, BAK05, ABBRP, Stopped FROM BAK1 WHERE BAK02 = '51.23'"));
    // The updated entry keeps its id and its Stopped flag, gets the new name, and has its initials
    // recomputed from the new name.
    EXPECT_EQ(row.Value(0, 0).toLongLong(), id);
    EXPECT_EQ(row.Value(0, 1).toString(), QStringLiteral("腹腔镜下胆囊切除术"));
    EXPECT_EQ(row.Value(0, 2).toString(), QStringLiteral("FQJXDNQCS"));
    EXPECT_EQ(row.Value(0, 3).toInt(), 1);
    // The three operations are 47.09, which the second file did not name, 51.23 and 74.1.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM BAK1 WHERE Kind = 'O'")).toInt(), 3);

    const CatalogueImportResult same = Load("operations", "code,name\n74.1,子宫下段剖宫产术\n");
    // Importing an entry that matches what is stored counts it as unchanged.
    EXPECT_EQ(same.unchanged, 1);
}

TEST_P(CataloguesTest, AllergensLoadIntoTheClinicalItems) {
    // Allergens go to the clinical items table (BBX1) with Kind "G" and get their initials as
    // well.
    ASSERT_TRUE(Load("allergens", "code,name\nG001,青霉素\nG002,头孢菌素类\n").loaded);
    const qndb::RowSet row =
        db->Run(QStringLiteral("SELECT BBX05, Kind, ABBRP FROM BBX1 WHERE BBX02 = 'G001'"));
    EXPECT_EQ(row.Value(0, 0).toString(), QStringLiteral("青霉素"));
    EXPECT_EQ(row.Value(0, 1).toString(), QStringLiteral("G"));
    EXPECT_EQ(row.Value(0, 2).toString(), QStringLiteral("QMS"));
}

TEST_P(CataloguesTest, TheDemoCataloguesAreAddedOnceWithTheirInputCodes) {
    // The returned count is the number of entries added. A second call adds nothing because every
    // entry is already present.
    const int added = qndb::SeedCatalogues(
        *db, [this](const QString& text, int kind) { return codes.Code(text, kind, false); });
    EXPECT_GT(added, 300);
    EXPECT_EQ(qndb::SeedCatalogues(*db), 0);
    for (const char* kind : {"D", "M", "B", "Z", "Y", "O"})
        EXPECT_GT(
            Scalar(QStringLiteral("SELECT COUNT(*) FROM BAK1 WHERE Kind = ?"), {QString::fromLatin1(kind)})
                .toInt(),
            5)
            << kind;
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ABBRP FROM BAK1 WHERE BAK02 = '74.1'")).toString(),
              QStringLiteral("ZGXDPGCS"));
    // The first diagnoses had their initials only.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT ABBRW FROM BAK1 WHERE BAK02 = 'I10'")).toString(),
              codes.Code(QStringLiteral("原发性高血压"), 2, false));
    EXPECT_GT(Count("BBX1"), 50);
    // A CAM1 row named 冠心病 is linked to the catalogue entry with code I25.1.
    EXPECT_EQ(
        Scalar(QStringLiteral(
                   "SELECT b.BAK02 FROM CAM1 c JOIN BAK1 b ON b.BAK01 = c.BAK01 WHERE c.CAM04 = '冠心病'"))
            .toString(),
        QStringLiteral("I25.1"));
}

QN_DB_TEST_SUITE(CataloguesTest);

} // namespace
