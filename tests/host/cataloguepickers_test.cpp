// The front page's catalogue pickers over the demo catalogues, through the host's look-up: each
// script with the list the front page gives it, found by code, input codes and name.
#include "database/seed/catalogues.h"
#include "database/seed/diagnoses.h"
#include "host/services/dialogs/datapickerservice.h"
#include "host/services/text/inputcode.h"
#include "tests/support/testdatabase.h"

using namespace qnhost;

namespace {

// Quoted wraps the text in single quotes, the way the front page passes a search pattern in list
// B.
QString Quoted(const char* text) {
    return u'\'' + QString::fromUtf8(text) + u'\'';
}

// Each run opens a HostSession on a fresh test database with the built scripts. It seeds
// diagnoses, then seeds catalogues whose input codes come from InputCodes, the same coder the
// pickers search by.
class CataloguePickersTest : public testing::TestWithParam<qndb::Backend> {
protected:
    void SetUp() override {
        database = std::make_unique<testdb::TestDatabase>(GetParam());
        session =
            std::make_unique<HostSession>(database->Settings(), QStringLiteral(QN_TEST_BIN_DIR "/scripts"));
        session->Open();
        qndb::SeedDiagnoses(session->Db());
        InputCodes codes;
        qndb::SeedCatalogues(
            session->Db(), [&codes](const QString& text, int kind) { return codes.Code(text, kind, false); });
        // The complaint and chooser hooks stand in for the dialogs. Complaints are kept for the
        // final check, and the chooser only counts the rows it would show.
        service = QnRef<DataPickerService>(new DataPickerService(session.get()));
        service->SetComplaint([this](const QString& text, QWidget*) { complaints.append(text); });
        // Returning -1 chooses nothing, so a case that ends in a list leaves `picked` false and
        // only records `shownRows`.
        service->SetChooser([this](const qndb::RowSet& rows, const QString&, QWidget*) {
            shownRows = rows.RowCount();
            return -1;
        });
    }

    std::unique_ptr<testdb::TestDatabase> database;
    std::unique_ptr<HostSession> session;
    QnRef<DataPickerService> service;
    QStringList complaints;
    int shownRows = -1;
};

TEST_P(CataloguePickersTest, EachPickerFindsByCodeInputCodesAndName) {
    // `picker` is the script number, `listB` the values the front page puts in list B, and `typed`
    // the text searched for. `field` and `value` describe the row picked straight away.
    struct Case {
        int picker;
        QVariantList listB;
        const char* typed;
        const char* field;
        const char* value; // of the row picked straight away ("" null); null: a list of `shown` rows
        int shown = -1;
    };
    // This list limits the diagnosis picker to kinds D and M. Single letters such as 'B', 'Z' or
    // 'Y' pick another kind, which is how "感冒" finds a different entry with 'B'.
    const QVariant western = QStringLiteral("'D','M'");
    const Case cases[] = {
        {8027, {western}, "I21.0", "BAK05", "急性前壁心肌梗死"},
        {8027, {western}, "jxqbxjgs", "BAK02", "I21.0"},
        {8027, {western}, "M8140/3", "BAK05", "腺癌"},
        {8027, {western}, "感冒", "BAK05", "流行性感冒"}, // 感冒 itself is traditional
        {8027, {QStringLiteral("'B'")}, "感冒", "BAK05", "感冒"},
        {8027, {QStringLiteral("'Z'")}, "GYSKZ", "BAK05", "肝阳上亢证"},
        {8027, {QStringLiteral("'Y'")}, "W54", "BAK05", "被狗咬伤"},
        {8027, {QStringLiteral("'D'")}, "R96.0", "BAK05", "猝死"},
        {8027, {QStringLiteral("'D'")}, "47.09", nullptr, nullptr, 0}, // operations are not diagnoses
        {4196, {Quoted("47.09%")}, "47.09", "BAK05", "阑尾切除术"},
        {4196, {Quoted("lwqcs%")}, "lwqcs", "BAK02", "47.09"},
        {4196, {Quoted("阑尾%")}, "阑尾", "BAK02", "47.09"},
        {638, {Quoted("新生儿%")}, "新生儿", nullptr, nullptr, 5},
        {1367, {Quoted("qms%")}, "qms", "BBX05", "青霉素"},
        {814, {Quoted("硬膜外%"), QStringLiteral("A")}, "硬膜外", "BBX05", "硬膜外麻醉"},
        {1757, {Quoted("%冠心病%"), 1}, "冠心病", "BAK02", "I25.1"},
        {1757, {Quoted("%待查%"), 1}, "待查", "BAK01", ""},
    };
    for (const Case& c : cases) {
        const QString label = QStringLiteral("%1 %2").arg(c.picker).arg(QString::fromUtf8(c.typed));
        QnRef<IQNParamList> b;
        // List B is sized and filled anew for each case, so no value carries over from the case
        // before.
        service->GetListB(b);
        b->SetCount(int(c.listB.size()));
        for (int i = 0; i < c.listB.size(); ++i)
            b->SetItem(i, c.listB[i]);
        // This is reset so that a case picked straight away, which never calls the chooser, reads
        // -1.
        shownRows = -1;
        bool picked = false;
        ASSERT_EQ(service->Execute(0, c.picker, 0x180001, QString::fromUtf8(c.typed), picked), qn::QN_OK)
            << label.toStdString() << complaints.join(u'\n').toStdString();
        EXPECT_EQ(picked, c.value != nullptr) << label.toStdString();
        EXPECT_EQ(shownRows, c.shown) << label.toStdString();
        // Only a case picked straight away has a row to read its field from.
        if (!c.value || !picked)
            continue;
        QnRef<IQNDataSet> row;
        service->GetPickedRow(row);
        QnRef<IQNField> field;
        row->FieldByName(QString::fromLatin1(c.field), field);
        ASSERT_TRUE(field) << label.toStdString();
        bool isNull = false;
        field->GetIsNull(isNull);
        QString text;
        field->GetAsWideString(text);
        if (!*c.value) // a name without a catalogue entry
            EXPECT_TRUE(isNull) << label.toStdString();
        else
            EXPECT_EQ(text, QString::fromUtf8(c.value)) << label.toStdString();
    }
    // Any complaint means a script reported a problem even though Execute returned QN_OK.
    EXPECT_TRUE(complaints.isEmpty()) << complaints.join(u'\n').toStdString();
}

QN_DB_TEST_SUITE(CataloguePickersTest);

} // namespace
