/*
 * Builds a fake host whose FakeApplication and lazily created FakeLibrary read and write one
 * shared HostState. The application answers info structs, message boxes, prompts and provider
 * lookups from the test's tables and queues, and records each request. GetLibrary hands out the
 * library either as it is or wrapped in FakeLibrary2, which forwards every call to it. The library
 * answers scripts, parameters and input codes from the test's tables first. It falls back to the
 * script folder, the test database or the host's real services, and turns their exceptions into
 * LibraryLastError plus QN_FAIL.
 */
#include "tests/support/fakehost.h"

#include "host/services/text/amountinwords.h"
#include "host/services/text/inputcode.h"
#include "host/services/xml/xmldocument.h"

#include <QCryptographicHash>
#include <QTemporaryDir>

namespace fakehost {

// The static directory is made on the first call and lives for the whole process, so every
// HostState that keeps the default paths shares one work folder. QTemporaryDir removes it when it
// is destroyed.
IQnPathInfo TestPaths() {
    static QTemporaryDir work;
    IQnPathInfo paths;
    paths.WorkFolder = work.path();
    return paths;
}

QList<LogEntry> HostState::LogOf(const QString& action) const {
    QList<LogEntry> found;
    for (const LogEntry& entry : Log)
        if (entry.Action == action)
            found.append(entry);
    return found;
}

// Kinds above 2 fold into 1, so InputCodeKey(5, "x") and InputCodeKey(1, "x") both give "1:x",
// while kind 2 gives "2:x".
QString HostState::InputCodeKey(int kind, const QString& text) {
    return QString::number(kind > 2 ? 1 : kind) + u':' + text;
}

class FakeLibrary final : public QnObject<IQNLibrary3> {
public:
    explicit FakeLibrary(std::shared_ptr<HostState> state) : s_(std::move(state)) {}

    qn::HResult GetVersion(double& v) noexcept override {
        v = s_->LibraryVersion;
        return qn::QN_OK;
    }
    qn::HResult GetName(QString& n) noexcept override {
        n = QStringLiteral("QNLibrary");
        return qn::QN_OK;
    }
    qn::HResult GetLastError(QString& t) noexcept override {
        t = s_->LibraryLastError;
        return qn::QN_OK;
    }

