#pragma once
// A host for tests: answers records, scripts, parameters, configuration and user values from
// tables the test fills, records log entries, message boxes, prompts and notifications, and
// plays back queued answers.

#include "host/api/iqnapplication.h"
#include "host/api/qnpackage.h"
#include "host/services/session/hostsession.h"

#include <QHash>
#include <QList>
#include <QMap>
#include <QQueue>
#include <QSet>
#include <memory>
#include <tuple>

namespace fakehost {

struct LogEntry {
    int Level = 0;
    QString Module;
    QString Category;
    QString Action;
    QString Detail;
};

struct ParamKey {
    int ProductId, ProgramId, ParamNo, Kind;
    bool operator<(const ParamKey& o) const {
        return std::tie(ProductId, ProgramId, ParamNo, Kind) <
               std::tie(o.ProductId, o.ProgramId, o.ParamNo, o.Kind);
    }
};

struct WrittenParam {
    ParamKey Key;
    QString Name, Value, Description;
};

struct InputAnswer {
    bool Confirmed = true;
    QString Text;
};

// What the test sets and what the host saw, shared by the application and its library.
IQnPathInfo TestPaths();

struct HostState {
    // Set by the test.
    double Version = 8.0;
    QString Name = QStringLiteral("Quinel");
    IQnUserInfo User;
    IQnSystemInfo System{QStringLiteral("测试主程序"), 0, QVariant(), 0, 0};
    // The work folder is the process's own temporary one unless a test names another: nothing a
    // window writes there (its diagnostic copies of saves) lands beside the sources.
    IQnPathInfo Paths = TestPaths();
    IQnConfigInfo Config;
    IQNFontInfo Font;
    bool ProvidesLibrary = true;
    bool LibraryVersion3 = true;
    double LibraryVersion = 3.0;
    QMap<int, QString> Scripts; // answered first
    QString ScriptFolder;       // then the numbered script files of this folder
    // A test database behind identifiers, next numbers and stored parameters (those the test did
    // not put in Parameters); its settings are the connection string unless one is given.
    std::shared_ptr<qnhost::HostSession> Database;
    QMap<ParamKey, QString> Parameters;
    QHash<QString, QString> ConfigValues;
    QHash<QString, QString> UserValues;
    // Input codes answered first, keyed by InputCodeKey; other texts get the host's real codes.
    QHash<QString, QString> InputCodes;
    QString ConnectionString;
    int ConnectMode = 0;
    bool WriteParameterFails = false;
    QString LibraryLastError;
    QHash<QString, QnRef<IQNExtention>> Providers;
    QHash<QString, QnRef<IQNExtention>> Packages;
    QQueue<int> MessageAnswers;       // modal results, mrOk when empty
    QQueue<InputAnswer> InputAnswers; // cancelled when empty
    QSet<QString> FailingCalls;       // names of application calls that fail

    // Seen by the host.
    QList<LogEntry> Log;
    QList<IQNMsgInfo> Messages;
    QList<IQNFormInfo> Notifications;
    QList<QPair<int, int>> Options;
    QList<QString> Prompts;
    QList<QString> WaitTexts;
    QList<WrittenParam> WrittenParameters;
    QStringList ServiceRequests;
    int HideWaitCount = 0;
    int ConnectionLostReports = 0;
    int LibraryRequests = 0;
    int UserValueReads = 0;

    QList<LogEntry> LogOf(const QString& action) const;
    // "1:张三" for the pinyin code of 张三; a kind above 2 is asked as kind 1.
    static QString InputCodeKey(int kind, const QString& text);
};

class FakeLibrary;
class FakeApplication;

// The fake host itself. Keeps one application object; tests hand App() to the package.
class FakeHost {
public:
    FakeHost();
    ~FakeHost();

    HostState& State() { return *state_; }
    IQnApplication* App();

private:
    std::shared_ptr<HostState> state_;
    QnRef<IQnApplication> app_;
};

// A provider the test registers for a service name: answers QueryService with one object.
class FakeProvider final : public QnPackage {
public:
    explicit FakeProvider(QnRef<IQNUnknown> service)
        : QnPackage(QStringLiteral("FakeProvider")), service_(std::move(service)) {}
    int Execute(int, int, QString&) noexcept override { return 0; }
    int QueryService(QnRef<IQNUnknown>& service, int param, const QString& name) noexcept override {
        Requests.append(name);
        service = service_;
        return service ? 1 : 0;
    }
    QStringList Requests;

private:
    QnRef<IQNUnknown> service_;
};

} // namespace fakehost
