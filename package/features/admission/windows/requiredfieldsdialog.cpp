/*
 * Edits the required-field rows held by a TRequiredFields: the constructor loads them and builds
 * one table row per field, Fill lays the caller's settings over them, and Save writes them back.
 * Each tick goes straight into fields_ through OnItemChanged, and each combo's text goes through
 * SetImeName, so the table is only a view that ShowRow redraws from fields_ after every change.
 * The two tab pages share one table and differ only in which columns are hidden. Every redraw
 * blocks signals so that writing a check state or a combo index does not loop back into fields_.
 */
#include "package/features/admission/windows/requiredfieldsdialog.h"

#include "host/api/messageflags.h"
#include "package/core/qnapplication.h"
#include "package/ui/showmsg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabBar>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// A cell that is not checkable still shows its state, but the user cannot toggle it; BuildRows
// uses this to lock the Visible and Selected checks of fixed rows.
QTableWidgetItem* CheckItem(bool checked, bool checkable) {
    auto* item = new QTableWidgetItem;
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable |
                   (checkable ? Qt::ItemIsUserCheckable : Qt::NoItemFlags));
    item->setCheckState(checked ? Qt::Checked : Qt::Unchecked);
    return item;
}

} // namespace

Tfrm_InHosAllFields::Tfrm_InHosAllFields(int kind, QWidget* parent) : TDForm(parent), fields_(kind) {
    setWindowTitle(QStringLiteral("必输项目设置"));
    // Load must run before BuildRows, because the row count and the fixed flags are read from
    // fields_ once and rows are never added later.
    fields_.Load();
    auto* layout = new QVBoxLayout(this);
    tabs_ = new QTabBar(this);
    tabs_->addTab(QStringLiteral("基本设置"));
    tabs_->addTab(QStringLiteral("输入法设置"));
    layout->addWidget(tabs_);
    table_ = new QTableWidget(0, ColCount, this);
    table_->setHorizontalHeaderLabels({QStringLiteral("显示"), QStringLiteral("必输"),
                                       QStringLiteral("输入名称"), QStringLiteral("允许编辑"),
                                       QStringLiteral("输入法")});
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::SingleSelection);
    table_->verticalHeader()->setVisible(false);
    table_->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(table_, 1);
    auto* buttons = new QHBoxLayout;
    const auto addButton = [this, buttons](const QString& text, void (Tfrm_InHosAllFields::*action)()) {
        auto* button = new QPushButton(text, this);
        connect(button, &QPushButton::clicked, this, action);
        buttons->addWidget(button);
        return button;
    };
    addButton(QStringLiteral("全选"), &Tfrm_InHosAllFields::SelectAll);
    addButton(QStringLiteral("反选"), &Tfrm_InHosAllFields::InvertSelection);
    buttons->addStretch(1);
    addButton(QStringLiteral("保存"), &Tfrm_InHosAllFields::Save)->setDefault(true);
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    // Checks and input methods reach the rows as they change: no edit is ever pending when the
    // page changes.
    connect(tabs_, &QTabBar::currentChanged, this, &Tfrm_InHosAllFields::ShowPage);
    connect(table_, &QTableWidget::itemChanged, this, &Tfrm_InHosAllFields::OnItemChanged);
    // BuildRows creates the cells and combos and ShowRows fills them; ShowRow reads table_->item()
    // and would get null cells if it ran first. ShowPage(0) is called directly because the first
    // tab was already current when currentChanged was connected.
    BuildRows();
    ShowRows();
    ShowPage(0);
    resize(520, 620);
}

// ShowRows walks the table's rows and indexes fields_.Rows() by the same number, so it relies on
// the row count BuildRows fixed.
void Tfrm_InHosAllFields::Fill(const QStringList& settings, const QStringList& inputMethods) {
    fields_.ApplySettings(settings, inputMethods);
    ShowRows();
}

// The table's rows, made once: a row per input, its input method chosen in a list.
void Tfrm_InHosAllFields::BuildRows() {
    // Without the blocker, each setItem with a check state would fire itemChanged and write
    // half-built rows back into fields_.
    const QSignalBlocker quiet(table_);
    const QList<TRequiredField>& rows = fields_.Rows();
    table_->setRowCount(int(rows.size()));
    for (int row = 0; row < rows.size(); ++row) {
        const bool fixed = rows[row].Fixed();
        table_->setItem(row, ColVisible, CheckItem(rows[row].Visible, !fixed));
        table_->setItem(row, ColSelected, CheckItem(rows[row].Selected, !fixed));
        auto* des = new QTableWidgetItem(rows[row].Des);
        des->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable);
        table_->setItem(row, ColDes, des);
        table_->setItem(row, ColCanEdit, CheckItem(rows[row].CanEdit, true));
        // The lambda keeps the row index by value; it stays correct because the table is never
        // sorted and rows are never removed.
        auto* ime = new QComboBox(table_);
        connect(ime, &QComboBox::currentTextChanged, this,
                [this, row](const QString& name) { fields_.SetImeName(row, name); });
        table_->setCellWidget(row, ColIme, ime);
    }
}

