// Muting a table's handlers while a window fills it, and putting them back.

#include "package/data/memtable.h"
#include "package/db/coredm.h"

#include <QPointer>

struct TCoreDM::TSavedEvents {
    QPointer<TMemTable> table;
    TMemTable::TEvent afterScroll, beforeScroll, afterPost, beforePost;
};

void TCoreDM::MuteTableEvents(TMemTable& table) {
    bool saved = false;
    for (const auto& s : savedEvents_)
        saved = saved || s->table == &table;
    if (!saved) {
        auto record = std::make_shared<TSavedEvents>();
        record->table = &table;
        record->afterScroll = table.AfterScroll;
        record->beforeScroll = table.BeforeScroll;
        record->afterPost = table.AfterPost;
        record->beforePost = table.BeforePost;
        savedEvents_.append(record);
    }
    table.AfterScroll = nullptr;
    table.BeforeScroll = nullptr;
    table.AfterPost = nullptr;
    table.BeforePost = nullptr;
}

void TCoreDM::RestoreTableEvents(TMemTable& table, int fireMask) {
    for (int i = 0; i < savedEvents_.size(); ++i) {
        const std::shared_ptr<TSavedEvents> record = savedEvents_[i];
        if (record->table != &table)
            continue;
        table.AfterScroll = record->afterScroll;
        table.BeforeScroll = record->beforeScroll;
        table.AfterPost = record->afterPost;
        table.BeforePost = record->beforePost;
        savedEvents_.removeAt(i);
        const std::pair<int, TMemTable::TEvent*> handlers[] = {
            {1, &table.AfterScroll}, {2, &table.BeforeScroll}, {4, &table.AfterPost},
            {8, &table.BeforePost},  {16, &table.AfterDelete}, {32, &table.BeforeDelete},
        };
        for (const auto& [bit, handler] : handlers)
            if ((fireMask & bit) && *handler)
                (*handler)(table);
        return;
    }
}
