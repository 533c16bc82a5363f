/*
 * A base for business windows. Each one joins a process-wide list and tells an optional keeper
 * when it is built and when it is destroyed. It logs its creation, first show and close, and reads
 * its program number and icon from the host by function id. ShowModalEx runs its own event loop
 * with the previously active window disabled. While the window is shown modally, a 100 ms timer
 * ends the run with Cancel once the package is terminated. Non-modal windows are deleted when they
 * are closed.
 */
#include "package/ui/qnform.h"

#include "package/core/qnapplication.h"
#include "package/ui/qnres.h"

#include <QApplication>
#include <QCloseEvent>
#include <QPointer>
#include <QTimer>

namespace {
QList<TQnForm*>& Live() {
    // Holds raw pointers. Each form adds itself in the constructor and removes itself in the
    // destructor.
    static QList<TQnForm*> forms;
    return forms;
}

// How often a modal window looks whether the package is being terminated.
constexpr int TerminationPollMs = 100;

IFormKeeper*& KeeperSlot() {
    static IFormKeeper* keeper = nullptr;
    return keeper;
}
} // namespace

void TQnForm::SetKeeper(IFormKeeper* keeper) {
    KeeperSlot() = keeper;
}

IFormKeeper* TQnForm::Keeper() {
    return KeeperSlot();
}

QList<TQnForm*> TQnForm::LiveForms() {
    return Live();
}

TQnForm::TQnForm(QWidget* parent) : TQnBaseForm(parent) {
    Live().append(this);
    terminationWatch_ = new QTimer(this);
    terminationWatch_->setInterval(TerminationPollMs);
    // done(mrCancel) ends an exec() loop, or hides the window so the ShowModalEx loop stops.
    connect(terminationWatch_, &QTimer::timeout, this, [this] {
        if (QnApplication().Terminated() && isVisible())
            done(qn::mrCancel);
    });
}

TQnForm::~TQnForm() {
    Live().removeOne(this);
    // Runs in the base destructor, so the subclass parts are already destroyed when the keeper
    // hears of it.
    if (IFormKeeper* keeper = Keeper())
        keeper->FormGone(this);
}

// Called after construction because metaObject() only names the most derived class once every
// constructor has finished.
void TQnForm::AfterConstruction() {
    if (IFormKeeper* keeper = Keeper())
        keeper->FormBuilt(this);
    QnApplication().WriteLog(0, ClassName(), QStringLiteral("创建窗体"), windowTitle());
}

void TQnForm::SetFunctionId(int id) {
    // Setting the same id skips the host lookup and FunctionChanged.
    if (id == functionId_)
        return;
    functionId_ = id;
    QnApplication().GetProgramInfo(id, programId_, iconNo_);
    LoadFunctionIcon();
    FunctionChanged();
}

void TQnForm::LoadFunctionIcon() {
    // A zero or negative number, or a failed load, keeps the current icon.
    if (iconNo_ <= 0)
        return;
    QIcon icon;
    if (QnRes().LoadIconByNo(icon, iconNo_, 16))
        setWindowIcon(icon);
}

QString TQnForm::GetScript(int no) const {
    return QnApplication().ReadScript(no);
}

void TQnForm::SystemCommand(int command) {
    // Other commands are ignored.
    if (command == 3023) {
        show();
        raise();
        activateWindow();
    }
}

int TQnForm::ShowModalEx() {
    closed_ = false;
    // A window still holding the mouse grab would keep this one from getting mouse input.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    QPointer<QWidget> previous = QApplication::activeWindow();
    // The window never disables itself.
    if (previous == this)
        previous = nullptr;
    if (previous) {
        // A window opened from the active one is usually its child, and disabling a widget
        // disables its children, windows included: enable this window again, which leaves the
        // controls it disabled itself as they were.
        const bool forcedOff = testAttribute(Qt::WA_ForceDisabled);
        previous->setEnabled(false);
        if (!forcedOff)
            setEnabled(true);
    }
    inModalEx_ = true;
    // mrNone marks a run that ends without a result.
    setResult(qn::mrNone);
    show();
    raise();
    activateWindow();
    // Waits on events until the window is hidden (by done, close or hide) or the package
    // terminates.
    while (isVisible() && !QnApplication().Terminated())
        QApplication::processEvents(QEventLoop::WaitForMoreEvents);
    const bool terminated = QnApplication().Terminated();
    const bool wasActive = isActiveWindow();
    // Also hides a window still visible when the run ended by termination.
    hide();
    inModalEx_ = false;
    if (previous) {
        previous->setEnabled(true);
        // Focus goes back only if this window held it at the end.
        if (wasActive)
            previous->activateWindow();
    }
    // For example, closing by the title bar leaves mrNone and answers Cancel, while
    // SetModalResult(1) answers 1.
    return terminated || result() == qn::mrNone ? qn::mrCancel : result();
}

void TQnForm::WatchTermination(bool on) {
    if (on)
        terminationWatch_->start();
    else
        terminationWatch_->stop();
}

void TQnForm::showEvent(QShowEvent* event) {
    if (!logShown_) {
        logShown_ = true;
        QnApplication().WriteLog(0, ClassName(), QStringLiteral("显示窗体"), windowTitle());
    }
    TQnBaseForm::showEvent(event);
    // inModalEx_ is set before show(), so a ShowModalEx run starts the watch.
    WatchTermination(InModalRun());
}

void TQnForm::hideEvent(QHideEvent* event) {
    WatchTermination(false);
    TQnBaseForm::hideEvent(event);
}

void TQnForm::closeEvent(QCloseEvent* event) {
    TQnBaseForm::closeEvent(event);
    // A refused close leaves the window open and not marked closed.
    if (!event->isAccepted())
        return;
    closed_ = true;
    QnApplication().WriteLog(0, ClassName(), QStringLiteral("关闭窗体"), windowTitle());
    // Modal windows are kept so the caller can read their result. Qt deletes others after the
    // accepted close.
    if (!InModalRun())
        setAttribute(Qt::WA_DeleteOnClose);
}
