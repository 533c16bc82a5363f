// The gateway to the host: configuration look-ups, scripts, parameters, services, prompts,
// message boxes, listeners and the file version.

#include "package/core/qnuserinfo.h"
#include "tests/support/gatewayfixture.h"

namespace {

class GatewayTest : public GatewayFixture {
protected:
    void SetUp() override {
        GatewayFixture::SetUp();
        // Unlike GatewayAloneTest, every test here starts with the host attached.
        AttachHost();
    }
    TQnApplication& gateway = QnApplication();
};

// Host objects that record what the package asked of them.
class RecordingCheckUser final : public QnObject<IQNCheckUser> {
public:
    // This checker records every text it is asked about and accepts only texts ending in "secret",
    // so the tagged "WorkPass@secret" passes too.
    qn::HResult CheckUser(const QString& text, bool, bool& valid) noexcept override {
        Texts.append(text);
        valid = text.endsWith(QStringLiteral("secret"));
        return qn::QN_OK;
    }
    QStringList Texts;
};

// Raises runs the call and returns the caught T so its message can be checked. If nothing is
// thrown, it records a failure and returns a T with an empty message so the test can go on.
template <class T> T Raises(auto&& call) {
    try {
        call();
    } catch (const T& e) {
        return e;
    }
    ADD_FAILURE() << "no exception";
    return T(QString());
}

TEST_F(GatewayTest, ProgramInfoComesFromTheProgramsKey) {
    struct Case {
        const char* value; // null: key missing
        bool found;
        int programId;
        int iconNo;
    };
    // "12;30" splits into the program id and the icon number. A missing key returns false and
    // leaves both outputs untouched. A value without ';' still counts as found but leaves both at
    // -1. "abc;7" gives 0 for the non-number and 7 for the icon.
    const Case cases[] = {
        {"12;30", true, 12, 30}, {nullptr, false, -1, -1}, {"104004", true, -1, -1}, {"abc;7", true, 0, 7}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value ? c.value : "missing");
        state.ConfigValues.clear();
        if (c.value)
            state.ConfigValues.insert(QStringLiteral(".Programs Qn.Patient;301"), QString::fromUtf8(c.value));
        int programId = -1, iconNo = -1;
        EXPECT_EQ(gateway.GetProgramInfo(301, programId, iconNo), c.found);
        EXPECT_EQ(programId, c.programId);
        EXPECT_EQ(iconNo, c.iconNo);
    }
}

TEST_F(GatewayTest, ScriptFormattingFailureIsLoggedAndRaised) {
    state.Scripts.insert(86, QStringLiteral("Select ID From BAQ1 Where BAQ01 = %d"));
    // A text argument for %d makes FormatScript throw EConvertError. The test also expects one log
    // entry under "提取脚本", at level 5 and category "Quinel", holding the unformatted script.
    const EConvertError e = Raises<EConvertError>([&] { gateway.FormatScript(86, {QStringLiteral("x")}); });
    EXPECT_FALSE(e.Message().isEmpty());
    const auto logged = state.LogOf("提取脚本");
    ASSERT_EQ(logged.size(), 1);
    EXPECT_EQ(logged[0].Level, 5);
    EXPECT_EQ(logged[0].Category, "Quinel");
    EXPECT_EQ(logged[0].Detail, "Select ID From BAQ1 Where BAQ01 = %d");

    // The same script formats once it is given an integer.
    EXPECT_EQ(gateway.FormatScript(86, {12}), "Select ID From BAQ1 Where BAQ01 = 12");
}

TEST_F(GatewayTest, RateModeIsReadOnce) {
    state.UserValues.insert(QStringLiteral("RateMode"), QStringLiteral("2"));
    const int before = state.UserValueReads;
    // RateMode reads the user value once and keeps it. The later value 5 is never seen, and
    // UserValueReads grows by exactly one.
    EXPECT_EQ(QNUserInfo::RateMode(), 2);
    state.UserValues.insert(QStringLiteral("RateMode"), QStringLiteral("5"));
    EXPECT_EQ(QNUserInfo::RateMode(), 2);
    EXPECT_EQ(state.UserValueReads - before, 1);
}

