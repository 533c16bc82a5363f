/*
 * Patient selection dialog: a category list beside a paged grid over the dialog's own list_.
 * Nothing loads until the clerk selects a category; ChooseCategory stores it and calls Refresh for
 * the first page under condition_, and LoadMore appends the page after the last listed patient
 * when the grid reaches its end while more_ is set. The filter dialog rewrites condition_ and
 * settingsXml_ and then refreshes. CheckInput copies the current row's patient into confirmed_ and
 * reports false when there is none, and the static entry points read confirmed_ after exec
 * returns.
 */
#include "package/features/patient/windows/patientselectdialog.h"

#include "host/api/messageflags.h"
#include "package/features/patient/patientmerge.h"
#include "package/features/patient/patientregister.h"
#include "package/features/patient/windows/vaaquerydialog.h"
#include "package/ui/findhelper.h"
#include "package/ui/grids/datagrid.h"
#include "package/ui/showmsg.h"

#include <QAction>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

TFrm_QNPatient_SelPat::TFrm_QNPatient_SelPat(QWidget* parent) : TDForm(parent) {
    setWindowTitle(QStringLiteral("病人选择"));
    // Until a filter is applied, the condition is the register's date condition for today.
    condition_ = TPatientRegister::DateCondition(QDate::currentDate());
    auto* layout = new QVBoxLayout(this);
    auto* tools = new QToolBar(this);
    tools->setMovable(false);
    layout->addWidget(tools);
    // The shortcut is set only for a non-empty key sequence.
    const auto add = [&](const QString& caption, const QKeySequence& key, auto slot) {
        QAction* a = tools->addAction(caption, this, slot);
        if (!key.isEmpty())
            a->setShortcut(key);
        return a;
    };
    add(QStringLiteral("过滤"), QKeySequence(Qt::CTRL | Qt::Key_Y), [this] { Filter(); });
    add(QStringLiteral("定位"), QKeySequence(Qt::CTRL | Qt::Key_F),
        [this] { ShowFind(grid_->View(), windowTitle()); });
    add(QStringLiteral("刷新"), QKeySequence(Qt::Key_F5), [this] { Refresh(); });
    add(QStringLiteral("确定"), QKeySequence(Qt::CTRL | Qt::Key_E), [this] { accept(); });
    add(QStringLiteral("取消"), QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { reject(); });

    auto* split = new QSplitter(this);
    categories_ = new QListWidget(split);
    for (int i = 0; i < TPatientRegister::CategoryCount; ++i)
        categories_->addItem(TPatientRegister::CategoryCaption(i));
    categories_->setMaximumWidth(140);
    grid_ = new TQnDataGrid(list_, split);
    grid_->SetColumns({{QStringLiteral("VAA03"), QStringLiteral("门诊号")},
                       {QStringLiteral("VAA04"), QStringLiteral("住院号")},
                       {QStringLiteral("VAA02"), QStringLiteral("就诊卡")},
                       {QStringLiteral("VAA05"), QStringLiteral("姓名")},
                       {QStringLiteral("ABW02"), QStringLiteral("性别")},
                       {QStringLiteral("VAA10"), QStringLiteral("年龄")},
                       {QStringLiteral("ABC02"), QStringLiteral("门诊费别")},
                       {QStringLiteral("InWard"), QStringLiteral("病区")},
                       {QStringLiteral("InDept"), QStringLiteral("科室")},
                       {QStringLiteral("BCQ04"), QStringLiteral("床号")},
                       {QStringLiteral("VAA73"), QStringLiteral("入院时间")},
                       {QStringLiteral("VAA74"), QStringLiteral("出院时间")},
                       {QStringLiteral("VAA56"), QStringLiteral("住院次数")},
                       {QStringLiteral("ACC02"), QStringLiteral("国籍")},
                       {QStringLiteral("ABQ02"), QStringLiteral("民族")},
                       {QStringLiteral("VAA31"), QStringLiteral("区域")},
                       {QStringLiteral("VAA38"), QStringLiteral("学历")},
                       {QStringLiteral("AAT02"), QStringLiteral("职业")},
                       {QStringLiteral("ACM02"), QStringLiteral("身份")},
                       {QStringLiteral("VAA15"), QStringLiteral("身份证号")},
                       {QStringLiteral("VAA75"), QStringLiteral("登记时间")}});
    split->setStretchFactor(1, 1);
    layout->addWidget(split, 1);
    count_ = new QLabel(this);
    layout->addWidget(count_);
    // LoadMore itself checks more_ and the category, so this needs no guard.
    connect(grid_, &TQnDataGrid::EndReached, this, [this] { LoadMore(); });
    // A category is chosen when the clerk selects it: the focus coming to the list on opening
    // makes its first row current without choosing it, and the list stays empty until then.
    connect(categories_, &QListWidget::itemSelectionChanged, this, [this] {
        const QList<QListWidgetItem*> chosen = categories_->selectedItems();
        if (!chosen.isEmpty())
            ChooseCategory(categories_->row(chosen.first()));
    });
    connect(grid_->View(), &QTableView::doubleClicked, this, [this] { accept(); });
    resize(900, 520);
}

