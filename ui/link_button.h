#pragma once
// A button drawn as a link ("软件提供的Excel模板"): flat, in the link colour,
// underlined, with a hand over it.
#include <QString>

class QBoxLayout;
class QPushButton;
class QWidget;

// Added at the end of the row under its control name, as addButton does.
QPushButton *addLinkButton(QWidget *form, QBoxLayout *row, const char *objName, const QString &text);
