#pragma once
// The conditions a clerk sets to find patients ("查询条件设置"): registration, birth, admission and
// discharge dates, inpatient number, sex, fee class, area and one identity (name, card, numbers).
// They become the condition text the patient lists append (" and 1=1 " and what is set), and
// travel as the settings XML the dialog hands back the next time.
//
// Every typed value reaches the text as a quoted literal, dates as the editors' dates formatted
// here, and the sex key only as a validated integer: whatever is typed, the condition finds the
// patients whose field holds that text and nothing else.

#include <QDate>
#include <QString>
#include <optional>

struct TVaaQuerySettings {
    struct TDateRange {
        bool On = false;
        QDate Start, End;
    };
    enum TIdKind {
        ByName = 1,
        ByCard = 2,
        ByOutpatientNo = 3,
        ByInsuranceNo = 4,
        ByIdNumber = 5,
        ByIcCard = 6
    };

    TDateRange Registered, Born, Admitted, Discharged;
    QString InpatientNo;
    QString Sex;      // the sex key (ABW01); empty: any
    QString FeeClass; // the fee class's name (ABC02); empty: any
    QString Area;
    int IdKind = ByName;
    QString IdValue;

    // Registered ticked for the last week, born within 150 years, admitted and discharged within
    // the week but not ticked, identity by name.
    static TVaaQuerySettings Defaults(const QDate& today);

    // Why the settings cannot be confirmed ("查询日期不能为空！", "开始日期不能晚于结束日期！") and the
    // control to focus; nothing when they can.
    struct TRefusal {
        QString Message;
        QString Control;
    };
    std::optional<TRefusal> Check() const;

    // " and 1=1 " followed by the condition of each setting, in the dialog's order.
    QString Condition() const;

    // The settings as the dialog keeps them: Parameters/Item with one attribute a control.
    QString ToXml() const;
    // The settings of the XML over the defaults; the area is not restored.
    static TVaaQuerySettings FromXml(const QString& xml, const QDate& today);
};
