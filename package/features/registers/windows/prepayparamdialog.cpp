/*
 * Builds one control for each row of the desk's settings, which are loaded at construction. The
 * crg_YjPrint row becomes three radio buttons whose ids 0 to 2 are the stored value, and every
 * other row becomes a check box keyed by its field name. Save writes the controls back into the
 * same rows and saves them, and it closes the window only when the save succeeds.
 */
#include "package/features/registers/windows/prepayparamdialog.h"

#include "host/api/messageflags.h"
#include "package/ui/showmsg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QRadioButton>
#include <QVBoxLayout>

TfrmQNPatient_Pre_Param::TfrmQNPatient_Pre_Param(QWidget* parent) : TDForm(parent) {
    setWindowTitle(QStringLiteral("参数设置"));
    params_.Load();
    auto* layout = new QVBoxLayout(this);
    for (TPrepayParam& row : params_.Rows()) {
        const QString field = QString::fromLatin1(row.Field);
        if (field == QLatin1String("crg_YjPrint")) {
            auto* group = new QGroupBox(QString::fromUtf8(row.Caption), this);
            auto* line = new QHBoxLayout(group);
            printMode_ = new QButtonGroup(this);
            const char* items[] = {"不打印", "自动打印", "选择是否打印"};
            for (int i = 0; i < 3; ++i) {
                auto* item = new QRadioButton(QString::fromUtf8(items[i]), group);
                printMode_->addButton(item, i);
                line->addWidget(item);
            }
            // A stored value outside 0 to 2 matches no button, so no choice is shown checked.
            if (QAbstractButton* chosen = printMode_->button(row.Value))
                chosen->setChecked(true);
            layout->addWidget(group);
            continue;
        }
        auto* check = new QCheckBox(QString::fromUtf8(row.Caption), this);
        // Only a stored 1 shows as checked. Save writes back only 0 or 1.
        check->setChecked(row.Value == 1);
        checks_.insert(field, check);
        layout->addWidget(check);
    }
    auto* buttons = new QDialogButtonBox(this);
    buttons->addButton(QStringLiteral("确定"), QDialogButtonBox::AcceptRole);
    buttons->addButton(QStringLiteral("取消"), QDialogButtonBox::RejectRole);
    layout->addWidget(buttons);
    // "确定" goes to Save instead of straight to accept, so a failed save leaves the window open
    // with its edits.
    connect(buttons, &QDialogButtonBox::accepted, this, [this] { Save(); });
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

bool TfrmQNPatient_Pre_Param::Save() {
    // A row with no check box is taken as the print row. When no radio button is checked,
    // checkedId is -1 and the max stores 0. For example, a stored 5 shows no choice and is saved
    // as 0.
    for (TPrepayParam& row : params_.Rows()) {
        const QString field = QString::fromLatin1(row.Field);
        if (QCheckBox* check = checks_.value(field))
            row.Value = check->isChecked() ? 1 : 0;
        else if (printMode_)
            row.Value = std::max(0, printMode_->checkedId());
    }
    // A save error is shown and false is returned before accept is reached.
    try {
        params_.Save();
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), QStringLiteral("提示"), qn::mb::IconError);
        return false;
    }
    ShowMsg(QStringLiteral("操作成功."), QStringLiteral("提示"), qn::mb::IconInformation);
    accept();
    return true;
}
