#pragma once
// The host's configuration, kept in quinel.ini in the user's configuration folder
// (~/.config/quinel/quinel.ini on Linux).
//
//   [System]    TimeOut=30                    seconds the package waits on outside parties
//   [Window]    Mode=0                        0 package windows embedded in the workspace, 2 separate
//               WindowFrame=1 StyleCode=0 ColourScheme=0 UseColourScheme=0 ImeName=
//   [Font]      Name= Custom=0 Size=9 Style=0 (1 italic, 2 bold, 3 both)
//   [Folders]   Program=                      empty: the folder of the quinel executable
//               Work=                         empty: <user data folder>/work
//   [Database]  ConnectionString=             empty: the embedded database
//                                             <user data folder>/quinel.db; a hospital server:
//                                             Provider=PostgreSQL;Host=;Port=;Database=;User ID=
//                                             (keep its password in ~/.pgpass rather than here)
//               ReadConnectionString=         a read replica for statements marked --UseSlave
//               ConnectMode=0 ScriptFolder=   empty: <program folder>/scripts
//   [Log]       StatementsInTable=0           1: each statement run goes to the log table too
//   [Programs]  Qn.Patient;301=104004;0       program number and icon of a package function;
//                                             functions not listed answer the shipped defaults
//
// Booleans are written 1 and 0. Setters change the memory copy; Save writes the file.

#include "host/api/records.h"
#include "host/services/config/inifile.h"

#include <optional>

namespace qnhost {

// Where reports go: the workstation's printer, or a PDF file in the work folder (the default,
// and what a workstation without a printer does).
enum class ReportTarget { Pdf, Printer };

class HostConfig {
public:
    // The file in the user's configuration folder of the running application.
    static QString DefaultPath();
    // The program of each package function when the file does not name one.
    static const QList<QPair<QString, QString>>& DefaultPrograms();

    HostConfig();
    explicit HostConfig(const QString& iniPath);

    QString Path() const { return ini_.Path(); }
    void Reload() { ini_.Load(); }
    bool Save(QString* error = nullptr) const { return ini_.Save(error); }

    // A key the package asks through ReadConfig: ".TimeOut", ".Programs <package>;<function>",
    // ".MD5 <text>" (lower-case hex MD5 of the UTF-8 text), ".WeChatRefundSign <text>" (the MD5 of the
    // text followed by the refund signing text, which never leaves the host). No value for an
    // unknown key.
    std::optional<QString> ReadKey(const QString& key) const;

    int TimeOut() const;
    void SetTimeOut(int seconds);
    // "program;icon" of a function key such as "Qn.Patient;301".
    std::optional<QString> Program(const QString& functionKey) const;
    void SetProgram(const QString& functionKey, const QString& programAndIcon);

    IQnConfigInfo ConfigInfo() const;
    void SetConfigInfo(const IQnConfigInfo& info);
    int WindowMode() const;
    void SetWindowMode(int mode);
    IQNFontInfo FontInfo() const;
    void SetFontInfo(const IQNFontInfo& info);

    QString ProgramFolder() const;
    void SetProgramFolder(const QString& folder);
    // Created when it does not exist yet.
    QString WorkFolder() const;
    void SetWorkFolder(const QString& folder);

    // The database connection: the configured one, or the embedded default.
    QString ConnectionString() const;
    void SetConnectionString(const QString& text);
    static QString DefaultDatabaseFile();
    QString ScriptFolder() const;
    bool StatementsInLogTable() const;
    QString ReadConnectionString() const;
    int ConnectMode() const;
    // [Log] Pane: "all" shows every entry in the administrator's log pane; anything else failures
    // and warnings only.
    bool LogPaneShowsAll() const;
    // [Print] Target: "printer" prints on the workstation's printer; anything else writes PDF
    // files into the work folder.
    ReportTarget PrintTarget() const;
    // [Insurance] Enabled=1 offers the simulated insurance centre; [Insurance] DataFile its file
    // (default insurance.json in the data folder).
    bool InsuranceEnabled() const;
    QString InsuranceDataFile() const;
    // [Terminal] Enabled=0 takes the simulated bank-card terminal away (default: there);
    // [Terminal] Operator=approve approves every payment without asking (default: the training
    // window asks); [Terminal] LedgerFile keeps what it charged (default pos.json in the data
    // folder).
    bool TerminalEnabled() const;
    bool TerminalAsksOperator() const;
    QString TerminalLedgerFile() const;
    // [Commands] Enabled=1 offers the simulated command services (HTTP commands, commands,
    // poverty relief, quality control; default: absent, as at a hospital without them);
    // [Commands] AnswersFile their answers (default commands.json in the data folder) and
    // [Commands] JournalFile what they were sent (default commands.log there).
    // [NetPay] Enabled=0 takes the simulated network payment service away (default: there);
    // [NetPay] Operator=approve approves every payment without asking (default: its window asks).
    bool NetPayEnabled() const;
    bool NetPayAsksOperator() const;
    // [WeChatRefund] AppID, MchID, ApiKey, SignKey (the secrets of the simulated refund endpoint,
    // kept by the administrator in this file only) and Port (default 18090, on the loopback only).
    QString WeChatRefundValue(const QString& key) const;
    bool CommandsEnabled() const;
    // [Display] Enabled=1 offers the simulated patient display ("IQNLEDClient") and shows its
    // screen as a second window of the shell (default: no display).
    bool DisplayEnabled() const;
    QString CommandsAnswersFile() const;
    QString CommandsJournalFile() const;

private:
    int Int(const QString& section, const QString& key, int fallback) const;
    // The file a key names, or the one of that name in the data folder.
    QString DataFile(const QString& section, const QString& key, const QString& name) const;
    void SetInt(const QString& section, const QString& key, int value);

    IniFile ini_;
};

} // namespace qnhost
