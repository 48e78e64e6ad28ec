#pragma once
// The header and date edit of a saved trading document ("修改开单日期"),
// pending (the pending tabs) or audited (the query screens): date with the
// number it gives, partner, warehouse, handler, settlement, account,
// amounts, note, invoice, freight and original number, each as the kind
// shows it (purchase receipts and returns, sales and sales returns; a
// return shows its amounts positive). The rules are in
// engine/header_edit.h; a refusal or a No leaves the dialog open with its
// fields. The purchase and sales editors are this dialog under their own
// names.
#include "engine/header_edit.h"
#include "ui/form.h"

#include <optional>

class DocHeaderFields;
class DocPartner;
class QDateEdit;
class QLineEdit;

class DocHeaderEditForm : public HvForm {
    Q_OBJECT
public:
    // `kindPrefix`: the kind shown while the number names none the editor
    // edits (an empty number): CJ on the purchase side, XS on the sales side.
    explicit DocHeaderEditForm(const QString &no, QWidget *parent = nullptr, const QString &kindPrefix = QStringLiteral("CJ"));

    void FormShow() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void dateCgChange();
    void btnSaveClick();

    // The number written by a save; nothing when closed without saving.
    std::optional<QString> saved() const { return m_saved; }

    QLineEdit *gldjh;
    QDateEdit *dateCg;
    DocPartner *partner;
    DocHeaderFields *header;
    QPushButton *btnSave, *btnExit;

protected:
    // After a save that committed (the former and the new number).
    virtual void afterSave(const QString &from, const QString &to) { Q_UNUSED(from) Q_UNUSED(to) }

private:
    hedit::Header m_open;
    QString m_no;
    QString m_prefix; // the kind shown
    std::optional<QString> m_saved;
};
