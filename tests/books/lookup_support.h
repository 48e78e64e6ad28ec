#pragma once
// The list the fillers fill, in memory, for the combo and price tests.
#include "books/combos.h"

#include <QStringList>
#include <QVector>

class MemoryKeyedList : public KeyedList {
public:
    struct Item { QString text; QString key; bool keyed; };
    void clear() override { items.clear(); current = -1; }
    void add(const QString &text, const QString &key) override { items.push_back({text, key, true}); }
    void addText(const QString &text) override { items.push_back({text, QString(), false}); }
    int count() const override { return int(items.size()); }
    QString textAt(int i) const override { return items.at(i).text; }
    bool hasKey(int i) const override { return items.at(i).keyed; }
    QString keyAt(int i) const override { return items.at(i).key; }
    void setCurrentIndex(int i) override { current = i; }

    // "text|key" per keyed item, "text" per plain item, joined by ";".
    QString dump() const
    {
        QStringList out;
        for (const Item &it : items) out << (it.keyed ? it.text + QLatin1Char('|') + it.key : it.text);
        return out.join(QLatin1Char(';'));
    }

    QVector<Item> items;
    int current = -1;
};
