#pragma once
// The base of every business window: its function identifier and program number, the
// parameter text the host hands it, its result text, and the log of its life. A modal run ends
// with Cancel when the package is being terminated.

#include "package/ui/qnbaseform.h"

class QTimer;
class TQnForm;

// Who keeps the package's windows (the function registry): told when a window is fully built
// and when it goes.
class IFormKeeper {
public:
    virtual ~IFormKeeper() = default;
    virtual void FormBuilt(TQnForm* form) = 0;
    virtual void FormGone(TQnForm* form) = 0;
};

class TQnForm : public TQnBaseForm {
    Q_OBJECT
public:
    explicit TQnForm(QWidget* parent = nullptr);
    ~TQnForm() override;

    // Runs once the window is fully built (the constructors of subclasses are done).
    virtual void AfterConstruction();

    int FunctionId() const { return functionId_; }
    int ProgramId() const { return programId_; }
    int IconNo() const { return iconNo_; }
    // A new identifier reads the program number and icon of the function from the host.
    void SetFunctionId(int id);
    bool Closed() const { return closed_; }
    bool NotifyHost() const { return notifyHost_; }
    void SetNotifyHost(bool value) { notifyHost_ = value; }

    virtual void SetParams(const QString& param) { params_ = param; }
    const QString& Params() const { return params_; }
    virtual QString GetResult() const { return QString(); }

    // The host's server script of this number.
    QString GetScript(int no) const;

    // Host system commands: 3023 shows the window and brings it to the front.
    virtual void SystemCommand(int command);
    // Ends a modal run with a modal result (1 OK, 2 Cancel, ...).
    void SetModalResult(int result) { done(result); }
    // A modal run of the window's own: the window that was active is disabled meanwhile. Answers
    // the modal result; Cancel when the window closed without one or the package terminated.
    virtual int ShowModalEx();
    // Whether the host's function command opens the window as a dialog (a modal run) rather
    // than in its workspace. Dialog windows say so.
    virtual bool OpensModal() const { return false; }
    // Shown modally by exec() or by ShowModalEx().
    bool InModalRun() const { return isModal() || inModalEx_; }

    // The class name the registry and the logs know the window by.
    QString ClassName() const { return QString::fromLatin1(metaObject()->className()); }
    // Every business window object alive in the process, oldest first.
    static QList<TQnForm*> LiveForms();
    // The keeper of the running package; none outside it.
    static void SetKeeper(IFormKeeper* keeper);
    static IFormKeeper* Keeper();

protected:
    virtual void FunctionChanged() {}
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void WatchTermination(bool on);
    void LoadFunctionIcon();

    int functionId_ = 0;
    int programId_ = 0;
    int iconNo_ = 0;
    bool notifyHost_ = true;
    bool closed_ = false;
    bool logShown_ = false;
    bool inModalEx_ = false;
    QString params_;
    QTimer* terminationWatch_ = nullptr;
};