TEST_F(GatewayTest, UserValuesAreReadByTheirKeys) {
    state.UserValues = {
        {"DeptId", "12"}, {"Empid", "x"}, {"EmpName", "张三"}, {"EmpNo", "0042"}, {"HostId", "7"}};
    state.User.UserName = QStringLiteral("zhangsan");
    EXPECT_EQ(QNUserInfo::DeptId(), 12);
    // EmpNo stays text, so its leading zeros survive, while DeptId and HostId are converted to
    // numbers.
    EXPECT_EQ(QNUserInfo::EmpId(), 0); // not a number
    EXPECT_EQ(QNUserInfo::EmpName(), "张三");
    EXPECT_EQ(QNUserInfo::EmpNo(), "0042");
    EXPECT_EQ(QNUserInfo::HostId(), 7);
    EXPECT_EQ(QNUserInfo::UserName(), "zhangsan");
}

TEST_F(GatewayTest, CheckUserTagsTheBusinessPassword) {
    QnRef<RecordingCheckUser> checker(new RecordingCheckUser);
    state.Providers.insert(QStringLiteral("IQNCheckUser"),
                           QnRef<IQNExtention>(new fakehost::FakeProvider(
                               QnRef<IQNUnknown>(static_cast<IQNCheckUser*>(checker.get())))));
    EXPECT_TRUE(gateway.CheckUser(QStringLiteral("secret"), true, false));
    EXPECT_TRUE(gateway.CheckUser(QStringLiteral("secret"), false, false));
    EXPECT_FALSE(gateway.CheckUser(QStringLiteral("wrong"), false, false));
    // With the second argument true, the gateway prefixes "WorkPass@"; with false, the text goes
    // out unchanged.
    EXPECT_EQ(checker->Texts, (QStringList{"WorkPass@secret", "secret", "wrong"}));
}

TEST_F(GatewayTest, MissingServiceRaisesTheHostsText) {
    const EQnError e = Raises<EQnError>([&] { gateway.GetCheckUser(); });
    // No IQNCheckUser provider is registered in this test, so GetCheckUser throws, and the message
    // names the service.
    EXPECT_EQ(e.Message(), "服务[IQNCheckUser]没有注册");
}

TEST_F(GatewayTest, ServiceFromAProviderPackage) {
    QnRef<RecordingCheckUser> checker(new RecordingCheckUser);
    QnRef<fakehost::FakeProvider> rate(
        new fakehost::FakeProvider(QnRef<IQNUnknown>(static_cast<IQNCheckUser*>(checker.get()))));
    // The provider is registered as the package "QN.Rate", not as a service.
    state.Packages.insert(QStringLiteral("QN.Rate"), QnRef<IQNExtention>(rate.get()));

    // GetServiceFrom asks the named package, which records the interface name. Without a package
    // name, the lookup goes to the registered services and throws when none is found. An unknown
    // package throws a message naming the package.
    EXPECT_TRUE(gateway.GetServiceFrom(QStringLiteral("IQNInvoice_SJ"), QStringLiteral("QN.Rate")));
    EXPECT_EQ(rate->Requests, QStringList{"IQNInvoice_SJ"});
    EXPECT_EQ(Raises<EQnError>([&] {
                  gateway.GetServiceFrom(QStringLiteral("IQNInvoice_SJ"), QString());
              }).Message(),
              "服务[IQNInvoice_SJ]没有注册");
    EXPECT_EQ(Raises<EQnError>([&] {
                  gateway.GetServiceFrom(QStringLiteral("X"), QStringLiteral("QN.None"));
              }).Message(),
              "功能包[QN.None]不存在");
}

