/*
 * The card dialog's window: a grid of editor rows bound to TCardRecord's single row, with
 * read-card, OK and cancel buttons. ShowCard builds it, Prepare stores the mode and ids, and
 * FirstShow hands them to TCardRecord::Start before showing the mode. Grid events send the name
 * button to the patient look-up and a way change in issue mode to the fee; F8 or the read button
 * goes to the reader. Each action changes the record and then reloads the grid.
 */
#include "package/features/cards/windows/cardeditdialog.h"

#include "host/api/messageflags.h"
#include "package/core/qnapplication.h"
#include "package/features/cards/cardswipe.h"
#include "package/ui/animatecontrol.h"
#include "package/ui/datapicker.h"
#include "package/ui/grids/editorgrid.h"
#include "package/ui/showmsg.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTabWidget>
#include <QVBoxLayout>

namespace {

using namespace cardfield;

const int kPatientPicker = 1443;
const int kPatientSearched = 1572865;
const QString kSwipeHint = QStringLiteral("请将磁卡在读卡器上轻轻划过");

} // namespace

Tfrm_QNPatient_Card_Edit::Tfrm_QNPatient_Card_Edit(QWidget* parent) : TDForm(parent) {
    setWindowTitle(QStringLiteral("就诊卡发放"));
    SetFunctionId(301);
    SetEnterAsTab(false);
    Build();
}

void Tfrm_QNPatient_Card_Edit::Build() {
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QTabWidget(this);
    grid_ = new TQnEditorGrid(tabs);
    grid_->setObjectName(QStringLiteral("cxVerticalGrid1"));
    grid_->SetDataSet(&record_.Row());
    tabs->addTab(grid_, QStringLiteral("就诊卡发放信息"));
    layout->addWidget(tabs, 1);
    const int category = -1;
    // Every row starts at 64 characters, matching the record's field size; the name row is then
    // narrowed to 20.
    const auto row = [&](const QString& field, TEditorKind kind, bool readOnly) {
        TEditorRowDef def;
        def.FieldName = field;
        def.Caption = TCardRecord::CaptionOf(field);
        def.Kind = kind;
        def.ReadOnly = readOnly;
        def.MaxLength = 64;
        return def;
    };
    grid_->AddRow(category, row(Bill, TEditorKind::Text, false));
    TEditorRowDef name = row(Name, TEditorKind::Button, false);
    name.MaxLength = 20;
    grid_->AddRow(category, name);
    grid_->AddRow(category, row(Sex, TEditorKind::Text, true));
    grid_->AddRow(category, row(Amount, TEditorKind::Text, true));
    TEditorRowDef charge = row(Charge, TEditorKind::Radio, false);
    charge.Items = {TCardRecord::Cash, TCardRecord::OnAccount};
    charge.Columns = 2;
    grid_->AddRow(category, charge);
    // Built with the issue list; ShowMode swaps in the list for the other modes.
    TEditorRowDef way = row(Way, TEditorKind::ValueList, false);
    for (const auto& [value, text] : TCardRecord::Ways(TCardMode::Issue))
        way.Values.items.append({QString::number(value), text});
    grid_->AddRow(category, way);
    grid_->AddRow(category, row(CardNo, TEditorKind::Text, false));
    grid_->AddRow(category, row(Password, TEditorKind::Text, false));
    grid_->AddRow(category, row(PasswordAgain, TEditorKind::Text, false));
    grid_->AddRow(category, row(Issuer, TEditorKind::Text, false));
    grid_->AddRow(category, row(IssuedAt, TEditorKind::Text, false));
    for (const QString& field : {Password, PasswordAgain})
        if (auto* edit = qobject_cast<QLineEdit*>(grid_->Editor(field)))
            edit->setEchoMode(QLineEdit::Password);
    if (auto* edit = qobject_cast<QLineEdit*>(grid_->Editor(CardNo))) {
        // The hint in red while the row is empty.
        edit->setPlaceholderText(kSwipeHint);
        edit->setToolTip(kSwipeHint);
        QPalette palette = edit->palette();
        palette.setColor(QPalette::PlaceholderText, Qt::red);
        edit->setPalette(palette);
    }

    auto* buttons = new QHBoxLayout;
    auto* swipe = new QPushButton(QStringLiteral("读卡(F8)"), this);
    swipe->setObjectName(QStringLiteral("btnSwipe"));
    buttons->addWidget(swipe);
    buttons->addStretch(1);
    ok_ = new QPushButton(QStringLiteral("确定"), this);
    ok_->setObjectName(QStringLiteral("btnOK"));
    auto* cancel = new QPushButton(QStringLiteral("取消"), this);
    // No button is auto-default, so Enter in the grid does not press the button that has focus.
    for (QPushButton* b : {swipe, ok_, cancel})
        b->setAutoDefault(false);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, [this] { done(qn::mrOk); });
    connect(cancel, &QPushButton::clicked, this, [this] { done(qn::mrCancel); });
    connect(swipe, &QPushButton::clicked, this, &Tfrm_QNPatient_Card_Edit::SwipeCard);
    auto* f8 = new QShortcut(QKeySequence(Qt::Key_F8), this);
    connect(f8, &QShortcut::activated, this, &Tfrm_QNPatient_Card_Edit::SwipeCard);
    connect(grid_, &TQnEditorGrid::ButtonClicked, this, [this](const QString& field) {
        if (field == Name)
            PickPatient();
    });
    // Only way changes in issue mode reach the record. The grid is reloaded because WayChanged
    // rewrites the amount behind it.
    connect(grid_, &TQnEditorGrid::ValueChanged, this, [this](const QString& field) {
        if (field != Way || record_.Mode() != TCardMode::Issue)
            return;
        record_.WayChanged();
        grid_->Reload();
    });
    connect(grid_, &TQnEditorGrid::EditRejected, this,
            [](const QString&, const QString& message) { ShowMsgApp(message, qn::mb::IconWarning); });
    resize(420, 420);
}

