/*
 * Gives typed access to the host's INI settings. Each getter reads one section and key through
 * ini_, parses it, and falls back to a default when the value is missing, blank or not a number;
 * each setter writes the value back as text. ReadKey answers string keys such as .TimeOut or ".MD5
 * text", some computed from other settings. Default paths sit under the platform's application
 * config and local data folders.
 */
#include "host/services/config/hostconfig.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QStandardPaths>

namespace qnhost {

namespace {

// The section names are shared by getters and setters, so each pair reads and writes the same
// place.
const QString System = QStringLiteral("System");
const QString Window = QStringLiteral("Window");
const QString Font = QStringLiteral("Font");
const QString Folders = QStringLiteral("Folders");
const QString Database = QStringLiteral("Database");
const QString Programs = QStringLiteral("Programs");

// The word of a ReadConfig key and what follows it after one blank (".MD5 abc" → "abc").
std::optional<QString> Argument(const QString& key, QStringView word) {
    // The key must be longer than the word, start with it ignoring case, and have a blank right
    // after it. ".MD5 abc" gives "abc", while ".MD5" alone or ".MD5x" give nothing. Only one blank
    // is consumed, so ".md5  a" gives " a".
    if (key.size() <= word.size() || !key.startsWith(word, Qt::CaseInsensitive) || key[word.size()] != u' ')
        return std::nullopt;
    return key.mid(word.size() + 1);
}

} // namespace

QString HostConfig::DefaultPath() {
    return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation) +
           QStringLiteral("/quinel.ini");
}

// The built-in program table, consulted by Program when the Programs section has no entry for a
// key.
const QList<QPair<QString, QString>>& HostConfig::DefaultPrograms() {
    static const QList<QPair<QString, QString>> programs = {
        {QStringLiteral("Qn.Patient;300"), QStringLiteral("104001;0")},
        {QStringLiteral("Qn.Patient;301"), QStringLiteral("104004;0")},
        {QStringLiteral("Qn.Patient;302"), QStringLiteral("104002;0")},
        {QStringLiteral("Qn.Patient;304"), QStringLiteral("104006;0")},
        {QStringLiteral("Qn.Patient;30401"), QStringLiteral("104006;0")},
        {QStringLiteral("Qn.Patient;305"), QStringLiteral("104004;0")},
        {QStringLiteral("Qn.Patient;30501"), QStringLiteral("104004;0")},
        {QStringLiteral("Qn.Patient;30502"), QStringLiteral("104004;0")},
        {QStringLiteral("Qn.Patient;306"), QStringLiteral("104001;0")},
        {QStringLiteral("Qn.Patient;307"), QStringLiteral("104007;0")},
        {QStringLiteral("Qn.Patient;308"), QStringLiteral("104008;0")},
        {QStringLiteral("Qn.Patient;309"), QStringLiteral("104001;0")},
        {QStringLiteral("Qn.Patient;311"), QStringLiteral("104004;0")},
    };
    return programs;
}

HostConfig::HostConfig() : HostConfig(DefaultPath()) {}

HostConfig::HostConfig(const QString& iniPath) : ini_(iniPath) {}

std::optional<QString> HostConfig::ReadKey(const QString& key) const {
    // The plain keys must match exactly, ignoring case. The keys that take an argument go through
    // Argument, and any other key has no answer.
    if (key.compare(u".TimeOut", Qt::CaseInsensitive) == 0)
        return QString::number(TimeOut());
    // The insurance component is there when the administrator enabled the simulated centre.
    if (key.compare(u".Insurance", Qt::CaseInsensitive) == 0)
        return InsuranceEnabled() ? QStringLiteral("1") : QStringLiteral("0");
    if (const auto function = Argument(key, u".Programs"))
        return Program(function->trimmed());
    // The answer is the MD5 of the text's UTF-8 bytes as lowercase hex.
    if (const auto text = Argument(key, u".MD5"))
        return QString::fromLatin1(QCryptographicHash::hash(text->toUtf8(), QCryptographicHash::Md5).toHex());
    // The text is joined with the SignKey value of its section before hashing. With no key set
    // there is no answer, rather than an unkeyed hash.
    if (const auto text = Argument(key, u".WeChatRefundSign")) {
        const QString secret = WeChatRefundValue(QStringLiteral("SignKey"));
        if (secret.isEmpty())
            return std::nullopt;
        return QString::fromLatin1(
            QCryptographicHash::hash((*text + secret).toUtf8(), QCryptographicHash::Md5).toHex());
    }
    return std::nullopt;
}

bool HostConfig::NetPayEnabled() const {
    // Missing or unreadable values count as enabled. Only exactly 1 enables, so "2" disables.
    return Int(QStringLiteral("NetPay"), QStringLiteral("Enabled"), 1) == 1;
}

