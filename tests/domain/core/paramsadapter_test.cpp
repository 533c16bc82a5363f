// The parameter list handed to host services and the conversion of argument items to variants.

#include "package/core/paramsadapter.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

QnRef<TQNParamsAdapter> ListOf(std::initializer_list<IQNParamInfo> items) {
    QnRef<TQNParamsAdapter> list(new TQNParamsAdapter);
    list->SetCount(int(items.size()));
    int i = 0;
    for (const IQNParamInfo& item : items) {
        // SetItem sets a kind from the value it receives, so the wanted kind is written afterwards
        // through a const_cast on Items(). Swapping the two steps would leave SetItem's kind in
        // place.
        list->SetItem(i, item.Text); // text first, then the kind the test wants
        const_cast<IQNParamInfo&>(list->Items()[i]).Kind = item.Kind;
        ++i;
    }
    return list;
}

TEST(ParamsAdapterTest, FormatTextUsesEachItemByItsKind) {
    struct Case {
        QString pattern;
        std::initializer_list<IQNParamInfo> items;
        bool ok;
        QString text;
    };
    // A %d with a text item fails and leaves the pattern as it was. Kinds 0, 1 and 2 feed %s, %d
    // and %.2f to give "a-3-1.50". An Int64 item beyond 32 bits still formats under %d. A
    // non-numeric integer item fails, and so do too few items.
    const Case cases[] = {
        {"病人ID=%d", {{IQNParamInfo::KindInteger, "7"}}, true, "病人ID=7"},
        {"病人ID=%d", {{IQNParamInfo::KindText, "7"}}, false, "病人ID=%d"},
        {"%s-%d-%.2f", {{0, "a"}, {1, "3"}, {2, "1.5"}}, true, "a-3-1.50"},
        {"%d", {{IQNParamInfo::KindInt64, "9000000000"}}, true, "9000000000"},
        {"%d", {{IQNParamInfo::KindInteger, "x"}}, false, "%d"},
        {"%s %s", {{0, "only"}}, false, "%s %s"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern.toStdString());
        QnRef<TQNParamsAdapter> list = ListOf(c.items);
        QString text = c.pattern;
        // ok starts as the opposite of the expected result, which proves FormatText wrote it.
        bool ok = !c.ok;
        list->FormatText(text, ok);
        EXPECT_EQ(ok, c.ok);
        EXPECT_EQ(text, c.text);
        QString error;
        list->GetLastError(error);
        // GetLastError must be empty exactly when formatting succeeded.
        EXPECT_EQ(error.isEmpty(), c.ok);
    }
}

TEST(ParamsAdapterTest, SetItemKeepsTheKindOfTheValue) {
    struct Case {
        QVariant value;
        int kind;
        QString text;
    };
    // Expected kinds are 1 for short, int and uint; 2 for double and float; 3 for qint64; and 0
    // for text, bool and an empty variant. GetItem always returns the text form, e.g. 1<<40 as
    // "1099511627776" and true as "true".
    const Case cases[] = {
        {QVariant(short(5)), 1, "5"},
        {QVariant(42), 1, "42"},
        {QVariant(uint(7)), 1, "7"},
        {QVariant(1.25), 2, "1.25"},
        {QVariant(float(0.5)), 2, "0.5"},
        {QVariant(qint64(1) << 40), 3, "1099511627776"},
        {QVariant("文本"), 0, "文本"},
        {QVariant(true), 0, "true"},
        {QVariant(), 0, ""},
    };
    // One list with a single slot is reused, so each SetItem must replace both the value and the
    // kind of the previous case.
    QnRef<TQNParamsAdapter> list(new TQNParamsAdapter);
    list->SetCount(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        ASSERT_EQ(list->SetItem(0, c.value), qn::QN_OK);
        EXPECT_EQ(list->Items()[0].Kind, c.kind);
        QVariant back;
        list->GetItem(0, back);
        EXPECT_EQ(back, QVariant(c.text));
    }
    // Index 1 lies past SetCount(1), so SetItem returns QN_FAIL.
    EXPECT_EQ(list->SetItem(1, 1), qn::QN_FAIL);
}

TEST(ParamsAdapterTest, VarRecToVariantMapsEachKind) {
    const QDateTime when(QDate(2026, 12, 12), QTime(8, 30));
    struct Case {
        TVarRec item;
        QVariant expected;
    };
    // Integers, booleans, doubles and int64 keep their types, while characters and every string
    // form become QString. Money of 123450 units becomes the text "12.345". Variants holding a
    // date-time or a list pass through, but one holding 3 becomes "3" and an empty one an empty
    // QString. A null pointer gives an invalid QVariant.
    const Case cases[] = {
        {TVarRec(5), QVariant(5)},
        {TVarRec(true), QVariant(true)},
        {TVarRec(QChar(u'男')), QVariant(QStringLiteral("男"))},
        {TVarRec(2.5), QVariant(2.5)},
        {TVarRec::ShortString("short"), QVariant("short")},
        {TVarRec("pchar 文本"), QVariant(QStringLiteral("pchar 文本"))},
        {TVarRec::AnsiString("ansi"), QVariant("ansi")},
        {TVarRec(qn::Money::FromUnits(123450)), QVariant("12.345")},
        {TVarRec(QVariant(when)), QVariant(when)},
        {TVarRec(QVariant(QVariantList{1, 2})), QVariant(QVariantList{1, 2})},
        {TVarRec(QVariant(3)), QVariant("3")},
        {TVarRec(QVariant()), QVariant(QString())},
        {TVarRec(QStringLiteral("wide")), QVariant("wide")},
        {TVarRec(qint64(1) << 40), QVariant(qint64(1) << 40)},
        {TVarRec::Pointer(nullptr), QVariant()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(TVarRec::KindName(c.item.GetKind()).toStdString());
        const QVariant v = TQNParamsAdapter::VarRecToVariant(c.item);
        // The meta type is compared as well as the value, so a right value of the wrong type still
        // fails the case.
        EXPECT_EQ(v.metaType(), c.expected.metaType());
        EXPECT_EQ(v, c.expected);
    }
}

TEST(ParamsAdapterTest, ObjectsAndClassesCannotBecomeVariants) {
    QObject object;
    try {
        TQNParamsAdapter::VarRecToVariant(TVarRec(&object));
        // FAIL() is reached only if VarRecToVariant returned instead of throwing EConvertError.
        FAIL();
    } catch (const EConvertError& e) {
        // The message names the object's class, here QObject.
        EXPECT_EQ(e.Message(), "不支持对象类型:QObject！请将其转换为 varray of byte ");
    }
    try {
        TQNParamsAdapter::VarRecToVariant(TVarRec::Class("TFoo"));
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), "不支持Class类型:vtClass！ ");
    }
}

} // namespace
