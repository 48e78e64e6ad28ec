#pragma once
// A drop-down whose items may carry a key code (the record's code; "-1" for
// extra items such as "所有仓库"). The key rides on the item itself, so clearing
// or refilling the list drops the keys with the items.
#include <QComboBox>

class KeyedCombo : public QComboBox {
    Q_OBJECT
public:
    explicit KeyedCombo(QWidget *parent = nullptr);

    void addKeyed(const QString &text, const QString &key) { addItem(text, key); }
    void addText(const QString &text) { addItem(text); }
    // Key of an item; empty for an item without a key or an invalid index.
    QString key(int index) const;
    bool hasKey(int index) const;
    QString currentKey() const { return key(currentIndex()); }
    int indexOfKey(const QString &key) const;
    int indexOfText(const QString &text) const; // first item with exactly that text
    bool selectKey(const QString &key);
    bool selectText(const QString &text);
};
