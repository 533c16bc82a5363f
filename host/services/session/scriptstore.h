#pragma once
// The numbered server scripts: one SQL file per number, NNNN.sql, in the scripts folder shipped
// beside the shell (or a folder the configuration names).

#include <QString>
#include <optional>

namespace qnhost {

class ScriptStore {
public:
    explicit ScriptStore(QString folder) : folder_(std::move(folder)) {}

    const QString& Folder() const { return folder_; }
    // The script's text; nothing when there is no such script.
    std::optional<QString> Read(int no) const;
    // The text the package is given for a script that does not exist; it recognises "不存在".
    static QString MissingText(int no);

private:
    QString folder_;
};

} // namespace qnhost
