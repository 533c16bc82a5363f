#pragma once
// The host's framework library: scripts, stored parameters, configuration, logging,
// XML documents, identifiers, user values and the text services for names and amounts.

#include "common/money.h"
#include "host/api/iqninterface.h"
#include "host/api/iqnxmldocument.h"

class IQNLibrary2 : public IQNInterface {
public:
    static inline const QUuid IID{"{2C6B1A8E-7F41-4D0B-A7C5-1E9D3F2B6A20}"};

    // The text of numbered server script no; for a script the host does not have, a failure
    // text that names it as missing ("不存在") or empty ("为空").
    virtual qn::HResult ReadScript(int no, QString& text) noexcept = 0;
    // A stored parameter; kind is the privilege code (1 user, 2 workstation, ...).
    virtual qn::HResult ReadUserParameter(int productId, int programId, int paramNo, int kind,
                                          QString& value) noexcept = 0;
    virtual qn::HResult WriteUserParameter(int productId, int programId, int paramNo, int kind,
                                           const QString& name, const QString& value,
                                           const QString& description, bool& ok) noexcept = 0;
    // found is 1 when the key is known.
    virtual qn::HResult ReadConfig(const QString& key, QString& value, int& found) noexcept = 0;
    virtual qn::HResult GetConnectionString(QString& text) noexcept = 0;
    // 1 = packages share the host's connection object.
    virtual qn::HResult GetConnectMode(int& mode) noexcept = 0;
    virtual qn::HResult NewXmlDocument(QnRef<IQNXMLDocument>& doc) noexcept = 0;
    virtual qn::HResult WriteLog(int level, const QString& module, const QString& category,
                                 const QString& action, const QString& detail) noexcept = 0;
    virtual qn::HResult NewId(const QString& table, const QString& column, const QString& extra,
                              int& id) noexcept = 0;
    virtual qn::HResult NextNumber(const QString& table, const QString& column, int count,
                                   int& value) noexcept = 0;
    // Values of the logged-in user and workstation by key ("DeptId", "Empid", "EmpName", ...).
    virtual qn::HResult UserValue(const QString& key, QString& value) noexcept = 0;
    virtual qn::HResult GetWorkstation(QString& name, QString& ip, QString& mac) noexcept = 0;
    // A text resource of the library, such as the toolkit localisation "DEVRES4.3".
    virtual qn::HResult ResourceText(const QString& name, QString& text) noexcept = 0;
    // The input code of a text: kind 2 wubi keys, kind 1 and every other kind pinyin initials.
    // flag says the text is a person's name (its first character is read as a surname). Without
    // wubi tables kind 2 gives an empty code and says why in the last error.
    virtual qn::HResult InputCode(const QString& text, int kind, bool flag, QString& code) noexcept = 0;
    // The amount in words, rounded to the fen: kind 2 capital figures ("壹拾元伍角"), other
    // kinds plain ones ("一十元五角").
    virtual qn::HResult AmountInWords(int kind, qn::Money amount, QString& text) noexcept = 0;
};

// The third version of the library adds a read connection for statements marked "--UseSlave".
class IQNLibrary3 : public IQNLibrary2 {
public:
    static inline const QUuid IID{"{05908F70-BED6-4586-BF72-CE88EC0605C9}"};

    virtual qn::HResult GetReadConnectionString(QString& text) noexcept = 0;
};