// AfterConstruction runs before Prepare, and Prepare runs before exec, because FirstShow reads the
// stored mode and ids. refresh runs only on mrOk and only when one was given.
int Tfrm_QNPatient_Card_Edit::ShowCard(TCardMode mode, const std::function<void()>& refresh, int cardKind,
                                       int visitId, int patientId, QWidget* parent) {
    Tfrm_QNPatient_Card_Edit dialog(parent);
    dialog.AfterConstruction();
    dialog.Prepare(mode, cardKind, visitId, patientId);
    const int result = dialog.exec();
    if (result == qn::mrOk && refresh)
        refresh();
    return result;
}

void Tfrm_QNPatient_Card_Edit::Prepare(TCardMode mode, int cardKind, int visitId, int patientId) {
    mode_ = mode;
    cardKind_ = cardKind;
    visitId_ = visitId;
    patientId_ = patientId;
}

void Tfrm_QNPatient_Card_Edit::FirstShow() {
    TDForm::FirstShow();
    // A failed start is reported, but the dialog still opens with whatever the record holds.
    try {
        record_.Start(mode_, patientId_, visitId_, cardKind_, ProgramId());
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), QStringLiteral("提示"), qn::mb::IconError);
    }
    ShowMode();
    grid_->Reload();
    grid_->setFocus();
    grid_->FocusRow(Bill);
}

// Issue mode keeps the rows as built. Any other mode gets its own way list so 退卡 has a text, the
// title suffix, every row read-only, and an OK button shown only for return.
void Tfrm_QNPatient_Card_Edit::ShowMode() {
    if (mode_ == TCardMode::Issue)
        return;
    TValueList ways;
    for (const auto& [value, text] : TCardRecord::Ways(mode_))
        ways.items.append({QString::number(value), text});
    grid_->SetValueList(Way, ways);
    setWindowTitle(windowTitle() + QStringLiteral("——退卡"));
    for (const QString& field :
         {Bill, Name, Sex, Amount, Charge, Way, CardNo, Password, PasswordAgain, Issuer, IssuedAt})
        grid_->SetRowReadOnly(field, true);
    ok_->setVisible(mode_ != TCardMode::View);
}

void Tfrm_QNPatient_Card_Edit::PickPatient() {
    QWidget* editor = grid_->Editor(Name);
    // The editor is posted first so that the typed name is in the record when it is used as the
    // search text.
    grid_->PostEditor();
    try {
        // When nothing is picked, the record keeps its patient. Either way the grid is reloaded
        // and focus moves on to the charge.
        if (DataPicker().PickSimple(editor, kPatientPicker, record_.Text(Name).trimmed(), kPatientSearched))
            record_.TakePatient(DataPicker().PickedText(QStringLiteral("VAA01")).toInt(),
                                DataPicker().PickedText(QStringLiteral("VAA05")),
                                DataPicker().PickedText(QStringLiteral("ABW02")));
    } catch (const std::exception& e) {
        ShowMsgApp(QString::fromUtf8(e.what()), qn::mb::IconError);
    }
    grid_->Reload();
    grid_->setFocus();
    grid_->FocusRow(Charge);
}

void Tfrm_QNPatient_Card_Edit::SwipeCard() {
    // Only issue mode reads cards, so F8 does nothing in return or view.
    if (mode_ != TCardMode::Issue)
        return;
    try {
        QnRef<IQNIDCard> reader = QnApplication().GetIDCard();
        if (!reader) {
            ShowMsg(QStringLiteral("读卡器不可用."), QStringLiteral("提示"), qn::mb::IconError);
            return;
        }
        const TCardSwipe swipe = ::SwipeCard(*reader);
        // A reader error is shown here. A number, if any, is then written to the record, and focus
        // goes to the password either way.
        if (!swipe.Error.isEmpty())
            ShowMsg(swipe.Error, QStringLiteral("提示"), qn::mb::IconError);
        if (swipe.CardNo)
            record_.TakeCardNo(*swipe.CardNo);
    } catch (const std::exception& e) {
        ShowMsg(QString::fromUtf8(e.what()), QStringLiteral("提示"), qn::mb::IconError);
    }
    grid_->Reload();
    grid_->FocusRow(Password);
}

bool Tfrm_QNPatient_Card_Edit::CheckInput() {
    if (AttentionMarker())
        AttentionMarker()->SetActive(false);
    // Posted first so that the value still in the editor is the one checked.
    grid_->PostEditor();
    // A refusal frames the row with the attention marker when there is one and returns false,
    // which keeps the dialog open.
    if (const std::optional<TCardRefusal> refusal = record_.Check()) {
        grid_->FocusRow(refusal->Field);
        if (AttentionMarker()) {
            AttentionMarker()->Attach(grid_->Editor(refusal->Field));
            AttentionMarker()->SetActive(true);
        }
        grid_->setFocus();
        grid_->FocusRow(refusal->Field);
        ShowMsgApp(refusal->Message, qn::mb::IconWarning);
        return false;
    }
    try {
        record_.Save();
        ShowMsgApp(QStringLiteral("操作成功."), qn::mb::IconInformation);
    } catch (const std::exception& e) {
        // The dialog closes all the same; the list shows what was saved.
        ShowMsg(QString::fromUtf8(e.what()), QStringLiteral("提示"), qn::mb::IconError);
    }
    return true;
}
