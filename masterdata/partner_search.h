#pragma once
// The common layout of the customer and supplier search dialogs.
#include "masterdata/partners.h"
#include "ui/form.h"

class KeyedCombo;
class QLineEdit;
class QPushButton;

class PartnerSearchDialog : public HvForm {
    Q_OBJECT
public:
    PartnerSearchDialog(PartnerKind kind, QWidget *parent);
    void FormActivate() override;
    // name, contact, telephone, address, level or type, region (trimmed).
    QStringList criteria() const;

    QLineEdit *tname, *tlxr, *ttele, *taddress;
    KeyedCombo *comType, *comZone;
    QPushButton *btnOK, *btnCancel;

private:
    PartnerKind m_kind;
};
