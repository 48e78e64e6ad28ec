#pragma once
// What the small dialogs on one member card share: the member's card number,
// name, offer scheme and level at the top, the dialog's own fields below, and
// "确定(F5)" / "退出(Esc)". The member is the one given at opening, whatever
// happens to the list meanwhile.
#include "ui/form.h"

class QFormLayout;
class QLabel;
class QLineEdit;
class QPushButton;

class CardDialog : public HvForm {
    Q_OBJECT
public:
    CardDialog(const QString &hySn, const char *objectName, const QString &caption, QWidget *parent);
    QString hySn() const { return m_hySn; }
    // A stored field of the member as text ("" when gone).
    QString field(const char *column) const;

    QLabel *lhybh, *lhyname, *lhhname, *lhlname;
    QPushButton *btnOK, *btnExit;

protected:
    // A label showing a stored field of the member, added under `caption`.
    QLabel *addShown(const char *name, const QString &caption, const QString &text);
    // A masked password box of up to 16 characters, added under `caption`.
    QLineEdit *addPassword(const char *name, const QString &caption);
    QLineEdit *addEdit(const char *name, const QString &caption, int maxLength);
    virtual void btnOKClick() = 0;
    QFormLayout *form;

private:
    QString m_hySn;
};
