/*
 * The package object that the host calls into. A single global pointer and the form keeper point
 * at the most recently created package, and both are cleared by its destructor. RegisterForm fills
 * a registry of function entries keyed by ID. ExecuteFunction looks an entry up, checks that its
 * class is available and that the user has the right, then reuses an open window of that class or
 * creates and shows a new one. Windows opened this way are tracked for GetWindowList, settings
 * changes and Finalize. Finalize closes and deletes the tracked windows and logs any forms still
 * alive.
 */
#include "package/plugin/casepackage.h"

#include "package/db/coredm.h"
#include "package/db/hostconnection.h"
#include "package/ui/editorstyle.h"
#include "package/ui/hostdisplay.h"

#include "package/core/format.h"
#include "package/core/packagemodule.h"
#include "package/core/qnapplication.h"
#include "package/core/qnuserinfo.h"
#include "package/ui/dform.h"
#include "package/ui/privileges.h"

#include <QApplication>

namespace {
// The package made by the last Create call; the destructor resets it only while it still points at
// that package.
TCasePackage* g_package = nullptr;

// The host's documents answer failures with a code; here a failure to build the list raises.
QnRef<IQNXMLNode> AddItem(IQNXMLDocument* doc, IQNXMLNode* root) {
    QnRef<IQNXMLNode> item;
    // A failure code and a null node both raise, so callers never get an empty item.
    if (!qn::Succeeded(doc->AddChild(root, QStringLiteral("Item"), item)) || !item)
        throw EQnError(QStringLiteral("创建XML节点[Item]失败."));
    return item;
}

void SetAttribute(IQNXMLNode* node, const QString& name, const QString& value) {
    if (!qn::Succeeded(node->SetAttribute(name, value))) {
        QString reason;
        // The node's own error text is appended to the message.
        node->GetLastError(reason);
        throw EQnError(QStringLiteral("设置XML属性[%1]失败.%2").arg(name, reason));
    }
}

QString XmlText(IQNXMLDocument* doc) {
    QString xml;
    doc->GetXml(xml);
    return xml;
}

QnRef<IQNXMLNode> NewFormList(IQNXMLDocument* doc) {
    QnRef<IQNXMLNode> root;
    if (!qn::Succeeded(doc->NewRoot(QStringLiteral("FormList"), root)) || !root)
        throw EQnError(QStringLiteral("创建XML节点[FormList]失败."));
    return root;
}

} // namespace

TCasePackage* CasePackage() {
    return g_package;
}

QnRef<TCasePackage> TCasePackage::Create(const QString& name, const QString& hostName, int tag) {
    QnRef<TCasePackage> package(new TCasePackage());
    // The global pointer and the keeper are set before Start, so code that runs during Start
    // already finds this package.
    g_package = package.get();
    TQnForm::SetKeeper(package.get());
    package->Start(name, hostName, tag);
    return package;
}

TCasePackage::~TCasePackage() {
    // Both are cleared only when they still refer to this package, so destroying an older package
    // does not detach a newer one.
    if (g_package == this)
        g_package = nullptr;
    if (TQnForm::Keeper() == this)
        TQnForm::SetKeeper(nullptr);
}

void TCasePackage::FormBuilt(TQnForm* form) {
    ApplyIme(form);
}

void TCasePackage::FormGone(TQnForm* form) {
    UntrackWindow(form);
}

// ---- registry -----------------------------------------------------------------------------

void TCasePackage::RegisterForm(int id, const TFormClass& formClass, const QString& caption, bool visible,
                                const QString& description) {
    // Registrations made before initialization are dropped.
    if (!Initialized())
        return;
    auto entry = std::make_unique<TDllRegFormClass>();
    // Stored as 16 bits, so larger ids wrap: 65537 is kept as 1 and is found by FindEntry(1).
    entry->ID = quint16(id); // registered as a 16-bit value, kept widened
    entry->FormClass = formClass;
    entry->Caption = caption;
    entry->Visible = visible;
    entry->Description = description;
    entries_.push_back(std::move(entry));
}