TEST_F(GatewayTest, InputTextSetsOptionSixteenForThePromptOnly) {
    state.InputAnswers.enqueue({true, QStringLiteral("1234")});
    QString text;
    EXPECT_TRUE(gateway.InputText(QStringLiteral("密码"), QStringLiteral("请输入密码"), text, true));
    EXPECT_EQ(text, "1234");
    // Option 16 is set to 1 before the prompt and back to 0 afterwards.
    EXPECT_EQ(state.Options, (QList<QPair<int, int>>{{16, 1}, {16, 0}}));

    state.Options.clear();
    state.FailingCalls.insert(QStringLiteral("InputText"));
    Raises<EQnError>([&] { gateway.InputText(QStringLiteral("密码"), QStringLiteral("?"), text, true); });
    // Even when the host's InputText fails and EQnError is thrown, option 16 is still reset to 0.
    EXPECT_EQ(state.Options, (QList<QPair<int, int>>{{16, 1}, {16, 0}}));
}

TEST_F(GatewayTest, HostMessagesCarryCaptionTextAndFlags) {
    state.System.Title = QStringLiteral("医院信息系统");
    state.MessageAnswers.enqueue(qn::mrYes);
    // The caption is taken from the host's system title, the flags 36 pass through unchanged, and
    // the queued answer mrYes is returned.
    EXPECT_EQ(gateway.ShowHostMessageApp(QStringLiteral("确实要删除此条记录吗？"), 36), qn::mrYes);
    ASSERT_EQ(state.Messages.size(), 1);
    EXPECT_EQ(state.Messages[0].Caption, "医院信息系统");
    EXPECT_EQ(state.Messages[0].Text, "确实要删除此条记录吗？");
    EXPECT_EQ(state.Messages[0].Flags, 36);
    // With MessageAnswers now empty, the expected answer is mrOk.
    EXPECT_EQ(gateway.ShowHostMessage(QStringLiteral("t"), QStringLiteral("c"), 0), qn::mrOk);
}

TEST_F(GatewayTest, UserParametersRoundTripAndFailuresCarryTheLibrarysReason) {
    gateway.WriteUserParameter(100, 104004, 125, 2, QStringLiteral("退款方式锁定"), QStringLiteral("1"),
                               QString());
    // A written value reads back under the same four numbers.
    EXPECT_EQ(gateway.ReadUserParameter(100, 104004, 125, 2), "1");
    state.WriteParameterFails = true;
    state.LibraryLastError = QStringLiteral("磁盘已满");
    EXPECT_EQ(Raises<EQnError>([&] {
                  gateway.WriteUserParameter(100, 104004, 125, 2, QStringLiteral("n"), QStringLiteral("v"),
                                             QString());
              }).Message(),
              "保存配置信息失败.磁盘已满");
}

TEST_F(GatewayTest, Md5ComesFromTheHostOrFailsOnOldLibraries) {
    state.ConfigValues.insert(QStringLiteral(".MD5 abc"), QStringLiteral("900150983cd24fb0d6963f7d28e17f72"));
    EXPECT_EQ(gateway.HostMD5(QStringLiteral("abc")), "900150983cd24fb0d6963f7d28e17f72");
    // With no host answer for "x", HostMD5 throws instead of returning empty text.
    EXPECT_EQ(Raises<EQnError>([&] { gateway.HostMD5(QStringLiteral("x")); }).Message(),
              "无效的函数。QNLibrary.dll 8.0.0.61 及以上版本支持。");
}

TEST_F(GatewayTest, FailingHostRecordCallRaises) {
    state.FailingCalls.insert(QStringLiteral("GetPathInfo"));
    // A failing GetPathInfo call raises a fixed message rather than returning an empty record.
    EXPECT_EQ(Raises<EQnError>([&] { gateway.GetPathInfo(); }).Message(), "主程序调用失败");
}

TEST_F(GatewayTest, TerminatedIsLoggedOnceWhenItChanges) {
    gateway.SetTerminated(true);
    gateway.SetTerminated(true);
    // Setting the same value twice logs once, because only a change is logged.
    EXPECT_EQ(state.LogOf("Terminated").size(), 1);
    EXPECT_EQ(state.LogOf("Terminated")[0].Detail, "Terminated 终止应用程序接口");
}

