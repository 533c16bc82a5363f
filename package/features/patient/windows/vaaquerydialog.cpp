/*
 * Query-condition dialog for the patient lists: four optional date ranges, inpatient number, sex,
 * fee class, area and one identity kind with its value. The widgets only display and collect a
 * TVaaQuerySettings: Show writes one into the controls, Settings reads it back, and that value's
 * Check decides whether OK is allowed. Execute opens the dialog on the caller's saved XML and, on
 * OK, writes back the condition string and the XML so the next opening shows the same choices,
 * then calls the refresh callback.
 */
#include "package/features/patient/windows/vaaquerydialog.h"

#include "host/api/messageflags.h"
#include "package/data/memtable.h"
#include "package/db/coredm.h"
#include "package/ui/showmsg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>

namespace {

// A blank first item with empty data stands for no choice; each script row adds its text field as
// the item's text and its key field as the item's data.
void FillFrom(QComboBox* box, int scriptNo, const char* key, const char* text) {
    box->addItem(QString(), QString());
    TMemTable table;
    RequireCoreDM().OpenScriptToTable(table, scriptNo, false, true, false);
    for (table.First(); !table.Eof(); table.Next())
        box->addItem(table.FieldByName(QString::fromLatin1(text)).AsString(),
                     table.FieldByName(QString::fromLatin1(key)).AsString());
}

} // namespace

Tfrm_VAA_Query::Tfrm_VAA_Query(QWidget* parent) : TDForm(parent) {
    setWindowTitle(QStringLiteral("查询条件设置"));
    // Enter moves to the next control instead of closing the dialog.
    SetEnterAsTab(true);
    auto* form = new QFormLayout(this);
    registered_ = AddRange(form, QStringLiteral("登记时间"), "chk_InDate", "cde_InStart", "cde_InEnd");
    born_ = AddRange(form, QStringLiteral("出生日期"), "chk_BirDate", "cde_BirSrat", "cde_BirEnd");
    inpatientNo_ = new QLineEdit(this);
    inpatientNo_->setObjectName(QStringLiteral("cte_InWardNo"));
    form->addRow(QStringLiteral("住院号"), inpatientNo_);
    sex_ = new QComboBox(this);
    sex_->setObjectName(QStringLiteral("clc_Sex"));
    FillFrom(sex_, 592, "ABW01", "ABW02");
    form->addRow(QStringLiteral("性别"), sex_);
    feeClass_ = new QComboBox(this);
    feeClass_->setObjectName(QStringLiteral("clc_FeeStyle"));
    FillFrom(feeClass_, 575, "ABC02", "ABC02");
    form->addRow(QStringLiteral("门诊费别"), feeClass_);
    area_ = new QLineEdit(this);
    area_->setObjectName(QStringLiteral("btn_Area"));
    form->addRow(QStringLiteral("区域"), area_);
    idKind_ = new QComboBox(this);
    idKind_->setObjectName(QStringLiteral("cic_IDKind"));
    // Each kind carries the data 1 to 6 in this order, and both Show and Settings go by that data
    // rather than the index, so 门诊号, for example, is stored as 3.
    const char* kinds[] = {"姓名", "就诊卡", "门诊号", "医保号", "身份证号", "IC卡号"};
    for (int i = 0; i < 6; ++i)
        idKind_->addItem(QString::fromUtf8(kinds[i]), i + 1);
    idValue_ = new QLineEdit(this);
    idValue_->setObjectName(QStringLiteral("cte_Value"));
    auto* identity = new QHBoxLayout;
    identity->addWidget(idKind_);
    identity->addWidget(new QLabel(QStringLiteral("内容"), this));
    identity->addWidget(idValue_, 1);
    form->addRow(QStringLiteral("身份类别"), identity);
    admitted_ = AddRange(form, QStringLiteral("入院时间"), "chk_InHosDate", "cde_InhosStrat", "cde_InHosEnd");
    discharged_ =
        AddRange(form, QStringLiteral("出院时间"), "chk_OutHosDate", "cde_OutHosStart", "cde_OutHosEnd");
    defaults_ = new QCheckBox(QStringLiteral("缺省"), this);
    defaults_->setObjectName(QStringLiteral("chk_Default"));
    form->addRow(defaults_);
    form->addRow(OkCancelButtons());
    // Checking the box reloads today's defaults; unchecking it changes nothing.
    connect(defaults_, &QCheckBox::toggled, this, [this](bool on) {
        if (on)
            Show(TVaaQuerySettings::Defaults(QDate::currentDate()));
    });
    // Defaults are shown first; Execute replaces them through SetSettingsXml.
    Show(TVaaQuerySettings::Defaults(QDate::currentDate()));
}

