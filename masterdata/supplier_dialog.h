#pragma once
// The common layout of the full supplier dialog (TF_Ghsgl_Add, every field
// with the licences) and the short one (TF_Ghsgl_Modi, the basic fields).
#include "masterdata/suppliers.h"
#include "ui/form.h"

#include <QDate>
#include <QHash>

class KeyedCombo;
class QCheckBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPushButton;
class ZonePanel;

class SupplierDialog : public HvForm {
    Q_OBJECT
public:
    SupplierDialog(bool brief, const QString &caption, QWidget *parent);
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void FormClose() override;
    void btnTypeClick();

    // The text boxes and date pickers by column.
    QHash<QString, QLineEdit *> edits;
    QHash<QString, QDateEdit *> dates;
    QHash<QString, QLabel *> labels;
    QLineEdit *tZone, *ghs_lwje;
    KeyedCombo *comType, *comCk;
    QLabel *Lck;
    QCheckBox *chkDefault, *chkForbid, *chkJy;
    QPushButton *btnType, *btnZone, *btnOK, *btnCancel;
    ZonePanel *cxPanelZone;

protected:
    void prepare();
    void fillTypes();
    // Loads the stored supplier of that code; false when it is gone.
    bool load(const QString &code);
    SupplierEntry entry() const;
    // The save of the mode; called by 确定(F5) after the name check.
    virtual void save(const SupplierEntry &e) = 0;
    void btnOKClick();

    bool m_brief;
    QString m_code;
    QString m_seen; // supplierStamp when loaded
    qlonglong m_id = -1;
    bool m_openingEditable = false;
    // A new opening amount was typed (the box shows the balance rounded, and
    // the balance may have moved meanwhile: only a typed one is written).
    bool newOpening() const;
    QString m_keptCkSn, m_keptCkName, m_loadedAmount;
    // The stored type when the type list does not hold it ("经营企业", a
    // copied customer's level): kept unless another item is picked.
    QString m_keptType;
    // Stored dates that are no date (empty): kept while their picker is untouched.
    QHash<QString, QString> m_loadedDateText;
    QHash<QString, QDate> m_shownDate;
};
