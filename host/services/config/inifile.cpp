/*
 * Parses the file into an ordered list of sections, each an ordered list of key and value pairs,
 * and writes that list back in the same order. Load rebuilds it from disk, lookups walk it
 * linearly, and SetValue changes memory only until Save is called.
 */
#include "host/services/config/inifile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace qnhost {

IniFile::IniFile(QString path) : path_(std::move(path)) {
    Load();
}

void IniFile::Load() {
    // Clearing first means a missing or unreadable file leaves no entries rather than the previous
    // ones.
    sections_.clear();
    QFile file(path_);
    if (!file.open(QIODevice::ReadOnly))
        return;
    const QString text = QString::fromUtf8(file.readAll());
    Section* current = nullptr;
    for (QString line : text.split(u'\n')) {
        line = line.trimmed();
        if (line.isEmpty() || line.startsWith(u';') || line.startsWith(u'#'))
            continue;
        if (line.startsWith(u'[') && line.endsWith(u']')) {
            const QString name = line.mid(1, line.size() - 2).trimmed();
            // A section header that appears twice adds to the first section of that name instead
            // of making a second one.
            current = Find(name);
            if (!current) {
                sections_.append({name, {}});
                current = &sections_.last();
            }
            continue;
        }
        const qsizetype eq = line.indexOf(u'=');
        // Lines with no "=" or with nothing before it are skipped, so "=x" and plain text are
        // dropped.
        if (eq <= 0)
            continue;
        // Keys before any section header go into a section with an empty name.
        if (!current) {
            sections_.append({QString(), {}});
            current = &sections_.last();
        }
        const QString key = line.left(eq).trimmed();
        const QString value = line.mid(eq + 1).trimmed();
        bool replaced = false;
        // A repeated key keeps its last value at its first position.
        for (auto& entry : current->entries)
            if (entry.first == key) {
                entry.second = value;
                replaced = true;
            }
        if (!replaced)
            current->entries.append({key, value});
    }
}

bool IniFile::Save(QString* error) const {
    QDir().mkpath(QFileInfo(path_).absolutePath());
    QString text;
    for (const Section& section : sections_) {
        if (!text.isEmpty())
            text += u'\n';
        // Only an empty-named first section is written without a header, so keys read before any
        // header stay headerless when saved.
        if (!section.name.isEmpty() || &section != &sections_.first())
            text += u'[' + section.name + QStringLiteral("]\n");
        for (const auto& [key, value] : section.entries)
            text += key + u'=' + value + u'\n';
    }
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a failed
    // write leaves the old file whole.
    QSaveFile file(path_);
    if (file.open(QIODevice::WriteOnly) && file.write(text.toUtf8()) >= 0 && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

IniFile::Section* IniFile::Find(const QString& section) {
    for (Section& s : sections_)
        if (s.name == section)
            return &s;
    return nullptr;
}

const IniFile::Section* IniFile::Find(const QString& section) const {
    return const_cast<IniFile*>(this)->Find(section);
}

std::optional<QString> IniFile::Value(const QString& section, const QString& key) const {
    if (const Section* s = Find(section))
        for (const auto& [k, v] : s->entries)
            if (k == key)
                return v;
    return std::nullopt;
}

QString IniFile::Value(const QString& section, const QString& key, const QString& fallback) const {
    return Value(section, key).value_or(fallback);
}

void IniFile::SetValue(const QString& section, const QString& key, const QString& value) {
    Section* s = Find(section);
    if (!s) {
        sections_.append({section, {}});
        s = &sections_.last();
    }
    for (auto& entry : s->entries)
        if (entry.first == key) {
            entry.second = value;
            return;
        }
    s->entries.append({key, value});
}

QList<QPair<QString, QString>> IniFile::Entries(const QString& section) const {
    const Section* s = Find(section);
    return s ? s->entries : QList<QPair<QString, QString>>();
}

} // namespace qnhost
