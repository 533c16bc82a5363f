/*
 * Builds a read-only card window for one patient with two tabs. One tab lists captions and values
 * from kRows, and the other shows grids of the patient's stays and merges. card_ holds the data:
 * Load fills it and fills the stays combo, ShowRow copies the current row into the table, and
 * choosing a stay in the combo switches the visit and shows the row again. mayUndo_ is read in
 * AfterConstruction and must be set before ShowRow runs, which is why ShowCard calls
 * AfterConstruction itself before Load. Undoing a merge reloads the whole card.
 */
#include "package/features/patient/windows/patientcardwindow.h"

#include "host/api/messageflags.h"
#include "host/api/records.h"
#include "package/core/qnerror.h"
#include "package/features/patient/windows/patientselectdialog.h"
#include "package/ui/grids/datagrid.h"
#include "package/ui/grids/gridlayout.h"
#include "package/ui/grids/gridlayoutmenu.h"
#include "package/ui/privileges.h"
#include "package/ui/showmsg.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QVBoxLayout>

namespace {

const QString kCaption = QStringLiteral("提示");

// The card's rows: caption and field, in the order the card shows them.
const char* const kRows[][2] = {
    {"病人ID", "VAA01"},     {"姓名", "VAA05"},      {"性别", "ABW02"},      {"年龄", "VAA10"},
    {"出生日期", "VAA12"},   {"身份证号", "VAA15"},  {"血型", "ABL02"},      {"婚姻状况", "ACK02"},
    {"学历", "AAY02"},       {"医疗付款", "ABJ02"},  {"出生地点", "VAA20"},  {"家庭住址", "VAA33"},
    {"家庭电话", "VAA34"},   {"移动电话", "VAA35"},  {"工作单位", "VAA47"},  {"联系人姓名", "VAA40"},
    {"联系人电话", "VAA43"}, {"住院号", "VAA04"},    {"入院科室", "InDept"}, {"入院病区", "InWard"},
    {"入院次数", "VAE19"},   {"住院床位", "BCQ04B"}, {"护理等级", "BBY05"},  {"门诊医师", "BCE03A"},
    {"责任护士", "BCE03B"},  {"住院医师", "BCE03C"}, {"门诊诊断", "BAK05A"}, {"中医诊断", "BAK05B"},
    {"入院诊断", "BAK05C"},  {"入院方式", "ABR02"},  {"入院待遇", "ABZ02"},  {"入院病况", "ABO02"},
    {"住院目的", "ABK02"},   {"入院时间", "VAE11"},  {"备注", "VAE83"},
};

} // namespace

Tfrm_QNPatient_PatInfo::Tfrm_QNPatient_PatInfo(QWidget* parent) : TCForm(parent) {
    setWindowTitle(QStringLiteral("病人信息-[浏览]"));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QHBoxLayout;
    top->addWidget(new QLabel(QStringLiteral("入院次数"), this));
    stays_ = new QComboBox(this);
    top->addWidget(stays_);
    top->addStretch(1);
    undo_ = new QPushButton(QStringLiteral("撤销合并"), this);
    top->addWidget(undo_);
    layout->addLayout(top);
    auto* tabs = new QTabWidget(this);
    // The table has one row per kRows entry. ShowRow fills every row by index, so the two must
    // stay the same length.
    fields_ = new QTableWidget(int(std::size(kRows)), 2, this);
    fields_->setHorizontalHeaderLabels({QStringLiteral("项目"), QStringLiteral("内容")});
    fields_->horizontalHeader()->setStretchLastSection(true);
    fields_->verticalHeader()->hide();
    fields_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tabs->addTab(fields_, QStringLiteral("病人信息"));
    auto* history = new QWidget(this);
    auto* historyLayout = new QVBoxLayout(history);
    historyLayout->addWidget(new QLabel(QStringLiteral("被合并病人资料"), history));
    stayGrid_ = new TQnDataGrid(card_.Stays(), history);
    stayGrid_->setObjectName(QStringLiteral("cxGridStays"));
    AddGridLayoutMenu(*stayGrid_);
    historyLayout->addWidget(stayGrid_);
    historyLayout->addWidget(new QLabel(QStringLiteral("合并记录"), history));
    mergeGrid_ = new TQnDataGrid(card_.Merges(), history);
    mergeGrid_->setObjectName(QStringLiteral("cxGridMerges"));
    AddGridLayoutMenu(*mergeGrid_);
    historyLayout->addWidget(mergeGrid_);
    tabs->addTab(history, QStringLiteral("合并记录"));
    layout->addWidget(tabs, 1);
    connect(stays_, &QComboBox::activated, this, [this](int index) {
        // Each combo item carries the stay's VAE01 as its data, and that value, not the item's
        // index, selects the visit.
        card_.ChooseVisit(stays_->itemData(index).toLongLong());
        ShowRow();
    });
    connect(undo_, &QPushButton::clicked, this, [this] { UndoMerge(); });
    resize(720, 640);
}

