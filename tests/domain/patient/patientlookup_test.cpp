// Finding a patient at the counter: each way of looking, on a few hundred made-up patients,
// finds through the register's list exactly the patients a plain scan finds; typed quotes,
// percent signs and SQL find only themselves; the name keys follow every write of a name.
#include "host/demodata/demodatawriter.h"
#include "package/features/patient/patientlookup.h"
#include "package/features/patient/patientregister.h"
#include "tests/domain/patient/patientindexfixture.h"

#include <QSet>
#include <algorithm>

namespace {

TEST(PatientLookup, ThePrefixEndsJustPastEveryTextStartingWithIt) {
    struct Case {
        const char* prefix;
        const char* end;
    } cases[] = {{"ZS", "ZT"}, {"张", "弡"}, {"欧阳", "欧阴"}, {"Z9", "Z:"}, {"", ""}};
    for (const Case& c : cases)
        EXPECT_EQ(TPatientLookup::PrefixEnd(QString::fromUtf8(c.prefix)), QString::fromUtf8(c.end))
            << c.prefix;
    // A character beyond the basic plane is raised as one character.
    EXPECT_EQ(TPatientLookup::PrefixEnd(QString::fromUcs4(U"𠀀", 1)), QString::fromUcs4(U"𠀁", 1));
    EXPECT_EQ(TPatientLookup::Condition(TPatientLookupWay::IdNumber, QStringLiteral("  ")),
              QStringLiteral(" and 1=0"));
}

class PatientLookupTest : public PatientIndexDeskTest {
protected:
    void SetUp() override {
        PatientIndexDeskTest::SetUp();
        qndemo::DemoDataWriter writer(Db(), 7);
        writer.Batch = 150;
        writer.Write({400, 150, 100});
        const qndb::RowSet rows = Db().Run(
            QStringLiteral("SELECT VAA01, VAA05, ABBRP, VAA15, VAA34, VAA35, VAA02, VAA65, VAA04 FROM VAA1"));
        for (int i = 0; i < rows.RowCount(); ++i) {
            Patient p;
            p.id = rows.Value(i, 0).toLongLong();
            for (int f = 0; f < 8; ++f)
                p.fields[f] = rows.Value(i, f + 1).toString();
            all.append(p);
        }
    }
    struct Patient {
        qint64 id = 0;
        QString
            fields[8]; // name, pinyin, identity, home phone, mobile, member card, visit card, inpatient no
    };
    // What the register's list ("所有病人") finds.
    QSet<qint64> Found(TPatientLookupWay way, const QString& text) {
        TMemTable list;
        TPatientRegister::LoadList(list, 0, TPatientLookup::Condition(way, text));
        QSet<qint64> ids;
        const int id = list.FieldIndex(QStringLiteral("VAA01"));
        for (int i = 0; i < list.RowCount(); ++i)
            ids.insert(list.RowValue(i, id).toLongLong());
        return ids;
    }
    // What the look-up's pages find, three patients a page: each once, in the order of the field a
    // prefix reads (then of the patient), in patient order for the others.
    QSet<qint64> Paged(TPatientLookupWay way, const QString& text) {
        TMemTable list;
        bool more = TPatientLookup::LoadPage(list, way, text, 0, 3);
        while (more)
            more = TPatientLookup::LoadPage(list, way, text, TPatientLookup::LastListed(list), 3);
        QList<qint64> ids;
        QList<std::pair<QString, qint64>> keys;
        const int id = list.FieldIndex(QStringLiteral("VAA01"));
        const int field = list.FieldIndex(way == TPatientLookupWay::PinyinPrefix ? QStringLiteral("ABBRP")
                                          : way == TPatientLookupWay::NamePrefix ? QStringLiteral("VAA05")
                                                                                 : QStringLiteral("VAA01"));
        for (int i = 0; id >= 0 && i < list.RowCount(); ++i) {
            ids.append(list.RowValue(i, id).toLongLong());
            const QVariant key = list.RowValue(i, field);
            keys.append({field == id ? QString() : key.toString(), ids.last()});
        }
        EXPECT_TRUE(std::is_sorted(keys.begin(), keys.end(), [](const auto& a, const auto& b) {
            // the database's order of text: by UTF-8 bytes
            return std::pair(a.first.toUtf8(), a.second) < std::pair(b.first.toUtf8(), b.second);
        })) << text.toStdString();
        const QSet<qint64> set(ids.begin(), ids.end());
        EXPECT_EQ(set.size(), ids.size()) << text.toStdString();
        return set;
    }
    // What looking at every patient finds.
    QSet<qint64> Scanned(TPatientLookupWay way, const QString& typed) {
        const QString text = typed.trimmed();
        QSet<qint64> ids;
        for (const Patient& p : all) {
            const auto& f = p.fields;
            bool hit = false;
            switch (way) {
            case TPatientLookupWay::PinyinPrefix:
                hit = f[1].startsWith(text.toUpper());
                break;
            case TPatientLookupWay::NamePrefix:
                hit = f[0].startsWith(text);
                break;
            case TPatientLookupWay::NameContains:
                hit = f[0].contains(text);
                break;
            case TPatientLookupWay::IdNumber:
                hit = f[2] == text.toUpper();
                break;
            case TPatientLookupWay::Phone:
                hit = f[3] == text || f[4] == text;
                break;
            case TPatientLookupWay::MemberCard:
                hit = f[5] == text;
                break;
            case TPatientLookupWay::VisitCard:
                hit = f[6] == text;
                break;
            case TPatientLookupWay::InpatientNo:
                hit = f[7] == text;
                break;
            }
            if (hit && !text.isEmpty())
                ids.insert(p.id);
        }
        return ids;
    }
    QList<Patient> all;
};

TEST_P(PatientLookupTest, EveryWayFindsWhatAScanFinds) {
    const QStringList hostile = {QStringLiteral("' or 1=1 --"), QStringLiteral("%"), QStringLiteral("_"),
                                 QStringLiteral("王'"), QStringLiteral("\\")};
    struct Way {
        TPatientLookupWay way;
        int field;
        int length; // the start of the field typed; 0: all of it
    } ways[] = {{TPatientLookupWay::PinyinPrefix, 1, 2}, {TPatientLookupWay::NamePrefix, 0, 1},
                {TPatientLookupWay::NameContains, 0, 0}, {TPatientLookupWay::IdNumber, 2, 0},
                {TPatientLookupWay::Phone, 4, 0},        {TPatientLookupWay::MemberCard, 5, 0},
                {TPatientLookupWay::VisitCard, 6, 0},    {TPatientLookupWay::InpatientNo, 7, 0}};
    for (const Way& w : ways) {
        QStringList keys = hostile;
        for (int i = 0; i < all.size(); i += 37) {
            const QString value = all[i].fields[w.field];
            if (value.isEmpty())
                continue;
            keys.append(w.length > 0 ? value.left(w.length) : value);
            if (w.way == TPatientLookupWay::NameContains) // the last one or two characters
                keys.append(value.right(i % 2 + 1));
        }
        int hits = 0;
        for (const QString& key : keys) {
            const QSet<qint64> expected = Scanned(w.way, key);
            hits += expected.isEmpty() ? 0 : 1;
            EXPECT_EQ(Found(w.way, key), expected)
                << TPatientLookup::Name(w.way).toStdString() << " " << key.toStdString();
            EXPECT_EQ(Paged(w.way, key), expected)
                << TPatientLookup::Name(w.way).toStdString() << " " << key.toStdString();
        }
        EXPECT_GT(hits, 0) << TPatientLookup::Name(w.way).toStdString();
    }
}

// A text with a NUL or half a surrogate pair finds what the text without them finds: never
// everyone, never an error; a name holding "%" and a digit is that name.
TEST_P(PatientLookupTest, InvalidCodeUnitsAreDroppedBeforeALookUp) {
    Db().Run(QStringLiteral("INSERT INTO VAA1(VAA01, VAA05, ABBRP) VALUES(990002, '王%1号', 'W1H')"));
    const QString name = all.isEmpty() ? QStringLiteral("王") : all.first().fields[0].left(1);
    for (const TPatientLookupWay way : {TPatientLookupWay::NamePrefix, TPatientLookupWay::NameContains,
                                        TPatientLookupWay::PinyinPrefix, TPatientLookupWay::IdNumber}) {
        SCOPED_TRACE(TPatientLookup::Name(way).toStdString());
        EXPECT_TRUE(Found(way, QString(QChar(0xD800))).isEmpty());
        EXPECT_TRUE(Found(way, QString(QChar(0xDC00)) + QChar(u'\0')).isEmpty());
        EXPECT_EQ(Found(way, name + QChar(0xD800)), Found(way, name));
        EXPECT_EQ(Found(way, name + QChar(u'\0')), Found(way, name));
        EXPECT_EQ(Paged(way, name + QChar(0xDBFF)), Found(way, name));
    }
    EXPECT_EQ(Found(TPatientLookupWay::NamePrefix, QStringLiteral("王%1")), QSet<qint64>{990002});
    // Words a missing script's text holds are nothing special in a search text.
    Db().Run(QStringLiteral("INSERT INTO VAA1(VAA01, VAA05, ABBRP) VALUES(990003, '不存在为空', 'BCZWK')"));
    EXPECT_EQ(Found(TPatientLookupWay::NameContains, QStringLiteral("不存在")), QSet<qint64>{990003});
    EXPECT_EQ(Found(TPatientLookupWay::NamePrefix, QStringLiteral("不存在为空")), QSet<qint64>{990003});
    EXPECT_EQ(Found(TPatientLookupWay::NameContains, QStringLiteral("%1号")), QSet<qint64>{990002});
}

TEST_P(PatientLookupTest, TheNameKeysFollowEveryWriteOfAName) {
    Db().Run(QStringLiteral("INSERT INTO VAA1(VAA01, VAA05) VALUES(990001, '欧阳娜娜')"));
    EXPECT_EQ(Found(TPatientLookupWay::NameContains, QStringLiteral("阳娜")), QSet<qint64>{990001});
    Db().Run(QStringLiteral("UPDATE VAA1 SET VAA05 = '司马光' WHERE VAA01 = 990001"));
    EXPECT_TRUE(Found(TPatientLookupWay::NameContains, QStringLiteral("阳娜")).isEmpty());
    EXPECT_EQ(Found(TPatientLookupWay::NameContains, QStringLiteral("马光")), QSet<qint64>{990001});
    Db().Run(QStringLiteral("DELETE FROM VAA1 WHERE VAA01 = 990001"));
    EXPECT_TRUE(Found(TPatientLookupWay::NameContains, QStringLiteral("马光")).isEmpty());
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VAA1_NameKey WHERE VAA01 = 990001")).toInt(), 0);
    // Every name has one key a character.
    EXPECT_EQ(Scalar(QStringLiteral("SELECT COUNT(*) FROM VAA1_NameKey")).toLongLong(),
              Scalar(QStringLiteral("SELECT SUM(length(VAA05)) FROM VAA1")).toLongLong());
}

// A list fetched page by page lists every patient once, in patient order, and says when it ends.
TEST_P(PatientLookupTest, PagesListEveryPatientOnceAndEnd) {
    const QString everyone = QStringLiteral(" and 1=1");
    TMemTable list;
    QList<qint64> listed;
    bool more = TPatientRegister::LoadPage(list, TPatientRegister::AllPatients, everyone, 0, 150);
    EXPECT_EQ(list.RowCount(), 150);
    int pages = 1;
    while (more) {
        more = TPatientRegister::LoadPage(list, TPatientRegister::AllPatients, everyone,
                                          TPatientRegister::LastPatient(list), 150);
        ++pages;
    }
    const int id = list.FieldIndex(QStringLiteral("VAA01"));
    for (int i = 0; i < list.RowCount(); ++i)
        listed.append(list.RowValue(i, id).toLongLong());
    QList<qint64> expected;
    for (const Patient& p : all)
        expected.append(p.id);
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(listed, expected); // in order, each once
    EXPECT_EQ(pages, int(all.size()) / 150 + 1);
    // A condition pages as well; a page past the end is empty and ends the list.
    const QString contains =
        TPatientLookup::Condition(TPatientLookupWay::NameContains, all.first().fields[0].left(1));
    EXPECT_FALSE(
        TPatientRegister::LoadPage(list, TPatientRegister::AllPatients, contains, expected.last(), 150));
}

QN_DB_TEST_SUITE(PatientLookupTest);

} // namespace