TDllRegFormClass* TCasePackage::FindEntry(int id) const {
    // The whole list is scanned and the last match is kept, so with duplicate IDs the last
    // registration wins.
    TDllRegFormClass* found = nullptr;
    for (const auto& entry : entries_)
        if (entry->ID == id)
            found = entry.get();
    return found;
}

TDllRegFormClass* TCasePackage::SetEntryTag(int id, int value) {
    TDllRegFormClass* entry = FindEntry(id);
    if (entry)
        entry->Tag = value;
    return entry;
}

const TFormClass* TCasePackage::GetFormClass(int id) const {
    const TDllRegFormClass* entry = FindEntry(id);
    // A missing entry and one without a form class both give null.
    return entry && !entry->FormClass.IsNone() ? &entry->FormClass : nullptr;
}

// ---- windows ------------------------------------------------------------------------------

TQnForm* TCasePackage::FindWindowByClass(const QString& className) const {
    // Answers the first tracked window with that class name. ExecuteFunction uses it to reuse a
    // window instead of opening a second one.
    for (TQnForm* window : windows_)
        if (window->ClassName() == className)
            return window;
    return nullptr;
}

void TCasePackage::TrackWindow(TQnForm* window) {
    // Null and already-tracked windows are ignored, so each window appears once.
    if (window && !windows_.contains(window))
        windows_.append(window);
}

void TCasePackage::UntrackWindow(TQnForm* window) {
    windows_.removeOne(window);
}

void TCasePackage::ApplyHostFont(QWidget* window, bool withIme) {
    TQnApplication& gateway = QnApplication();
    if (!gateway.HostSet())
        return;
    const IQNFontInfo info = gateway.GetFontInfo();
    // A host custom font always applies. Without one, the system font is set only when withIme is
    // false.
    if (info.CustomFont)
        window->setFont(qn::FontOf(info));
    else if (!withIme)
        window->setFont(qn::SystemFont());
    if (withIme)
        ApplyIme(window);
}

void TCasePackage::ApplyIme(QWidget* window) {
    TQnApplication& gateway = QnApplication();
    if (!gateway.HostSet())
        return;
    // Input methods are chosen per editor where the platform allows it: every object of the
    // window that carries an "ImeName" property gets the host's choice.
    const QString imeName = gateway.GetConfigInfo().ImeName;
    const QByteArray property("ImeName");
    // Both declared and dynamic properties count; objects without the property are left alone.
    for (QObject* child : window->findChildren<QObject*>()) {
        if (child->metaObject()->indexOfProperty(property.constData()) >= 0 ||
            child->dynamicPropertyNames().contains(property))
            child->setProperty(property.constData(), imeName);
    }
}

// ---- hooks --------------------------------------------------------------------------------

void TCasePackage::Initialize() {
    SetVersion(QnPackageVersion);
    entries_.clear();
    windows_.clear();
    TQnApplication& gateway = QnApplication();
    // The database is connected only when the host is set and CoreDM exists.
    if (gateway.HostSet() && CoreDM())
        ConnectToHostDatabase(*CoreDM(), gateway);
    TQNExtentionAdapter::Initialize();
}

void TCasePackage::Finalize() {
    entries_.clear();
    TQnApplication& gateway = QnApplication();
    while (!windows_.isEmpty()) {
        // Each window is removed from the list before it is closed, so the loop ends even when
        // closing throws.
        TQnForm* window = windows_.takeLast();
        try {
            gateway.NotifyForm(IQNFormInfo::Closed, window->internalWinId());
            delete window;
        } catch (...) {
            // A window that fails to go is reported below with the ones left over.
        }
    }
    windows_.clear();
    QString names;
    // Any form still alive after the tracked windows are deleted is named in the log, one per
    // line.
    for (TQnForm* form : TQnForm::LiveForms())
        names += form->ClassName() + QStringLiteral("\r\n");
    gateway.WriteLog(0, QStringLiteral("DizoDavu核心接口"), QStringLiteral("释放接口"),
                     QStringLiteral("未释放的窗口：") + names);
}

