#pragma once
// A drop-down whose items may carry a key code (the record's code; "-1" for
// extra items such as "所有仓库"). The key rides on the item itself, so clearing
// or refilling the list drops the keys with the items.
#include "books/combos.h"

#include <QComboBox>

// The combo fillers (books/combos.h) fill it through KeyedList.
class KeyedCombo : public QComboBox, public KeyedList {
    Q_OBJECT
public:
    explicit KeyedCombo(QWidget *parent = nullptr);

    // KeyedList
    void clear() override { QComboBox::clear(); }
    void add(const QString &text, const QString &key) override { addItem(text, key); }
    void addText(const QString &text) override { addItem(text); }
    int count() const override { return QComboBox::count(); }
    QString textAt(int index) const override { return itemText(index); }
    bool hasKey(int index) const override;
    QString keyAt(int index) const override { return key(index); }
    void setCurrentIndex(int index) override { QComboBox::setCurrentIndex(index); }

    void addKeyed(const QString &text, const QString &key) { addItem(text, key); }
    // Key of an item; empty for an item without a key or an invalid index.
    QString key(int index) const;
    QString currentKey() const { return key(currentIndex()); }
    int indexOfKey(const QString &key) const;
    int indexOfText(const QString &text) const; // first item with exactly that text
    bool selectKey(const QString &key);
    bool selectText(const QString &text);
};
