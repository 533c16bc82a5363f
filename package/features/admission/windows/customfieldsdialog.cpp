/*
 * Edits the custom field definitions of one record table at a time. The combo holds the table
 * codes as item data; changing it reloads the list through TCustomFieldDefinitions::List. Choosing
 * a row shows that definition in the form through ShowRow and Show, which also set id_, so Save
 * and Delete act on the shown definition. Saving sends Entered() and reloads, choosing the saved
 * row again by its id; deleting asks first, then removes and reloads. The kind combo's index and
 * TCustomFieldKind are converted into each other directly, so KindNames must list the kinds in the
 * enum's order.
 */
#include "package/features/admission/windows/customfieldsdialog.h"

#include "host/api/messageflags.h"
#include "host/api/records.h"
#include "package/features/admission/customfielddefinitions.h"
#include "package/ui/showmsg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

// Tab moves the focus instead of typing a tab, and the height fits the asked lines plus 12 pixels:
// 4 lines at 15 pixels each give 72.
QPlainTextEdit* SmallMemo(QWidget* parent, int lines) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setTabChangesFocus(true);
    memo->setFixedHeight(memo->fontMetrics().lineSpacing() * lines + 12);
    return memo;
}

} // namespace

TCustomFieldsDialog::TCustomFieldsDialog(QWidget* parent) : TDForm(parent) {
    setWindowTitle(QStringLiteral("自定义字段"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    table_ = new QComboBox(this);
    for (const auto& [code, name] : TCustomFieldDefinitions::TableCodes())
        table_->addItem(QStringLiteral("%1 %2").arg(code, name), code);
    top->addWidget(table_);
    top->addStretch(1);
    layout->addLayout(top);
    auto* body = new QHBoxLayout;
    list_ = new QTableWidget(0, 5, this);
    list_->setHorizontalHeaderLabels({QStringLiteral("分组"), QStringLiteral("顺序"),
                                      QStringLiteral("字段名"), QStringLiteral("标题"),
                                      QStringLiteral("类型")});
    list_->setSelectionBehavior(QAbstractItemView::SelectRows);
    list_->setSelectionMode(QAbstractItemView::SingleSelection);
    // The list is read-only; changes are made in the form and saved with the button.
    list_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    list_->verticalHeader()->setVisible(false);
    list_->horizontalHeader()->setStretchLastSection(true);
    body->addWidget(list_, 1);
    body->addWidget(BuildForm(), 1);
    layout->addLayout(body, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    const auto button = [&](const QString& text, auto work) {
        auto* b = new QPushButton(text, this);
        connect(b, &QPushButton::clicked, this, work);
        buttons->addWidget(b);
    };
    button(QStringLiteral("新增"), [this] { NewDefinition(); });
    button(QStringLiteral("保存"), [this] { SaveDefinition(); });
    button(QStringLiteral("删除"), [this] { DeleteDefinition(); });
    // Closing ends the dialog as cancelled; saving is done only by the save button.
    button(QStringLiteral("关闭"), [this] { done(qn::mrCancel); });
    layout->addLayout(buttons);
    // These connections follow the filling of the combo, so adding its items reloads nothing and
    // the constructor calls Reload itself.
    connect(table_, &QComboBox::currentIndexChanged, this, [this] { Reload(); });
    // The lambda takes only the new current row of the signal's arguments.
    connect(list_, &QTableWidget::currentCellChanged, this, [this](int row) { ShowRow(row); });
    resize(860, 520);
    Reload();
}

QWidget* TCustomFieldsDialog::BuildForm() {
    auto* form = new QWidget(this);
    auto* rows = new QFormLayout(form);
    group_ = new QLineEdit(form);
    order_ = new QSpinBox(form);
    // The order spin box accepts 0 to 9999.
    order_->setRange(0, 9999);
    kind_ = new QComboBox(form);
    kind_->addItems(TCustomFieldDefinitions::KindNames());
    name_ = new QLineEdit(form);
    caption_ = new QLineEdit(form);
    defValue_ = new QLineEdit(form);
    required_ = new QCheckBox(QStringLiteral("必须项目"), form);
    dataRows_ = new QLineEdit(form);
    dateOnly_ = new QCheckBox(QStringLiteral("只要日期"), form);
    choices_ = SmallMemo(form, 4);
    choices_->setPlaceholderText(QStringLiteral("每行一项: 键=值"));
    searchSql_ = SmallMemo(form, 3);
    searchSql_->setPlaceholderText(QStringLiteral("SELECT ... WHERE 名称 LIKE '%%%s%%'"));
    keyId_ = new QLineEdit(form);
    keyValue_ = new QLineEdit(form);
    rows->addRow(QStringLiteral("分组"), group_);
    rows->addRow(QStringLiteral("顺序"), order_);
    rows->addRow(QStringLiteral("类型"), kind_);
    rows->addRow(QStringLiteral("字段名"), name_);
    rows->addRow(QStringLiteral("标题"), caption_);
    rows->addRow(QStringLiteral("默认值"), defValue_);
    rows->addRow(QString(), required_);
    rows->addRow(QStringLiteral("行数/列数"), dataRows_);
    rows->addRow(QString(), dateOnly_);
    rows->addRow(QStringLiteral("可选项目"), choices_);
    rows->addRow(QStringLiteral("检索语句"), searchSql_);
    rows->addRow(QStringLiteral("ID字段"), keyId_);
    rows->addRow(QStringLiteral("值字段"), keyValue_);
    return form;
}

QString TCustomFieldsDialog::TableCode() const {
    return table_->currentData().toString();
}

void TCustomFieldsDialog::Reload() {
    try {
        // A failed read leaves an empty list after its message, which then opens a new definition.
        fields_ = TCustomFieldDefinitions::List(TableCode());
    } catch (const std::exception& e) {
        fields_.clear();
        ShowMsg(QString::fromUtf8(e.what()), QStringLiteral("提示"), qn::mb::IconError);
    }
    const QStringList kinds = TCustomFieldDefinitions::KindNames();
    // Signals are blocked while rows are rebuilt so ShowRow is not called against half-filled
    // rows; the block lasts to the end of Reload.
    const QSignalBlocker blocker(list_);
    list_->setRowCount(int(fields_.size()));
    for (int row = 0; row < fields_.size(); ++row) {
        const TCustomField& f = fields_[row];
        const QStringList cells{f.GroupName, QString::number(f.Order), f.FieldName,
                                f.Caption + (f.Required() ? QStringLiteral(" *") : QString()),
                                kinds.value(int(f.Kind))};
        for (int column = 0; column < cells.size(); ++column)
            list_->setItem(row, column, new QTableWidgetItem(cells[column]));
    }
    list_->resizeColumnsToContents();
    if (fields_.isEmpty()) {
        NewDefinition();
        return;
    }
    // setCurrentCell emits nothing under the blocker, so the first definition is shown explicitly.
    list_->setCurrentCell(0, 0);
    ShowRow(0);
}

void TCustomFieldsDialog::ShowRow(int row) {
    // Rows outside the list, such as -1 after the selection is cleared, leave the form as it is.
    if (row >= 0 && row < fields_.size())
        Show(fields_[row]);
}

void TCustomFieldsDialog::Show(const TCustomField& field) {
    // The form now stands for this definition's id, which Save sends and Delete checks.
    id_ = field.Id;
    group_->setText(field.GroupName);
    order_->setValue(field.Order);
    kind_->setCurrentIndex(int(field.Kind));
    name_->setText(field.FieldName);
    caption_->setText(field.Caption);
    defValue_->setText(field.DefValue);
    required_->setChecked(field.Required());
    dataRows_->setText(field.DataRows);
    dateOnly_->setChecked(field.DateOnly());
    choices_->setPlainText(ChoicesToLines(field.Choices));
    searchSql_->setPlainText(field.SearchSql);
    keyId_->setText(field.KeyId);
    keyValue_->setText(field.KeyValue);
}

TCustomField TCustomFieldsDialog::Entered() const {
    TCustomField field;
    field.Id = id_;
    field.TableCode = TableCode();
    field.GroupName = group_->text().trimmed();
    field.Order = order_->value();
    field.Kind = TCustomFieldKind(kind_->currentIndex());
    field.FieldName = name_->text().trimmed();
    field.Caption = caption_->text().trimmed();
    // The default value is kept as typed, with its spaces; the other text inputs are trimmed.
    field.DefValue = defValue_->text();
    // Both check boxes are stored as text: "TRUE"/"FALSE" and "1"/"0".
    field.MustInput = required_->isChecked() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    field.DataRows = dataRows_->text().trimmed();
    field.DateProperty = dateOnly_->isChecked() ? QStringLiteral("1") : QStringLiteral("0");
    field.Choices = ChoicesFromLines(choices_->toPlainText());
    // The choices' JSON is written only when there are choices; otherwise the definition is empty.
    field.Definition = field.Choices.isEmpty() ? QString() : CustomChoicesJson(field.Choices);
    field.SearchSql = searchSql_->toPlainText().trimmed();
    field.KeyId = keyId_->text().trimmed();
    field.KeyValue = keyValue_->text().trimmed();
    return field;
}

void TCustomFieldsDialog::NewDefinition() {
    TCustomField field;
    field.GroupName = group_->text();
    // A new definition keeps the group typed last and is ordered after the list: with 3
    // definitions shown it gets 4.
    field.Order = int(fields_.size()) + 1;
    Show(field);
    list_->clearSelection();
    name_->setFocus();
}

bool TCustomFieldsDialog::SaveDefinition() {
    try {
        id_ = TCustomFieldDefinitions::Save(Entered());
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), QStringLiteral("提示"), qn::mb::IconError);
        return false;
    }
    // Reload shows the first row and resets id_, so the saved id is kept here; selecting its row
    // afterwards emits the cell change again and shows it.
    const int saved = id_;
    Reload();
    for (int row = 0; row < fields_.size(); ++row)
        if (fields_[row].Id == saved)
            list_->setCurrentCell(row, 0);
    return true;
}

bool TCustomFieldsDialog::DeleteDefinition() {
    // A definition that has no positive id is refused without asking.
    if (id_ <= 0)
        return false;
    if (ShowMsg(QStringLiteral("确定删除自定义字段[%1]吗？").arg(name_->text()), QStringLiteral("提示"),
                qn::mb::YesNo | qn::mb::IconQuestion) != qn::mrYes)
        return false;
    try {
        TCustomFieldDefinitions::Remove(id_);
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), QStringLiteral("提示"), qn::mb::IconError);
        return false;
    }
    // The list is read again, so the first remaining definition, or a new one, is shown.
    Reload();
    return true;
}
