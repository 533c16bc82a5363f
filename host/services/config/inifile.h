#pragma once
// A plain INI file read and written as people write it by hand: "[Section]" lines and
// "key=value" lines, keys taken literally (they may hold ";" or blanks, as "Qn.Patient;301" does),
// comments starting with ";" or "#" at the beginning of a line. Order of sections and keys is kept.
// The file is UTF-8 and saved atomically.

#include <QList>
#include <QPair>
#include <QString>
#include <optional>

namespace qnhost {

class IniFile {
public:
    explicit IniFile(QString path);

    const QString& Path() const { return path_; }
    // Reads the file again; a missing file is an empty one.
    void Load();
    bool Save(QString* error = nullptr) const;

    std::optional<QString> Value(const QString& section, const QString& key) const;
    QString Value(const QString& section, const QString& key, const QString& fallback) const;
    void SetValue(const QString& section, const QString& key, const QString& value);
    QList<QPair<QString, QString>> Entries(const QString& section) const;

private:
    struct Section {
        QString name;
        QList<QPair<QString, QString>> entries;
    };
    Section* Find(const QString& section);
    const Section* Find(const QString& section) const;

    QString path_;
    QList<Section> sections_;
};

} // namespace qnhost
