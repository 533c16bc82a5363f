/*
 * Helpers shared by the unit and class dialogs. AddButtons wires the two buttons and F5/F6 to done
 * with OK or Cancel. Each dialog's done uses MayClose to decide whether a cancel may go ahead.
 * CheckInput runs CheckAndSave, which clears any earlier marker, commits the current row, then
 * checks and saves. A refusal goes through ShowRefusal, which points at its row. Any failure
 * answers false, so the dialog stays open.
 */
#include "package/features/units/windows/uniteditframe.h"

#include "host/api/messageflags.h"
#include "host/api/records.h"
#include "package/features/units/unitclassrecord.h"
#include "package/features/units/unitrecord.h"
#include "package/features/units/unitrefusal.h"
#include "package/ui/animatecontrol.h"
#include "package/ui/dform.h"
#include "package/ui/grids/editorgrid.h"
#include "package/ui/showmsg.h"

#include <QBoxLayout>
#include <QPushButton>
#include <QShortcut>

namespace uniteditframe {

void AddButtons(TDForm& dialog, QBoxLayout& layout) {
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    auto* ok = new QPushButton(QStringLiteral("确定(F5)"), &dialog);
    auto* cancel = new QPushButton(QStringLiteral("取消(F6)"), &dialog);
    ok->setObjectName(QStringLiteral("OkButton"));
    cancel->setObjectName(QStringLiteral("CancelButton"));
    for (QPushButton* b : {ok, cancel}) {
        // Without autoDefault, neither button becomes the dialog's default, so Return in the
        // grid's editors does not press one.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    layout.addLayout(buttons);
    // The lambdas capture the dialog by reference. They are connected with the dialog as context,
    // so the connections end with it.
    const auto confirm = [&dialog] { dialog.done(qn::mrOk); };
    const auto leave = [&dialog] { dialog.done(qn::mrCancel); };
    QObject::connect(ok, &QPushButton::clicked, &dialog, confirm);
    QObject::connect(cancel, &QPushButton::clicked, &dialog, leave);
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_F5), &dialog), &QShortcut::activated, &dialog,
                     confirm);
    QObject::connect(new QShortcut(QKeySequence(Qt::Key_F6), &dialog), &QShortcut::activated, &dialog, leave);
}

void ShowRefusal(TDForm& dialog, TQnEditorGrid& grid, const EUnitRefusal& refusal) {
    // The row is focused again after the modal message closes, so the clerk returns to the refused
    // row.
    grid.FocusRow(refusal.Field());
    if (TAnimateControl* marker = dialog.AttentionMarker()) {
        marker->Attach(grid.Editor(refusal.Field()));
        marker->SetActive(true);
    }
    ShowMsgApp(refusal.Message(), qn::mb::IconWarning);
    grid.FocusRow(refusal.Field());
}

bool MayClose(int result, bool changed, const QString& question) {
    // OK, or an unchanged row, closes at once. For example, Cancel with changed true asks the
    // question and closes only on Yes.
    if (result == qn::mrOk || !changed)
        return true;
    return ShowMsgApp(question, qn::mb::YesNo | qn::mb::IconQuestion) == qn::mrYes;
}

template <typename Record>
bool CheckAndSave(TDForm& dialog, TQnEditorGrid& grid, Record& record, const QString& failure) {
    // Clears the frame left by an earlier refusal before checking again.
    if (TAnimateControl* marker = dialog.AttentionMarker())
        marker->SetActive(false);
    // A row the grid will not leave, such as one with a rejected value, stops here before any
    // check.
    if (!grid.LeaveCurrentRow())
        return false;
    try {
        record.Check();
    } catch (const EUnitRefusal& refusal) {
        ShowRefusal(dialog, grid, refusal);
        return false;
    } catch (const std::exception& e) {
        ShowMsgApp(QString::fromUtf8(e.what()), qn::mb::IconError);
        return false;
    }
    try {
        record.Save();
    } catch (const std::exception& e) {
        // Nothing was saved: the clerk sees why and may put it right or cancel.
        ShowMsgApp(failure + QLatin1Char('\n') + QString::fromUtf8(e.what()), qn::mb::IconError);
        return false;
    }
    ShowMsgApp(QStringLiteral("保存成功！"), qn::mb::IconInformation);
    return true;
}

// The template is defined here, so only these two record types can be used with CheckAndSave.
template bool CheckAndSave<TUnitRecord>(TDForm&, TQnEditorGrid&, TUnitRecord&, const QString&);
template bool CheckAndSave<TUnitClassRecord>(TDForm&, TQnEditorGrid&, TUnitClassRecord&, const QString&);

} // namespace uniteditframe