void TCasePackage::SettingsChanged(int& result, int kind) {
    // The result starts as "nothing", so it stays that way when there is no host.
    result = qn::ResultNothing;
    if (!QnApplication().HostSet())
        return;
    // Zero or a negative kind applies the fonts, the display style and kind 3 in that order; any
    // other kind applies only itself.
    if (kind <= 0) {
        ApplySettingsKind(qn::cmd::SettingsFonts);
        ApplySettingsKind(qn::cmd::SettingsDisplay);
        ApplySettingsKind(3);
    } else {
        ApplySettingsKind(kind);
    }
    result = qn::ResultDone;
}

void TCasePackage::ApplySettingsKind(int kind) {
    switch (kind) {
    case qn::cmd::SettingsFonts: {
        const IQNFontInfo font = QnApplication().GetFontInfo();
        // After this block the case continues into the loop, so the editor font is set before the
        // windows are refreshed.
        EditorStyle().ApplyEditorFont(font.CustomFont, font.FontName, qn::SystemFont(), font.StyleCode,
                                      font.Size);
    }
        // The loop runs over a copy of the list, so changes to windows_ during the loop do not
        // disturb it.
        for (TQnForm* window : QList<TQnForm*>(windows_))
            ApplyHostFont(window, false);
        break;
    case qn::cmd::SettingsDisplay:
        EditorStyle().ApplyStyleCode(QnApplication().GetConfigInfo().StyleCode);
        break;
    case qn::cmd::SettingsInputMethod:
        for (TQnForm* window : QList<TQnForm*>(windows_))
            ApplyIme(window);
        break;
    case qn::cmd::SettingsReconnect:
        if (CoreDM())
            CoreDM()->Reconnect();
        break;
    default:
        break;
    }
}

void TCasePackage::GetFunctionList(int& result, QString& data) {
    data.clear();
    // With no entries, data is left empty and the result is "nothing", with no document built.
    if (entries_.empty()) {
        result = qn::ResultNothing;
        return;
    }
    QnRef<IQNXMLDocument> doc = QnApplication().NewXmlDocument();
    QnRef<IQNXMLNode> root = NewFormList(doc.get());
    SetAttribute(root.get(), QStringLiteral("Ver"), QStringLiteral("2.8"));
    SetAttribute(root.get(), QStringLiteral("Cmd"), PackageFileName());
    for (const auto& entry : entries_) {
        // Hidden entries are skipped, except an entry whose ID is 65535.
        if (!entry->Visible && entry->ID != 65535)
            continue;
        QnRef<IQNXMLNode> item = AddItem(doc.get(), root.get());
        SetAttribute(item.get(), QStringLiteral("ID"), QString::number(entry->ID));
        SetAttribute(item.get(), QStringLiteral("FormClass"),
                     entry->FormClass.IsNone() ? QStringLiteral("Separator") : entry->FormClass.ClassName);
        SetAttribute(item.get(), QStringLiteral("Caption"), entry->Caption);
        item->SetText(entry->Description);
    }
    // ExtendFunctionList runs after all items are added, on the same root.
    ExtendFunctionList(doc.get(), root.get());
    data = XmlText(doc.get());
    result = qn::ResultDone;
}