void Tfrm_InHosAllFields::ShowRows() {
    // The workstation's installed input methods are not known to Qt: the choices are none and
    // the names the settings already hold.
    const QStringList methods = fields_.InputMethods();
    for (int row = 0; row < table_->rowCount(); ++row) {
        auto* ime = static_cast<QComboBox*>(table_->cellWidget(row, ColIme));
        // Blocked so that clear, addItems and setCurrentIndex do not call SetImeName and overwrite
        // the stored name with an empty or first entry.
        const QSignalBlocker quiet(ime);
        ime->clear();
        ime->addItems(methods);
        // indexOf gives -1 for a name not in the list, and max clamps it to 0. For example, a
        // stored name missing from methods shows the first choice, while fields_ keeps the stored
        // name because the signal is blocked.
        ime->setCurrentIndex(std::max(0, int(methods.indexOf(fields_.Rows()[row].ImeName))));
        ShowRow(row);
    }
    table_->resizeColumnsToContents();
}

// A row's checks as the rows hold them, in red while required.
void Tfrm_InHosAllFields::ShowRow(int row) {
    // ShowRow also runs inside itemChanged (from OnItemChanged); the blocker stops setCheckState
    // and setForeground from re-entering it.
    const QSignalBlocker quiet(table_);
    const TRequiredField& field = fields_.Rows()[row];
    table_->item(row, ColVisible)->setCheckState(field.Visible ? Qt::Checked : Qt::Unchecked);
    table_->item(row, ColSelected)->setCheckState(field.Selected ? Qt::Checked : Qt::Unchecked);
    table_->item(row, ColCanEdit)->setCheckState(field.CanEdit ? Qt::Checked : Qt::Unchecked);
    const QBrush text = field.Selected ? QBrush(Qt::red) : QBrush(palette().color(QPalette::Text));
    for (int column : {ColVisible, ColSelected, ColDes, ColCanEdit})
        table_->item(row, column)->setForeground(text);
}

// Page 0 shows Visible, Selected, Des and CanEdit; page 1 shows Visible, Des and the input-method
// combo.
void Tfrm_InHosAllFields::ShowPage(int page) {
    const bool basic = page == 0;
    table_->setColumnHidden(ColSelected, !basic);
    table_->setColumnHidden(ColCanEdit, !basic);
    table_->setColumnHidden(ColIme, basic);
}

// The row is then redrawn from fields_ rather than left as clicked, so the table shows whatever
// the setter stored; a change in the Des column only redraws.
void Tfrm_InHosAllFields::OnItemChanged(QTableWidgetItem* item) {
    const int row = item->row();
    const bool on = item->checkState() == Qt::Checked;
    if (item->column() == ColVisible)
        fields_.SetVisible(row, on);
    else if (item->column() == ColSelected)
        fields_.SetSelected(row, on);
    else if (item->column() == ColCanEdit)
        fields_.SetCanEdit(row, on);
    ShowRow(row);
}

// Which flags are set is decided by TRequiredFields; every row is then redrawn, because ShowRow is
// the only path from fields_ to the cells.
void Tfrm_InHosAllFields::SelectAll() {
    fields_.SelectAll();
    for (int row = 0; row < table_->rowCount(); ++row)
        ShowRow(row);
}

void Tfrm_InHosAllFields::InvertSelection() {
    fields_.InvertSelection();
    for (int row = 0; row < table_->rowCount(); ++row)
        ShowRow(row);
}

void Tfrm_InHosAllFields::Save() {
    TQnApplication& gateway = QnApplication();
    // The wait message is hidden on both paths before any message box, so it never covers the
    // result.
    gateway.ShowWaitMessage(QStringLiteral("正在保存必输项目，请稍候……"));
    try {
        fields_.Save();
    } catch (const std::exception& e) {
        gateway.HideWaitMessage();
        ShowMsg(QStringLiteral("发生异常，数据保存失败。") + QString::fromUtf8(e.what()),
                QStringLiteral("提示"), qn::mb::IconError);
        // The caller reads its settings again all the same: they are as they were.
        done(qn::mrOk);
        return;
    }
    gateway.HideWaitMessage();
    ShowMsgApp(QStringLiteral("参数设置成功！"), qn::mb::IconInformation);
    done(qn::mrOk);
}

// The window lives on the stack for one modal run. Save's done(qn::mrOk) triggers the refresh, and
// Cancel rejects without it. Exceptions from Load in the constructor or from Fill are reported
// here.
void ShowRequiredFields(const QStringList& settings, const QStringList& inputMethods,
                        const std::function<void()>& refresh, int kind, QWidget* parent) {
    try {
        Tfrm_InHosAllFields window(kind, parent);
        window.Fill(settings, inputMethods);
        if (window.ShowModalEx() == qn::mrOk && refresh)
            refresh();
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), QStringLiteral("提示"), qn::mb::IconError);
    }
}