    // The Scripts table wins over the folder. For a script that exists in neither, the caller
    // still gets text (ScriptStore's MissingText for that number) but the call returns QN_FAIL.
    qn::HResult ReadScript(int no, QString& text) noexcept override {
        if (s_->Scripts.contains(no)) {
            text = s_->Scripts.value(no);
            return qn::QN_OK;
        }
        const std::optional<QString> script = qnhost::ScriptStore(s_->ScriptFolder).Read(no);
        text = script.value_or(qnhost::ScriptStore::MissingText(no));
        return script ? qn::QN_OK : qn::QN_FAIL;
    }
    qn::HResult ReadUserParameter(int product, int program, int no, int kind,
                                  QString& value) noexcept override {
        // The value comes from the table first, or is empty when the key is missing. With no test
        // database, a missing key returns QN_OK with that empty value rather than failing.
        value = s_->Parameters.value({product, program, no, kind});
        if (s_->Parameters.contains({product, program, no, kind}) || !s_->Database)
            return qn::QN_OK;
        try {
            value = s_->Database->ReadUserParameter(product, program, no, kind);
            return qn::QN_OK;
        } catch (const std::exception& e) {
            s_->LibraryLastError = QString::fromUtf8(e.what());
            return qn::QN_FAIL;
        }
    }
    qn::HResult WriteUserParameter(int product, int program, int no, int kind, const QString& name,
                                   const QString& value, const QString& description,
                                   bool& ok) noexcept override {
        // A refused write still returns QN_OK and reports the refusal only through ok. An accepted
        // write also lands in Parameters, so a later ReadUserParameter returns it without asking
        // the database.
        ok = !s_->WriteParameterFails;
        if (ok) {
            s_->WrittenParameters.append({{product, program, no, kind}, name, value, description});
            s_->Parameters[{product, program, no, kind}] = value;
        }
        return qn::QN_OK;
    }
    qn::HResult ReadConfig(const QString& key, QString& value, int& found) noexcept override {
        // The refund signature as the host makes it: the signing text is the host's own setting.
        const QString sign = QStringLiteral(".WeChatRefundSign ");
        // The signature applies only once the test configures WeChatRefund.SignKey; otherwise the
        // whole key is looked up literally. For example, key ".WeChatRefundSign abc" with sign key
        // "K" hashes the UTF-8 of "abcK" and returns its lowercase hex MD5 with found set to 1.
        if (key.startsWith(sign) && s_->ConfigValues.contains(QStringLiteral("WeChatRefund.SignKey"))) {
            const QString text =
                key.mid(sign.size()) + s_->ConfigValues.value(QStringLiteral("WeChatRefund.SignKey"));
            value =
                QString::fromLatin1(QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
            found = 1;
            return qn::QN_OK;
        }
        found = s_->ConfigValues.contains(key) ? 1 : 0;
        value = s_->ConfigValues.value(key);
        return qn::QN_OK;
    }
    // A connection string set by the test wins. Without one, the test database's settings are
    // rendered instead. The read and write connection strings are always the same.
    QString Connection() const {
        if (s_->ConnectionString.isEmpty() && s_->Database)
            return s_->Database->Db().Settings().ToString(true);
        return s_->ConnectionString;
    }
    qn::HResult GetConnectionString(QString& text) noexcept override {
        text = Connection();
        return qn::QN_OK;
    }
    qn::HResult GetReadConnectionString(QString& text) noexcept override {
        text = Connection();
        return qn::QN_OK;
    }
    qn::HResult GetConnectMode(int& mode) noexcept override {
        mode = s_->ConnectMode;
        return qn::QN_OK;
    }
    qn::HResult NewXmlDocument(QnRef<IQNXMLDocument>& doc) noexcept override {
        doc = qnhost::XmlDocument::Create();
        return qn::QN_OK;
    }
    qn::HResult WriteLog(int level, const QString& module, const QString& category, const QString& action,
                         const QString& detail) noexcept override {
        s_->Log.append({level, module, category, action, detail});
        return qn::QN_OK;
    }
    qn::HResult NewId(const QString& table, const QString& column, const QString&,
                      int& id) noexcept override {
        // id starts at 0 so a failed call never leaves the caller's old value in place. The
        // database's identifier is narrowed to int.
        id = 0;
        if (!s_->Database)
            return qn::QN_FAIL;
        try {
            id = int(s_->Database->NewId(table, column));
            return qn::QN_OK;
        } catch (const std::exception& e) {
            s_->LibraryLastError = QString::fromUtf8(e.what());
            return qn::QN_FAIL;
        }
    }
    qn::HResult NextNumber(const QString& table, const QString& column, int count,
                           int& value) noexcept override {
        // As with NewId, value is zeroed first and narrowed to int. Count is passed to the
        // database unchanged.
        value = 0;
        if (!s_->Database)
            return qn::QN_FAIL;
        try {
            value = int(s_->Database->NextNumber(table, column, count));
            return qn::QN_OK;
        } catch (const std::exception& e) {
            s_->LibraryLastError = QString::fromUtf8(e.what());
            return qn::QN_FAIL;
        }
    }
    qn::HResult UserValue(const QString& key, QString& value) noexcept override {
        // Every read is counted, including reads of keys the test never set, which come back
        // empty.
        ++s_->UserValueReads;
        value = s_->UserValues.value(key);
        return qn::QN_OK;
    }
    qn::HResult GetWorkstation(QString& name, QString& ip, QString& mac) noexcept override {
        name = QStringLiteral("TEST-WS");
        ip = QStringLiteral("127.0.0.1");
        mac = QStringLiteral("00-00-00-00-00-00");
        return qn::QN_OK;
    }
    qn::HResult ResourceText(const QString&, QString& text) noexcept override {
        text.clear();
        return qn::QN_OK;
    }
    qn::HResult InputCode(const QString& text, int kind, bool flag, QString& code) noexcept override {
        const QString key = HostState::InputCodeKey(kind, text);
        code = s_->InputCodes.value(key);
        // A test entry wins even when its code is empty, because contains is checked rather than
        // the value.
        if (s_->InputCodes.contains(key))
            return qn::QN_OK;
        try {
            // The real code generator is built on the first uncovered text and reused by this
            // library object for later calls. Any notice it raises goes to LibraryLastError while
            // the call still returns QN_OK.
            if (!codes_)
                codes_ = std::make_unique<qnhost::InputCodes>();
            code = codes_->Code(text, kind, flag);
            if (std::optional<QString> notice = codes_->TakeNotice())
                s_->LibraryLastError = *notice;
            return qn::QN_OK;
        } catch (const std::exception& e) {
            s_->LibraryLastError = QString::fromUtf8(e.what());
            return qn::QN_FAIL;
        }
    }
    qn::HResult AmountInWords(int kind, qn::Money amount, QString& text) noexcept override {
        try {
            // The kind only selects a figure style through FigureStyleOfKind. Any exception the
            // conversion throws becomes QN_FAIL with its text kept.
            text = qnhost::AmountInWords(amount, qnhost::FigureStyleOfKind(kind));
            return qn::QN_OK;
        } catch (const std::exception& e) {
            s_->LibraryLastError = QString::fromUtf8(e.what());
            return qn::QN_FAIL;
        }
    }

protected:
    // Lets a caller holding the third version ask for the second version's interface on the same
    // object. This override answers no other interface id itself.
    void* QueryExtra(const QUuid& iid) override {
        if (iid == IQNLibrary2::IID)
            return static_cast<IQNLibrary2*>(this);
        return nullptr;
    }

private:
    std::shared_ptr<HostState> s_;
    std::unique_ptr<qnhost::InputCodes> codes_;
};

// The same library without its third version.
class FakeLibrary2 final : public QnObject<IQNLibrary2> {
public:
    // Shares the inner library, so scripts, logs, counters and the input-code generator behave
    // exactly as they do for a version-3 caller.
    explicit FakeLibrary2(QnRef<FakeLibrary> inner) : inner_(std::move(inner)) {}
// Each use expands to an override of the named signature that returns the inner library's answer
// for the same arguments.
#define QN_FORWARD(sig, call)                                                                                \
    qn::HResult sig noexcept override {                                                                      \
        return inner_->call;                                                                                 \
    }
    QN_FORWARD(GetVersion(double& v), GetVersion(v))
    QN_FORWARD(GetName(QString& n), GetName(n))
    QN_FORWARD(GetLastError(QString& t), GetLastError(t))
    QN_FORWARD(ReadScript(int no, QString& t), ReadScript(no, t))
    QN_FORWARD(ReadUserParameter(int a, int b, int c, int d, QString& v), ReadUserParameter(a, b, c, d, v))
    QN_FORWARD(WriteUserParameter(int a, int b, int c, int d, const QString& n, const QString& v,
                                  const QString& e, bool& ok),
               WriteUserParameter(a, b, c, d, n, v, e, ok))
    QN_FORWARD(ReadConfig(const QString& k, QString& v, int& f), ReadConfig(k, v, f))
    QN_FORWARD(GetConnectionString(QString& t), GetConnectionString(t))
    QN_FORWARD(GetConnectMode(int& m), GetConnectMode(m))
    QN_FORWARD(NewXmlDocument(QnRef<IQNXMLDocument>& d), NewXmlDocument(d))
    QN_FORWARD(WriteLog(int l, const QString& m, const QString& c, const QString& a, const QString& d),
               WriteLog(l, m, c, a, d))
    QN_FORWARD(NewId(const QString& t, const QString& c, const QString& e, int& id), NewId(t, c, e, id))
    QN_FORWARD(NextNumber(const QString& t, const QString& c, int n, int& v), NextNumber(t, c, n, v))
    QN_FORWARD(UserValue(const QString& k, QString& v), UserValue(k, v))
    QN_FORWARD(GetWorkstation(QString& n, QString& i, QString& m), GetWorkstation(n, i, m))
    QN_FORWARD(ResourceText(const QString& n, QString& t), ResourceText(n, t))
    QN_FORWARD(InputCode(const QString& t, int k, bool f, QString& c), InputCode(t, k, f, c))
    QN_FORWARD(AmountInWords(int k, qn::Money a, QString& t), AmountInWords(k, a, t))
#undef QN_FORWARD

private:
    QnRef<FakeLibrary> inner_;
};

class FakeApplication final : public QnObject<IQnApplication> {
public:
    explicit FakeApplication(std::shared_ptr<HostState> state) : s_(std::move(state)) {}