// The operator is asked unless the value is "approve" in any case; an empty value asks.
bool HostConfig::NetPayAsksOperator() const {
    return ini_.Value(QStringLiteral("NetPay"), QStringLiteral("Operator"), QString())
               .trimmed()
               .compare(u"approve", Qt::CaseInsensitive) != 0;
}

QString HostConfig::WeChatRefundValue(const QString& key) const {
    return ini_.Value(QStringLiteral("WeChatRefund"), key, QString()).trimmed();
}

// Missing or non-numeric text gives the fallback. "0" parses and is returned as 0.
int HostConfig::Int(const QString& section, const QString& key, int fallback) const {
    bool ok = false;
    const int value = ini_.Value(section, key, QString()).toInt(&ok);
    return ok ? value : fallback;
}

void HostConfig::SetInt(const QString& section, const QString& key, int value) {
    ini_.SetValue(section, key, QString::number(value));
}

int HostConfig::TimeOut() const {
    // A zero or negative setting still reads as 30. SetTimeOut stores whatever it is given.
    const int seconds = Int(System, QStringLiteral("TimeOut"), 30);
    return seconds > 0 ? seconds : 30;
}

void HostConfig::SetTimeOut(int seconds) {
    SetInt(System, QStringLiteral("TimeOut"), seconds);
}

// An entry in the INI file wins over the built-in default for the same key.
std::optional<QString> HostConfig::Program(const QString& functionKey) const {
    if (auto value = ini_.Value(Programs, functionKey))
        return value;
    for (const auto& [key, value] : DefaultPrograms())
        if (key == functionKey)
            return value;
    return std::nullopt;
}

void HostConfig::SetProgram(const QString& functionKey, const QString& programAndIcon) {
    ini_.SetValue(Programs, functionKey, programAndIcon);
}

IQnConfigInfo HostConfig::ConfigInfo() const {
    IQnConfigInfo info;
    // The window frame is on unless set to 0. StyleCode is clamped to 0..3 when read but written
    // unclamped, so a stored 7 reads back as 3.
    info.WindowFrame = Int(Window, QStringLiteral("WindowFrame"), 1) != 0;
    info.UseColourScheme = Int(Window, QStringLiteral("UseColourScheme"), 0) != 0;
    info.ImeName = ini_.Value(Window, QStringLiteral("ImeName"), QString());
    info.WindowMode = WindowMode();
    info.StyleCode = qBound(0, Int(Window, QStringLiteral("StyleCode"), 0), 3);
    info.ColourScheme = Int(Window, QStringLiteral("ColourScheme"), 0);
    return info;
}

void HostConfig::SetConfigInfo(const IQnConfigInfo& info) {
    SetInt(Window, QStringLiteral("WindowFrame"), info.WindowFrame ? 1 : 0);
    SetInt(Window, QStringLiteral("UseColourScheme"), info.UseColourScheme ? 1 : 0);
    ini_.SetValue(Window, QStringLiteral("ImeName"), info.ImeName);
    SetWindowMode(info.WindowMode);
    SetInt(Window, QStringLiteral("StyleCode"), info.StyleCode);
    SetInt(Window, QStringLiteral("ColourScheme"), info.ColourScheme);
}

int HostConfig::WindowMode() const {
    return Int(Window, QStringLiteral("Mode"), 0);
}

void HostConfig::SetWindowMode(int mode) {
    SetInt(Window, QStringLiteral("Mode"), mode);
}

IQNFontInfo HostConfig::FontInfo() const {
    IQNFontInfo info;
    info.FontName = ini_.Value(Font, QStringLiteral("Name"), QString());
    info.CustomFont = Int(Font, QStringLiteral("Custom"), 0) != 0;
    info.Size = Int(Font, QStringLiteral("Size"), 9);
    // A missing, unreadable or non-positive size reads as 9.
    if (info.Size <= 0)
        info.Size = 9;
    info.StyleCode = Int(Font, QStringLiteral("Style"), 0);
    return info;
}

void HostConfig::SetFontInfo(const IQNFontInfo& info) {
    ini_.SetValue(Font, QStringLiteral("Name"), info.FontName);
    SetInt(Font, QStringLiteral("Custom"), info.CustomFont ? 1 : 0);
    SetInt(Font, QStringLiteral("Size"), info.Size);
    SetInt(Font, QStringLiteral("Style"), info.StyleCode);
}

QString HostConfig::ProgramFolder() const {
    const QString folder = ini_.Value(Folders, QStringLiteral("Program"), QString());
    // An empty setting means the folder of the running executable.
    return folder.isEmpty() ? QCoreApplication::applicationDirPath() : folder;
}

void HostConfig::SetProgramFolder(const QString& folder) {
    ini_.SetValue(Folders, QStringLiteral("Program"), folder);
}

