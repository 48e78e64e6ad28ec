#pragma once
// Search, name and note boxes drop some characters as they are typed.
#include <QString>

class QWidget;

// The characters the search and note boxes discard: ! " % & ' , = ? @ [ \ ] ^
inline const QString kDroppedSearchChars = QStringLiteral("!\"%&',=?@[\\]^");
// Key presses of these characters in the widget are discarded.
void dropTypedChars(QWidget *edit, const QString &chars = kDroppedSearchChars);