// The object names matter: CheckInput finds the refused control by the name the settings report.
// The checkbox enables or disables its two date edits.
Tfrm_VAA_Query::Range Tfrm_VAA_Query::AddRange(QFormLayout* form, const QString& caption, const char* check,
                                               const char* start, const char* end) {
    Range r{new QCheckBox(caption, this), new QDateEdit(this), new QDateEdit(this)};
    r.on->setObjectName(QString::fromLatin1(check));
    r.start->setObjectName(QString::fromLatin1(start));
    r.end->setObjectName(QString::fromLatin1(end));
    auto* row = new QHBoxLayout;
    for (QDateEdit* d : {r.start, r.end}) {
        d->setCalendarPopup(true);
        d->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    }
    row->addWidget(r.start);
    row->addWidget(new QLabel(QStringLiteral("至"), this));
    row->addWidget(r.end);
    form->addRow(r.on, row);
    connect(r.on, &QCheckBox::toggled, this, [r](bool on) {
        r.start->setEnabled(on);
        r.end->setEnabled(on);
    });
    return r;
}

void Tfrm_VAA_Query::Show(const TVaaQuerySettings& s) {
    const auto show = [](const Range& r, const TVaaQuerySettings::TDateRange& range) {
        r.on->setChecked(range.On);
        r.start->setDate(range.Start);
        r.end->setDate(range.End);
        // Enabling is set explicitly because setChecked emits no toggled when the state does not
        // change, which would leave the edits out of step.
        r.start->setEnabled(range.On);
        r.end->setEnabled(range.On);
    };
    show(registered_, s.Registered);
    show(born_, s.Born);
    show(admitted_, s.Admitted);
    show(discharged_, s.Discharged);
    inpatientNo_->setText(s.InpatientNo);
    // findData gives -1 for an unknown value, and qMax turns that into the blank first item.
    sex_->setCurrentIndex(qMax(0, sex_->findData(s.Sex)));
    feeClass_->setCurrentIndex(qMax(0, feeClass_->findData(s.FeeClass)));
    area_->setText(s.Area);
    idKind_->setCurrentIndex(qMax(0, idKind_->findData(s.IdKind)));
    idValue_->setText(s.IdValue);
}

void Tfrm_VAA_Query::SetSettingsXml(const QString& xml) {
    // Empty XML means defaults; otherwise the XML is read with today's date passed along.
    Show(xml.isEmpty() ? TVaaQuerySettings::Defaults(QDate::currentDate())
                       : TVaaQuerySettings::FromXml(xml, QDate::currentDate()));
}

TVaaQuerySettings Tfrm_VAA_Query::Settings() const {
    TVaaQuerySettings s;
    const auto range = [](const Range& r) {
        return TVaaQuerySettings::TDateRange{r.on->isChecked(), r.start->date(), r.end->date()};
    };
    s.Registered = range(registered_);
    s.Born = range(born_);
    s.Admitted = range(admitted_);
    s.Discharged = range(discharged_);
    s.InpatientNo = inpatientNo_->text();
    // The blank item yields an empty string, meaning no choice.
    s.Sex = sex_->currentData().toString();
    s.FeeClass = feeClass_->currentData().toString();
    s.Area = area_->text();
    s.IdKind = idKind_->currentData().toInt();
    s.IdValue = idValue_->text();
    return s;
}

bool Tfrm_VAA_Query::CheckInput() {
    const std::optional<TVaaQuerySettings::TRefusal> refusal = Settings().Check();
    if (!refusal)
        return true;
    ShowMsg(refusal->Message, QStringLiteral("提示"), qn::mb::IconWarning);
    // Focus moves to the refused control when one with that object name exists.
    if (QWidget* control = findChild<QWidget*>(refusal->Control))
        control->setFocus();
    return false;
}

bool Tfrm_VAA_Query::Execute(QString& condition, QString& settingsXml, const std::function<void()>& refresh,
                             QWidget* parent) {
    Tfrm_VAA_Query dialog(parent);
    dialog.SetSettingsXml(settingsXml);
    // On cancel the caller's condition and XML are left untouched and false is returned.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const TVaaQuerySettings settings = dialog.Settings();
    condition = settings.Condition();
    settingsXml = settings.ToXml();
    // The callback is optional; an empty function is skipped.
    if (refresh)
        refresh();
    return true;
}
