#pragma once
// The header and date edit of a saved purchase receipt or return
// ("修改开单日期"), pending (the pending tabs) or audited (the purchase
// query): date with the number it gives, supplier, warehouse, handler,
// settlement, account, amounts, note, invoice, freight and original number.
// The rules are in purchase/header_edit.h; a refusal or a No leaves the
// dialog open with its fields.
#include "purchase/header_edit.h"
#include "ui/form.h"

#include <optional>

class DocHeaderFields;
class DocPartner;
class KeyedCombo;
class QDateEdit;
class QLineEdit;

class TF_ModiDateJh : public HvForm {
    Q_OBJECT
public:
    explicit TF_ModiDateJh(const QString &no, QWidget *parent = nullptr);

    void FormShow() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void dateCgChange();
    void btnSaveClick();

    // The number written by a save; nothing when closed without saving.
    std::optional<QString> saved() const { return m_saved; }
    // Shows the dialog for the number; the number written.
    static std::optional<QString> edit(QWidget *parent, const QString &no);

    QLineEdit *gldjh;
    QDateEdit *dateCg;
    DocPartner *partner;
    DocHeaderFields *header;
    QPushButton *btnSave, *btnExit;

private:
    hedit::Header m_open;
    QString m_no;
    std::optional<QString> m_saved;
};