    qn::HResult GetVersion(double& v) noexcept override {
        v = s_->Version;
        return qn::QN_OK;
    }
    qn::HResult GetName(QString& n) noexcept override {
        n = s_->Name;
        return qn::QN_OK;
    }
    qn::HResult GetLastError(QString& t) noexcept override {
        // The same fixed text whichever call failed.
        t = QStringLiteral("主程序调用失败");
        return qn::QN_OK;
    }

    qn::HResult GetUserInfo(IQnUserInfo& i) noexcept override { return Answer("GetUserInfo", i, s_->User); }
    qn::HResult GetSystemInfo(IQnSystemInfo& i) noexcept override {
        return Answer("GetSystemInfo", i, s_->System);
    }
    qn::HResult GetPathInfo(IQnPathInfo& i) noexcept override { return Answer("GetPathInfo", i, s_->Paths); }
    qn::HResult GetConfigInfo(IQnConfigInfo& i) noexcept override {
        return Answer("GetConfigInfo", i, s_->Config);
    }
    qn::HResult GetFontInfo(IQNFontInfo& i) noexcept override { return Answer("GetFontInfo", i, s_->Font); }

    qn::HResult ShowMessage(const IQNMsgInfo& info, int& result) noexcept override {
        s_->Messages.append(info);
        // The message is recorded before the answer is taken. An empty queue answers mrOk.
        result = s_->MessageAnswers.isEmpty() ? qn::mrOk : s_->MessageAnswers.dequeue();
        return qn::QN_OK;
    }
    qn::HResult ShowWait(const QString& text) noexcept override {
        s_->WaitTexts.append(text);
        return qn::QN_OK;
    }
    qn::HResult HideWait() noexcept override {
        ++s_->HideWaitCount;
        return qn::QN_OK;
    }
    qn::HResult InputText(const QString& caption, const QString& prompt, QString& text,
                          bool& confirmed) noexcept override {
        // The prompt is recorded even when InputText is set to fail. The caption is not recorded.
        s_->Prompts.append(prompt);
        if (s_->FailingCalls.contains(QStringLiteral("InputText")))
            return qn::QN_FAIL;
        // An empty queue counts as a cancel, and a cancelled answer leaves the caller's text
        // untouched.
        const InputAnswer answer =
            s_->InputAnswers.isEmpty() ? InputAnswer{false, {}} : s_->InputAnswers.dequeue();
        confirmed = answer.Confirmed;
        if (confirmed)
            text = answer.Text;
        return qn::QN_OK;
    }
    qn::HResult SetOption(int option, int value) noexcept override {
        s_->Options.append({option, value});
        return qn::QN_OK;
    }
    qn::HResult NotifyForm(const IQNFormInfo& info) noexcept override {
        s_->Notifications.append(info);
        return qn::QN_OK;
    }
    qn::HResult FindProvider(const QString& name, QnRef<IQNExtention>& provider,
                             QString& error) noexcept override {
        // Every lookup is recorded, including lookups for names with no registered provider.
        s_->ServiceRequests.append(name);
        provider = s_->Providers.value(name);
        if (!provider) {
            error = QStringLiteral("服务[%1]没有注册").arg(name);
            return qn::QN_FAIL;
        }
        return qn::QN_OK;
    }
    qn::HResult LoadPackage(const QString& name, QnRef<IQNExtention>& package,
                            QString& error) noexcept override {
        package = s_->Packages.value(name);
        if (!package) {
            error = QStringLiteral("功能包[%1]不存在").arg(name);
            return qn::QN_FAIL;
        }
        return qn::QN_OK;
    }
    qn::HResult GetLibrary(QnRef<IQNLibrary2>& library) noexcept override {
        // Refused requests are counted too.
        ++s_->LibraryRequests;
        if (!s_->ProvidesLibrary)
            return qn::QN_FAIL;
        // One FakeLibrary per application, so repeated requests reach the same object and its
        // cached code generator. Without version 3, each request gets a new FakeLibrary2 around
        // it.
        if (!library_)
            library_ = QnRef<FakeLibrary>(new FakeLibrary(s_));
        if (s_->LibraryVersion3)
            library = QnRef<IQNLibrary2>(library_.get());
        else
            library = QnRef<IQNLibrary2>(new FakeLibrary2(library_));
        return qn::QN_OK;
    }
    qn::HResult ReportConnectionLost() noexcept override {
        ++s_->ConnectionLostReports;
        return qn::QN_OK;
    }

private:
    // The call name is matched against FailingCalls. On failure out keeps its old contents.
    template <class R> qn::HResult Answer(const char* call, R& out, const R& value) {
        if (s_->FailingCalls.contains(QLatin1String(call)))
            return qn::QN_FAIL;
        out = value;
        return qn::QN_OK;
    }
    std::shared_ptr<HostState> s_;
    QnRef<FakeLibrary> library_;
};

// The state exists before the application, which holds its own share of it, and State() hands
// tests that same object.
FakeHost::FakeHost() : state_(std::make_shared<HostState>()) {
    app_ = QnRef<IQnApplication>(new FakeApplication(state_));
}

FakeHost::~FakeHost() = default;

IQnApplication* FakeHost::App() {
    return app_.get();
}

} // namespace fakehost
