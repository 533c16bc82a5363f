#pragma once
// The package's function registry: the business windows it offers the host, by identifier,
// and the windows it has open.

#include "package/plugin/extentionadapter.h"
#include "package/plugin/formclass.h"

#include <QList>
#include <memory>
#include <vector>

class IQNXMLDocument;
class IQNXMLNode;

struct TDllRegFormClass {
    int ID = 0;
    TFormClass FormClass;
    QString Caption;
    bool Visible = true;
    QString Description;
    int Tag = 0;
};

class TCasePackage : public TQNExtentionAdapter, public IFormKeeper {
public:
    // Builds the registry behind the extension the host receives. Never raises: when the host
    // does not fit, the package is created not initialized, with the reason as its last error.
    static QnRef<TCasePackage> Create(const QString& name = QStringLiteral("Qn.Patient"),
                                      const QString& hostName = QString(), int tag = 0);

    void RegisterForm(int id, const TFormClass& formClass, const QString& caption, bool visible = true,
                      const QString& description = QString());
    TDllRegFormClass* SetEntryTag(int id, int value);
    TDllRegFormClass* FindEntry(int id) const;
    const TFormClass* GetFormClass(int id) const;
    const std::vector<std::unique_ptr<TDllRegFormClass>>& Entries() const { return entries_; }

    TQnForm* FindWindowByClass(const QString& className) const;
    void TrackWindow(TQnForm* window);
    void UntrackWindow(TQnForm* window);
    const QList<TQnForm*>& OpenWindows() const { return windows_; }

    void ApplyHostFont(QWidget* window, bool withIme);
    void ApplyIme(QWidget* window);

    // The windows tell the registry when they are built and when they go.
    void FormBuilt(TQnForm* form) override;
    void FormGone(TQnForm* form) override;

protected:
    TCasePackage() = default;
    ~TCasePackage() override;

    void Initialize() override;
    void Finalize() override;
    void SettingsChanged(int& result, int kind) override;
    void GetFunctionList(int& result, QString& data) override;
    void GetWindowList(int& result, QString& data) override;
    void ExecuteFunction(int& result, int cmd, QString& data, int param) override;

    virtual int BeforeExecute(int cmd, int param, QString& data) { return 0; }
    virtual void ExtendFunctionList(IQNXMLDocument* doc, IQNXMLNode* root) {}

private:
    int ShowFunctionWindow(TQnForm* window, int mode, QString& data);
    void ApplySettingsKind(int kind);

    std::vector<std::unique_ptr<TDllRegFormClass>> entries_;
    QList<TQnForm*> windows_;
};

// The registry of the loaded package while the host holds it; none before and after.
TCasePackage* CasePackage();

// The version the package announces to the host.
inline constexpr double QnPackageVersion = 2.8;
