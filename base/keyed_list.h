#pragma once
#include <QString>

// The list a filler fills: a drop-down whose items may carry the key of the
// record they stand for. The forms' combo boxes implement it; clearing the
// list discards the keys with the items.
class KeyedList {
public:
    virtual ~KeyedList() = default;
    virtual void clear() = 0;
    // An item standing for a record (or an extra item with key "-1").
    virtual void add(const QString &text, const QString &key) = 0;
    // An item without a key (text lists, blank lines).
    virtual void addText(const QString &text) = 0;
    virtual int count() const = 0;
    virtual QString textAt(int index) const = 0;
    virtual bool hasKey(int index) const = 0;
    virtual QString keyAt(int index) const = 0;
    virtual void setCurrentIndex(int index) = 0;
};
