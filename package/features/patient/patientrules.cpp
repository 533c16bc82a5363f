/*
 * Holds the patient editor's fixed tables and checks, none of which need a window. The dictionary
 * and picker lists are static locals, built once on first call and returned by reference. The
 * parsing and checking functions are pure and report failure through an empty optional with an
 * optional error text. BuildPatientSaveXml and PatientSaveStatement produce the two inputs that
 * the record's Save sends to the update procedure, and the parameter names here must match those
 * that Save binds.
 */
#include "package/features/patient/patientrules.h"

#include "common/paramtext.h"

#include "package/core/qnerror.h"
#include "package/data/memtable.h"
#include "package/data/recordxml.h"

#include <QRegularExpression>

const QList<TPatientDictionary>& PatientDictionaries() {
    static const QList<TPatientDictionary> dictionaries = {
        {592, "ABW01", "ABW02", "ABW01"},  {591, "AAU01", "AAU02", "AAU01"}, {596, "ACC02", "ACC02", "ACC02"},
        {1339, "ABL01", "ABL02", "ABL01"}, {593, "ACK01", "ACK02", "ACK01"}, {43, "AAY02", "AAY02", "VAA38"},
        {39, "ABQ02", "ABQ02", "ABQ02"},   {594, "ACM02", "ACM02", "ACM02"}, {575, "ABC02", "ABC02", "ABC02"},
        {553, "ABJ01", "ABJ02", "ABJ01"},  {597, "AAZ02", "AAZ02", "VAA41"}, {599, "BBP02", "BBP02", "VBL14"},
    };
    return dictionaries;
}

TPatientOpenParams ParsePatientParams(const QString& text) {
    const qn::TParamText params(text);
    return {params.Int(QStringLiteral("VAA01")), params.Int(QStringLiteral("VAA07"))};
}

std::optional<int> CheckAge(const QString& typed, QString* error) {
    const QString text = typed.trimmed();
    // Blank or whitespace-only input counts as no age and gives 0, bypassing the 1 to 150 range.
    if (text.isEmpty())
        return 0;
    bool ok = false;
    const int age = text.toInt(&ok);
    // Text such as "12a" fails toInt, and "0" or "151" fail the range; all three fill in the error
    // and give nullopt.
    if (!ok || age < 1 || age > 150) {
        // The error quotes the text as typed, untrimmed.
        if (error)
            *error = QStringLiteral("年龄[") + typed + QStringLiteral("]超出有效范围.范围1～150.");
        return std::nullopt;
    }
    return age;
}

std::optional<QDate> CheckBirthDate(const QString& typed, QString* error) {
    static const QRegularExpression form(QStringLiteral("^\\s*(\\d{4})[-/](\\d{1,2})[-/](\\d{1,2})\\s*$"));
    const QRegularExpressionMatch m = form.match(typed);
    const QDate date =
        m.hasMatch() ? QDate(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt()) : QDate();
    // The pattern alone lets impossible dates through, such as month 2 with day 30. QDate rejects
    // those here, and they get the same format error.
    if (!date.isValid()) {
        if (error)
            *error = QStringLiteral("日期[") + typed + QStringLiteral("]格式有误！");
        return std::nullopt;
    }
    return date;
}

QDate BirthDateForYears(const QDate& oldBirthDate, int age, const QDate& today) {
    // The month is kept from the old date, and only the day may be clamped to fit it.
    const int year = today.year() - age;
    int day = oldBirthDate.day();
    // The old month and day may not exist in the new year (29 February): the month's last day.
    const int lastDay = QDate(year, oldBirthDate.month(), 1).daysInMonth();
    if (day > lastDay)
        day = lastDay;
    return QDate(year, oldBirthDate.month(), day);
}

const QList<TPatientPicker>& PatientPickers() {
    static const QList<TPatientPicker> pickers = {
        {QStringLiteral("职业"), 595, 1572865, {}, {{"AAT02", "AAT02"}}},
        {QStringLiteral("病人类别"), 4169, 1572865, {}, {{"BDP02", "BDP02"}}},
        {QStringLiteral("了解途径"), 617, 1572865, {}, {{"BDX02", "BDX02"}}},
        {QStringLiteral("区域"), 207, 1572865, {}, {{"ABU02", "VAA31"}}},
        {QStringLiteral("户口地址"),
         598,
         1572865,
         {3},
         {{"province", "VAA31"}, {"Area", "VAA32"}, {"ABU09", "VAA28"}}},
        {QStringLiteral("工作单位"),
         600,
         1,
         {},
         {{"BAQ01", "BAQ01", true},
          {"BAQ02", "BAQ02"},
          {"BAQ03", "VAA47"},
          {"BAQ08", "VAA48"},
          {"BAQ10", "VAA49"},
          {"BAQ11", "VAA50"},
          {"BAQ12", "VAA51"},
          {"BAQ13", "VAA52"}}},
    };
    return pickers;
}

QString BuildPatientSaveXml(TMemTable& row, IQNXMLDocument& doc, int vac01, int vae01) {
    QnRef<IQNXMLNode> group;
    if (!qn::Succeeded(doc.ForceNode(QStringLiteral("/Root/VAA"), group)) || !group)
        throw EQnError(QStringLiteral("创建XML数据集节点失败."));
    // The cursor is saved and restored so that building the XML does not move the caller's current
    // record; a position of 0 is not restored.
    const int remembered = row.RecNo();
    // An empty table produces no Ie at all. The later SelectNode then finds nothing, and VAC01 and
    // VAE01 are not written.
    for (row.First(); !row.Eof() && !row.IsEmpty(); row.Next()) {
        QnRef<IQNXMLNode> item;
        if (!qn::Succeeded(doc.AddChild(group.get(), QStringLiteral("Ie"), item)) || !item)
            throw EQnError(QStringLiteral("XML节点赋值失败."));
        for (int i = 0; i < row.FieldCount(); ++i) {
            // Date-times keep their milliseconds: an unchanged record saves unchanged.
            if (const std::optional<QVariant> value = RecordXmlValue(row.Field(i)))
                SetXmlAttribute(*item, row.Field(i).FieldName(), *value);
        }
    }
    if (remembered > 0)
        row.SetRecNo(remembered);
    // The path ends with a blank, as the host reads it: the first Ie.
    QnRef<IQNXMLNode> first;
    // If no first Ie is selected, the visit ids are skipped silently and no error is raised.
    if (qn::Succeeded(doc.SelectNode(QStringLiteral("/Root/VAA/Ie "), first)) && first) {
        SetXmlAttribute(*first, QStringLiteral("VAC01"), vac01);
        SetXmlAttribute(*first, QStringLiteral("VAE01"), vae01);
    }
    return DocumentXml(doc);
}

QString PatientSaveStatement(int vaa01) {
    // @Id is seeded with the patient id and passed as an out parameter, and the final select
    // returns its value as VAA01. The colon names must match the parameters that Save binds.
    return QStringLiteral(
               "Declare @Id integer \r\nset @id =%1\r\nExec QNPatient_VAA1_Update :XML,@Id out  ,:State, "
               ":lVip, :lVBM04, :lBCE01 \r\nSelect @Id As VAA01")
        .arg(vaa01);
}