void Tfrm_QNPatient_PatInfo::AfterConstruction() {
    TCForm::AfterConstruction();
    // The right is read once. ShowRow only hides or shows the button from this flag, and UndoMerge
    // checks it again.
    mayUndo_ = Privileges().HasRight(QStringLiteral("Action_UndoMerge"));
}

void Tfrm_QNPatient_PatInfo::SetParams(const QString& param) {
    TCForm::SetParams(param);
    bool ok = false;
    // Text that is not a number, or a value of 0 or less, counts as no patient.
    qint64 patient = param.trimmed().toLongLong(&ok);
    // Opened from the function tree without a patient: the clerk chooses one first, as for the
    // editor.
    if (!ok || patient <= 0) {
        patient = TFrm_QNPatient_SelPat::SelectPatient(this);
        if (patient <= 0)
            throw EQnAbort();
    }
    Load(patient, 1);
}

void Tfrm_QNPatient_PatInfo::ShowCard(qint64 vaa01, int stay, QWidget* parent) {
    Tfrm_QNPatient_PatInfo window(parent);
    // The window is built directly rather than through the host, so AfterConstruction is called
    // here before Load to set mayUndo_.
    window.AfterConstruction();
    window.Load(vaa01, stay);
    window.ShowModalEx();
}

void Tfrm_QNPatient_PatInfo::Load(qint64 vaa01, int stay) {
    card_.Load(vaa01, stay);
    stays_->clear();
    // One item a stay: two stays may share a number after a merge; their inpatient numbers and
    // admission days tell them apart.
    TMemTable& s = card_.Stays();
    for (s.First(); !s.Eof(); s.Next())
        stays_->addItem(QStringLiteral("%1  %2  %3")
                            .arg(s.FieldByName(QStringLiteral("VAE19")).AsString(),
                                 s.FieldByName(QStringLiteral("住院号")).AsString(),
                                 s.FieldByName(QStringLiteral("入院时间"))
                                     .AsDateTime()
                                     .toString(QStringLiteral("yyyy-MM-dd"))),
                        s.FieldByName(QStringLiteral("VAE01")).AsLargeInt());
    // If the visit is not among the listed stays, findData gives -1 and the combo shows no
    // selection.
    stays_->setCurrentIndex(stays_->findData(card_.Visit()));
    for (TQnDataGrid* grid : {stayGrid_, mergeGrid_}) {
        QList<TQnGridColumn> columns;
        TMemTable& t = grid->DataSet();
        for (int i = 0; i < t.FieldCount(); ++i)
            columns.append({t.Field(i).FieldName(), t.Field(i).FieldName()});
        grid->SetColumns(columns);
        LoadGridLayout(*grid);
    }
    ShowRow();
}

void Tfrm_QNPatient_PatInfo::ShowRow() {
    TMemTable& row = card_.Row();
    for (int i = 0; i < int(std::size(kRows)); ++i) {
        // An empty row, or a field missing from it, leaves the value cell blank instead of
        // failing.
        const TMemField* field = row.IsEmpty() ? nullptr : row.FindField(QString::fromLatin1(kRows[i][1]));
        // setItem hands the new item to the table, so each call replaces the item that was in the
        // cell before.
        fields_->setItem(i, 0, new QTableWidgetItem(QString::fromUtf8(kRows[i][0])));
        fields_->setItem(i, 1, new QTableWidgetItem(field ? field->DisplayText() : QString()));
    }
    undo_->setVisible(mayUndo_);
    undo_->setEnabled(card_.CanUndoMerge());
}

void Tfrm_QNPatient_PatInfo::UndoMerge() {
    // This repeats the button's own checks, so an undo reached some other way still respects the
    // right and the card's state.
    if (!mayUndo_ || !card_.CanUndoMerge())
        return;
    if (ShowMsg(QStringLiteral("确实要撤销病人最近一次的合并吗？"), kCaption,
                qn::mb::YesNo | qn::mb::IconQuestion) != qn::mrYes)
        return;
    try {
        card_.UndoMerge();
    } catch (const std::exception& e) {
        // The exception text is read as UTF-8, and after a failure the card is not reloaded.
        ShowMsg(QString::fromUtf8(e.what()), kCaption, qn::mb::IconError);
        return;
    }
    // Reloading with the same patient and stay refreshes the stays combo, both grids and the
    // button state after the merge is undone.
    Load(card_.Patient(), card_.Stay());
    ShowMsg(QStringLiteral("已撤销合并."), kCaption, qn::mb::IconInformation);
}