void TCasePackage::GetWindowList(int& result, QString& data) {
    data.clear();
    if (windows_.isEmpty()) {
        result = qn::ResultNothing;
        return;
    }
    QnRef<IQNXMLDocument> doc = QnApplication().NewXmlDocument();
    QnRef<IQNXMLNode> root = NewFormList(doc.get());
    // The ID written is the window's position in windows_, not its function id.
    for (int i = 0; i < windows_.size(); ++i) {
        TQnForm* window = windows_[i];
        QnRef<IQNXMLNode> item = AddItem(doc.get(), root.get());
        SetAttribute(item.get(), QStringLiteral("ID"), QString::number(i));
        SetAttribute(item.get(), QStringLiteral("FormClass"), window->ClassName());
        SetAttribute(item.get(), QStringLiteral("Caption"), window->windowTitle());
        SetAttribute(item.get(), QStringLiteral("Visible"),
                     window->isVisible() ? QStringLiteral("True") : QStringLiteral("False"));
        SetAttribute(item.get(), QStringLiteral("Handle"), QString::number(window->internalWinId()));
    }
    data = XmlText(doc.get());
    result = qn::ResultDone;
}

void TCasePackage::ExecuteFunction(int& result, int cmd, QString& data, int param) {
    // Any non-zero answer from BeforeExecute ends the call with that result.
    result = BeforeExecute(cmd, param, data);
    if (result != 0)
        return;
    const TDllRegFormClass* entry = FindEntry(cmd);
    if (!entry) {
        result = SetLastError(qn::ResultFailed, QStringLiteral("命令(") + QString::number(cmd) +
                                                    QStringLiteral(")不存在或没有注册窗口"));
        return;
    }
    if (!entry->FormClass.Available()) {
        result =
            SetLastError(qn::ResultFailed, Format(QStringLiteral("功能[%d]%s的窗口(%s)尚未安装，暂不能打开."),
                                                  {cmd, entry->Caption, entry->FormClass.ClassName}));
        return;
    }
    // The one check of a function's right, whichever way it is opened: the function tree, the
    // command line, another window through the host.
    if (Privileges().HasModuleRight(cmd) <= 0) {
        result = SetLastError(qn::ResultFailed, Format(QStringLiteral("[%s]:没有权限操作[%s]."),
                                                       {QNUserInfo::EmpName(), entry->Caption}));
        return;
    }
    if (TQnForm* open = FindWindowByClass(entry->FormClass.ClassName)) {
        result = qn::ResultDone;
        // The command is queued, so it runs after this call returns. By then the new function id
        // and parameters below are already set on the window.
        QMetaObject::invokeMethod(
            open, [open] { open->SystemCommand(3023); }, Qt::QueuedConnection);
        open->SetFunctionId(cmd);
        open->SetParams(data);
        return;
    }
    TQnForm* window = nullptr;
    try {
        window = entry->FormClass.Create();
        window->SetFunctionId(cmd);
        window->SetParams(data);
        TrackWindow(window);
        // The window is tracked before it is shown. If creating or showing it throws, it is
        // deleted: an abort answers "nothing", any other error answers a failure.
        result = ShowFunctionWindow(window, param, data);
    } catch (const EQnAbort&) {
        delete window;
        result = qn::ResultNothing;
    } catch (const std::exception& e) {
        SetLastError(qn::ResultFailed, QString::fromUtf8(e.what()));
        delete window;
        result = qn::ResultFailed;
    }
}

int TCasePackage::ShowFunctionWindow(TQnForm* window, int mode, QString& data) {
    // A window that opens modally, or mode 1, runs through exec. Only mrOk copies GetResult into
    // data and answers done; in every case the window is deleted afterwards.
    const bool modal = window->OpensModal() || mode == 1;
    if (modal) {
        int result = qn::ResultNotHandled;
        window->setWindowModality(Qt::ApplicationModal);
        const int modalResult = window->exec();
        if (modalResult == qn::mrOk) {
            data = window->GetResult();
            result = qn::ResultDone;
        }
        delete window;
        return result;
    }
    // A non-modal window is frameless only when WindowMode is 1 and the host's configuration turns
    // the frame off.
    if (WindowMode() == 1 && !QnApplication().GetConfigInfo().WindowFrame)
        window->setWindowFlag(Qt::FramelessWindowHint);
    window->showMaximized();
    return qn::ResultDone;
}