// A negative category, meaning no selection, is ignored. The category is stored before Refresh
// because Refresh reads category_. For example, Discharged groups the rows by InWard, hides that
// column and the outpatient number, and shows the inpatient number.
void TFrm_QNPatient_SelPat::ChooseCategory(int category) {
    if (category < 0)
        return;
    category_ = category;
    Refresh();
    // The in-hospital and discharged patients by ward; the numbers each category knows.
    const bool byWard = category == TPatientRegister::InHospital || category == TPatientRegister::Discharged;
    const int ward = grid_->ColumnOf(QStringLiteral("InWard"));
    grid_->SetColumnVisible(ward, !byWard);
    grid_->SetGroupColumn(byWard ? ward : -1);
    grid_->SetColumnVisible(grid_->ColumnOf(QStringLiteral("VAA03")),
                            category != TPatientRegister::InHospital &&
                                category != TPatientRegister::Discharged);
    grid_->SetColumnVisible(grid_->ColumnOf(QStringLiteral("VAA04")),
                            category != TPatientRegister::Outpatients &&
                                category != TPatientRegister::Observation);
}

void TFrm_QNPatient_SelPat::Refresh() {
    if (category_ < 0)
        return;
    try {
        // LoadPage replaces the list with the first page and reports whether more remain; on
        // failure more_ is cleared so scrolling asks for nothing further.
        more_ = TPatientRegister::LoadPage(list_, category_, condition_);
    } catch (const std::exception& e) {
        more_ = false;
        ShowMsg(QString::fromUtf8(e.what()), QStringLiteral("提示"), qn::mb::IconError);
    }
    ShowCount();
}

void TFrm_QNPatient_SelPat::LoadMore() {
    if (!more_ || category_ < 0)
        return;
    // The current patient is remembered and located again after appending, and the page is keyed
    // on the last patient already listed.
    const qint64 at = Chosen();
    try {
        more_ =
            TPatientRegister::LoadPage(list_, category_, condition_, TPatientRegister::LastPatient(list_));
    } catch (const std::exception& e) {
        more_ = false;
        ShowMsg(QString::fromUtf8(e.what()), QStringLiteral("提示"), qn::mb::IconError);
    }
    if (at > 0)
        list_.Locate(QStringLiteral("VAA01"), at);
    ShowCount();
}

void TFrm_QNPatient_SelPat::ShowCount() {
    const int rows = list_.RowCount();
    // Three texts: none match when there are 0 rows, listed so far while more_ is set, otherwise
    // the total.
    count_->setText(rows == 0 ? QStringLiteral("没有符合条件的病人.")
                    : more_   ? QStringLiteral("已列出%1位病人，滚动到末尾列出更多").arg(rows)
                              : QStringLiteral("共%1位病人").arg(rows));
}

void TFrm_QNPatient_SelPat::Filter() {
    // The filter dialog keeps both the condition and the XML of its choices in these members, so
    // it reopens on the last choices; the refresh runs only on OK.
    Tfrm_VAA_Query::Execute(
        condition_, settingsXml_, [this] { Refresh(); }, this);
}

qint64 TFrm_QNPatient_SelPat::Chosen() const {
    const TMemField* id = list_.FindField(QStringLiteral("VAA01"));
    // Gives 0 when the list lacks VAA01 or is empty, otherwise the current row's value.
    return id && !list_.IsEmpty() ? id->Value().toLongLong() : 0;
}

bool TFrm_QNPatient_SelPat::CheckInput() {
    confirmed_ = Chosen();
    return confirmed_ > 0;
}

qint64 TFrm_QNPatient_SelPat::SelectPatient(QWidget* parent) {
    TFrm_QNPatient_SelPat dialog(parent);
    // Gives 0 on cancel; on OK it gives the patient recorded by CheckInput.
    return dialog.exec() == QDialog::Accepted ? dialog.Confirmed() : 0;
}

int TFrm_QNPatient_SelPat::Execute(TPatientMerge& merge, QWidget* parent) {
    TFrm_QNPatient_SelPat dialog(parent);
    const int result = dialog.exec();
    // Only on OK are the merge's candidates loaded, keyed on the patient id column with the id as
    // text.
    if (result == QDialog::Accepted)
        merge.LoadCandidates(QString::fromUtf8(TPatientMerge::PatientIdColumn),
                             QString::number(dialog.Confirmed()));
    return result;
}
