#pragma once
// The small add dialogs of the name lists (units, locations): one name field,
// "保存(F5)" and "退出(Esc)". A blank name is refused with the list's message;
// otherwise store() keeps the name and the dialog closes accepted.
#include "ui/form.h"

class QLineEdit;
class QPushButton;

class NameEntryForm : public HvForm {
    Q_OBJECT
public:
    struct Texts {
        const char *objectName; // "F_Dwgl_Add"
        QString title, caption, emptyMessage;
        int maxLength;
    };
    NameEntryForm(const Texts &texts, QWidget *parent);
    void btnOKClick();

    QLineEdit *tname;
    QPushButton *btnOK, *btnCancel;

protected:
    // Stores the typed name (as typed) and returns the name stored.
    virtual QString store(const QString &name) = 0;

private:
    QString m_emptyMessage;
};
