#include "package/ui/qnform.h"

#include "package/frame/casepackage.h"
#include "package/frame/qnapplication.h"

#include <QCloseEvent>

namespace {
QList<TQnForm*>& Live() {
    static QList<TQnForm*> forms;
    return forms;
}
} // namespace

QList<TQnForm*> TQnForm::LiveForms() {
    return Live();
}

TQnForm::TQnForm(QWidget* parent) : QDialog(parent) {
    Live().append(this);
}

TQnForm::~TQnForm() {
    Live().removeOne(this);
    if (TCasePackage* package = CasePackage())
        package->UntrackWindow(this);
}

void TQnForm::AfterConstruction() {
    if (TCasePackage* package = CasePackage())
        package->ApplyIme(this);
    QnApplication().WriteLog(0, ClassName(), QStringLiteral("创建窗体"), windowTitle());
}

void TQnForm::SetFunctionId(int id) {
    if (id == functionId_)
        return;
    functionId_ = id;
    QnApplication().GetProgramInfo(id, programId_, iconNo_);
    FunctionChanged();
}

void TQnForm::SystemCommand(int command) {
    if (command == 3023) {
        show();
        raise();
        activateWindow();
    }
}

void TQnForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (shown_)
        return;
    shown_ = true;
    QnApplication().WriteLog(0, ClassName(), QStringLiteral("显示窗体"), windowTitle());
    FirstShow();
}

void TQnForm::closeEvent(QCloseEvent* event) {
    QDialog::closeEvent(event);
    if (!event->isAccepted())
        return;
    closed_ = true;
    QnApplication().WriteLog(0, ClassName(), QStringLiteral("关闭窗体"), windowTitle());
    if (!isModal())
        setAttribute(Qt::WA_DeleteOnClose);
}