QString HostConfig::WorkFolder() const {
    QString folder = ini_.Value(Folders, QStringLiteral("Work"), QString());
    if (folder.isEmpty())
        folder =
            QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + QStringLiteral("/work");
    // The folder is created on each call, so callers can write into it straight away.
    QDir().mkpath(folder);
    return folder;
}

void HostConfig::SetWorkFolder(const QString& folder) {
    ini_.SetValue(Folders, QStringLiteral("Work"), folder);
}

QString HostConfig::ConnectionString() const {
    const QString text = ini_.Value(Database, QStringLiteral("ConnectionString"), QString());
    // Whitespace-only text counts as unset, but non-blank text is returned untrimmed.
    if (!text.trimmed().isEmpty())
        return text;
    // Without a setting, the host uses a SQLite file in its local data folder.
    return QStringLiteral("Provider=SQLite;Data Source=") + DefaultDatabaseFile();
}

QString HostConfig::DefaultDatabaseFile() {
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
    return folder + QStringLiteral("/quinel.db");
}

void HostConfig::SetConnectionString(const QString& text) {
    ini_.SetValue(Database, QStringLiteral("ConnectionString"), text);
}

QString HostConfig::ScriptFolder() const {
    const QString folder = ini_.Value(Database, QStringLiteral("ScriptFolder"), QString());
    // The default follows ProgramFolder, so moving the program folder moves the scripts with it.
    return folder.isEmpty() ? ProgramFolder() + QStringLiteral("/scripts") : folder;
}

bool HostConfig::StatementsInLogTable() const {
    return Int(QStringLiteral("Log"), QStringLiteral("StatementsInTable"), 0) != 0;
}

QString HostConfig::ReadConnectionString() const {
    return ini_.Value(Database, QStringLiteral("ReadConnectionString"), QString());
}

int HostConfig::ConnectMode() const {
    return Int(Database, QStringLiteral("ConnectMode"), 0);
}

bool HostConfig::LogPaneShowsAll() const {
    // Only "all" after trimming, compared with case, shows everything.
    return ini_.Value(QStringLiteral("Log"), QStringLiteral("Pane"), QString()).trimmed() ==
           QLatin1String("all");
}

ReportTarget HostConfig::PrintTarget() const {
    // Only "printer" selects the printer; anything else, empty included, gives PDF.
    return ini_.Value(QStringLiteral("Print"), QStringLiteral("Target"), QString()).trimmed() ==
                   QLatin1String("printer")
               ? ReportTarget::Printer
               : ReportTarget::Pdf;
}

// A blank setting gives the named file in the local data folder. Unlike WorkFolder, no directory
// is created here.
QString HostConfig::DataFile(const QString& section, const QString& key, const QString& name) const {
    const QString file = ini_.Value(section, key, QString()).trimmed();
    return file.isEmpty()
               ? QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation) + u'/' + name
               : file;
}

bool HostConfig::InsuranceEnabled() const {
    // Off unless set to exactly 1; the same rule holds for Commands and Display.
    return Int(QStringLiteral("Insurance"), QStringLiteral("Enabled"), 0) == 1;
}

QString HostConfig::InsuranceDataFile() const {
    return DataFile(QStringLiteral("Insurance"), QStringLiteral("DataFile"),
                    QStringLiteral("insurance.json"));
}

bool HostConfig::CommandsEnabled() const {
    return Int(QStringLiteral("Commands"), QStringLiteral("Enabled"), 0) == 1;
}

bool HostConfig::DisplayEnabled() const {
    return Int(QStringLiteral("Display"), QStringLiteral("Enabled"), 0) == 1;
}

QString HostConfig::CommandsAnswersFile() const {
    return DataFile(QStringLiteral("Commands"), QStringLiteral("AnswersFile"),
                    QStringLiteral("commands.json"));
}

QString HostConfig::CommandsJournalFile() const {
    return DataFile(QStringLiteral("Commands"), QStringLiteral("JournalFile"),
                    QStringLiteral("commands.log"));
}

bool HostConfig::TerminalEnabled() const {
    // On unless set to something other than 1, like NetPay.
    return Int(QStringLiteral("Terminal"), QStringLiteral("Enabled"), 1) == 1;
}

bool HostConfig::TerminalAsksOperator() const {
    // The same rule as NetPayAsksOperator: only "approve" skips the operator.
    return ini_.Value(QStringLiteral("Terminal"), QStringLiteral("Operator"), QString())
               .trimmed()
               .compare(u"approve", Qt::CaseInsensitive) != 0;
}

QString HostConfig::TerminalLedgerFile() const {
    return DataFile(QStringLiteral("Terminal"), QStringLiteral("LedgerFile"), QStringLiteral("pos.json"));
}

} // namespace qnhost
