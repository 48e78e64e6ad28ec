/*
 * Stores each item's key as its item data, so every lookup scans the items in order and the first
 * match wins; an item added without a key has invalid data.
 */
#include "ui/keyed_combo.h"

KeyedCombo::KeyedCombo(QWidget *parent) : QComboBox(parent)
{
    setMaxVisibleItems(20);
}

QString KeyedCombo::key(int index) const
{
    if (index < 0 || index >= count()) return {};
    return itemData(index).toString();
}

bool KeyedCombo::hasKey(int index) const { return index >= 0 && index < count() && itemData(index).isValid(); }

int KeyedCombo::indexOfKey(const QString &k) const
{
    // The validity check keeps a search for an empty key from matching keyless items.
    for (int i = 0; i < count(); ++i)
        if (itemData(i).isValid() && itemData(i).toString() == k) return i;
    return -1;
}

int KeyedCombo::indexOfText(const QString &text) const
{
    for (int i = 0; i < count(); ++i)
        if (itemText(i) == text) return i;
    return -1;
}

bool KeyedCombo::selectKey(const QString &k)
{
    const int i = indexOfKey(k);
    // An unknown key or text leaves the current item as it was and returns false.
    if (i >= 0) setCurrentIndex(i);
    return i >= 0;
}

bool KeyedCombo::selectText(const QString &text)
{
    const int i = indexOfText(text);
    if (i >= 0) setCurrentIndex(i);
    return i >= 0;
}
