/*
 * Edits a query settings value. Show copies a value into the controls, and Settings reads the
 * controls back into a fresh value. CheckInput refuses whatever the value's Refusal rejects. The
 * cashier list is filled from the core data module, and today's defaults are shown until
 * SetSettings replaces them.
 */
#include "package/features/registers/windows/yjquerydialog.h"

#include "host/api/messageflags.h"
#include "package/data/memtable.h"
#include "package/db/coredm.h"
#include "package/ui/showmsg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>

Tfrm_YjQuery::Tfrm_YjQuery(QWidget* parent) : TDForm(parent) {
    setWindowTitle(QStringLiteral("查询条件设置"));
    SetEnterAsTab(true);
    auto* form = new QFormLayout(this);
    begin_ = new QDateTimeEdit(this);
    end_ = new QDateTimeEdit(this);
    for (QDateTimeEdit* e : {begin_, end_})
        e->setDisplayFormat(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    wardId_ = new QLineEdit(this);
    name_ = new QLineEdit(this);
    operator_ = new QComboBox(this);
    TMemTable operators;
    // Each cashier entry shows BCE03 and carries BCE01 as its item data, which Show matches and
    // Settings reads.
    RequireCoreDM().OpenScriptToTable(operators, 1014, false, true, false);
    for (operators.First(); !operators.Eof(); operators.Next())
        operator_->addItem(operators.FieldByName(QStringLiteral("BCE03")).AsString(),
                           operators.FieldByName(QStringLiteral("BCE01")).AsInteger());
    collections_ = new QCheckBox(QStringLiteral("收款记录"), this);
    refunds_ = new QCheckBox(QStringLiteral("退款记录"), this);
    settled_ = new QCheckBox(QStringLiteral("结账预交款"), this);
    defaults_ = new QCheckBox(QStringLiteral("缺省"), this);
    form->addRow(QStringLiteral("开始时间"), begin_);
    form->addRow(QStringLiteral("结束时间"), end_);
    form->addRow(QStringLiteral("住院号"), wardId_);
    form->addRow(QStringLiteral("姓名"), name_);
    form->addRow(QStringLiteral("操作员"), operator_);
    form->addRow(collections_);
    form->addRow(refunds_);
    form->addRow(settled_);
    form->addRow(defaults_);
    form->addRow(OkCancelButtons());
    // Ticking "缺省" resets the controls to today's defaults but keeps the current "结账预交款" choice.
    // Unticking it changes nothing.
    connect(defaults_, &QCheckBox::toggled, this, [this](bool on) {
        if (on) {
            TYjQuerySettings d = TYjQuerySettings::Defaults(QDate::currentDate());
            d.Settled = settled_->isChecked();
            Show(d);
        }
    });
    Show(TYjQuerySettings::Defaults(QDate::currentDate()));
}

void Tfrm_YjQuery::Show(const TYjQuerySettings& s) {
    begin_->setDateTime(s.Begin);
    end_->setDateTime(s.End);
    wardId_->setText(s.WardId);
    name_->setText(s.Name);
    const int at = operator_->findData(s.OperatorId);
    // An empty cashier name, or an id that is not in the list, selects the first entry.
    operator_->setCurrentIndex(s.Operator.isEmpty() || at < 0 ? 0 : at);
    collections_->setChecked(s.Collections);
    refunds_->setChecked(s.Refunds);
    settled_->setChecked(s.Settled);
}

void Tfrm_YjQuery::SetSettings(const std::optional<TYjQuerySettings>& settings) {
    Show(settings ? *settings : TYjQuerySettings::Defaults(QDate::currentDate()));
}

TYjQuerySettings Tfrm_YjQuery::Settings() const {
    TYjQuerySettings s;
    s.Begin = begin_->dateTime();
    s.End = end_->dateTime();
    s.WardId = wardId_->text();
    s.Name = name_->text();
    // The name and the id are both kept. The filter uses the id, but only when the name is not the
    // all-cashiers entry.
    s.Operator = operator_->currentText();
    s.OperatorId = operator_->currentData().toInt();
    s.Collections = collections_->isChecked();
    s.Refunds = refunds_->isChecked();
    s.Settled = settled_->isChecked();
    return s;
}

bool Tfrm_YjQuery::CheckInput() {
    // The check runs on the controls as they stand. For example, with both record boxes unticked
    // the warning is shown and the dialog stays open.
    if (const std::optional<QString> refusal = Settings().Refusal()) {
        ShowMsgApp(*refusal, qn::mb::IconWarning);
        return false;
    }
    return true;
}
