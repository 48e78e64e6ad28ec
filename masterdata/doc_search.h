#pragma once
// The advanced search of a document query over one partner kind ("高级查询"):
// a period, a partner text (typed or picked), a warehouse ("所有仓库" only
// for operators not bound to warehouses), an operator ("所有操作员") and a
// product class. Accepting ("查询(F5)") gives them back; closing otherwise
// gives nothing. Its partner picker lists the partners not disabled within
// the warehouse binding, found by name, short code, code, telephone,
// address (a customer's contact too); "修改(F9)" edits the current one.
#include "masterdata/partner_picker.h"
#include "ui/doc_form/doc_search.h"
#include "ui/form.h"

class ClassTree;
class KeyedCombo;
class QDateEdit;
class QLineEdit;

class TF_DocSearch : public HvForm {
    Q_OBJECT
public:
    // A supplier search or a customer search.
    explicit TF_DocSearch(PartnerKind kind, QWidget *parent = nullptr);
    void FormShow() override;
    void btnOKClick();
    void btnGhsClick();
    void chooseClass();
    bool eventFilter(QObject *o, QEvent *e) override;

    std::optional<DocSearch> result() const { return m_result; }

    QDateEdit *tdate1, *tdate2;
    QLineEdit *tPartner, *tsplb; // tPartner: "tghs" or "tkh"
    QPushButton *btnGhs, *btnOK, *btnCancel, *btnOk2, *btnExit2;
    KeyedCombo *comCk, *comAdmin;
    QWidget *RzPanel_GClass;
    ClassTree *DBTreeView;

protected:
    // The picker of the partner button: the chosen name, nothing when left.
    virtual std::optional<QString> pickPartner();

private:
    PartnerKind m_kind;
    QString m_classSn;
    std::optional<DocSearch> m_result;
};

class TF_DocSearchPartnerPick : public TF_PartnerPick {
    Q_OBJECT
public:
    explicit TF_DocSearchPartnerPick(PartnerKind kind, QWidget *parent = nullptr);
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    // The chosen partner's name; nothing when left.
    std::optional<QString> pickName();
};