// ---- without a host or library ------------------------------------------------------------

class GatewayAloneTest : public GatewayFixture {};

// Each listener records 10 or 20 plus the event number, so g_order shows which listener ran for
// which event.
QList<int> g_order;
void First(int event) {
    g_order.append(10 + event);
}
void Second(int event) {
    g_order.append(20 + event);
}

TEST_F(GatewayAloneTest, ListenersRunOnceEachInRegistrationOrder) {
    g_order.clear();
    TQnApplication& gateway = QnApplication();
    gateway.AddListener(First);
    gateway.AddListener(Second);
    // First is registered a second time here, yet the expected order shows it runs only once per
    // event.
    gateway.AddListener(First);
    gateway.SetHost(host.App());
    gateway.AttachAndNotify();
    gateway.PrepareTerminate();
    gateway.DetachAll();
    gateway.DetachAll(); // the list is empty now
    // Each listener runs once per event, in registration order: event 0 from AttachAndNotify, 2
    // from PrepareTerminate and 1 from the first DetachAll. The second DetachAll adds nothing.
    EXPECT_EQ(g_order, (QList<int>{10, 20, 12, 22, 11, 21}));
}

TEST_F(GatewayAloneTest, LibraryDependentCallsWithoutALibrary) {
    TQnApplication& gateway = QnApplication();
    // With ProvidesLibrary false, AttachLibrary finds no library and LibrarySet stays false.
    state.ProvidesLibrary = false;
    gateway.SetHost(host.App());
    gateway.AttachLibrary();
    EXPECT_FALSE(gateway.LibrarySet());
    // Without a library, reads give empty text and WriteLog writes nothing, but NewXmlDocument and
    // WriteUserParameter throw.
    EXPECT_TRUE(gateway.ReadScript(1).isEmpty());
    EXPECT_TRUE(gateway.ReadUserParameter(1, 2, 3, 1).isEmpty());
    gateway.WriteLog(0, "c", "a", "d");
    EXPECT_TRUE(state.Log.isEmpty());
    EXPECT_EQ(Raises<EQnError>([&] { gateway.NewXmlDocument(); }).Message(), "创建XML文档管理接口失败.");
    EXPECT_EQ(Raises<EQnError>([&] { gateway.WriteUserParameter(1, 2, 3, 1, "n", "v", "d"); }).Message(),
              "配置信息操作失败.");
}

TEST_F(GatewayAloneTest, ThirdLibraryVersionIsOptional) {
    TQnApplication& gateway = QnApplication();
    // Without version 3, the library still counts as set and Library3() returns null.
    state.LibraryVersion3 = false;
    gateway.SetHost(host.App());
    gateway.AttachLibrary();
    EXPECT_TRUE(gateway.LibrarySet());
    EXPECT_EQ(gateway.Library3(), nullptr);
}

TEST_F(GatewayAloneTest, FileVersionIsFourPaddedNumbers) {
    TQnApplication& gateway = QnApplication();
    struct Case {
        const char* raw;
        const char* text;
    };
    // The version text is trimmed before parsing, missing fields become zero-padded zeros, and a
    // fifth field is dropped.
    for (const Case& c : {Case{"8.0.3.48", "0008.0000.0003.0048"}, Case{"", "0000.0000.0000.0000"},
                          Case{" 2.8 ", "0002.0008.0000.0000"}, Case{"1.2.3.4.5", "0001.0002.0003.0004"}}) {
        gateway.SetRawFileVersion(QString::fromUtf8(c.raw));
        EXPECT_EQ(gateway.FileVersionText(), QString::fromUtf8(c.text));
    }
    // Passing true wraps the last version set in single quotes.
    EXPECT_EQ(gateway.FileVersionText(true), "'0001.0002.0003.0004'");
}

TEST_F(GatewayAloneTest, BuildStampsTheFileVersion) {
    // Nothing is set in this test, so the expected text is the version stamped in at build time.
    EXPECT_EQ(QnApplication().FileVersionText(), "0008.0000.0003.0048");
}

} // namespace
