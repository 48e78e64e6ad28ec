#pragma once
// The header fields of a document form's entry tab, each shown by the kind
// (HeaderSpec; headerSpecOf gives a kind's defaults, the form may change
// them before building):
//  - warehouse `comCk`: the warehouses, only the operator's own where the
//    kind binds him (by default the purchase binding, cs_cgyh);
//  - handler `comUser` with the staff picker button `btnUser` (the staff
//    picker "TF_User2" opened by name, or the form's `pickHandler`);
//  - settlement `comJsfs` ("cg"/"xs"), its first choice by cs_activatets;
//  - payable `tyfje` (read-only) and paid `tsfje`/`tssje`: amounts take
//    digits and one point only, the paid amount shown in the amount format
//    when left; both shown with the kind's price right;
//  - the account panel `RzPanel_Yhzh` with `comYhzh` (shown with cs_xjyh);
//  - note `tnote` with the phrase button `btnDjbz` (TF_Djbz by name);
//  - invoice number and amount `tfpno`, `tfpje` (cs_kp);
//  - freight and packing `tyf`, `tbzf` (cs_kddy), our-side tick `chkYf`;
//  - original number `tsn2` (cs_ysdh).
// The form lays the controls out (with their labels: lsn2, lYfje, lSfje,
// lFp, lFpje, lYf, lBzf) and may add its own (a second warehouse).
#include <QObject>
#include <QString>
#include <functional>
#include <optional>

class KeyedCombo;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
struct DocKind;

struct HeaderSpec {
    bool warehouse = true;
    const char *handlerRight = "u_cg"; // the staff list's right column ("" all staff)
    const char *settle = "cg";         // settlement list ("cg", "xs"; "" none)
    bool amounts = true;               // payable and paid
    const char *paidName = "tsfje";    // "tssje" for sales
    const char *payableCaption = "应付金额：", *paidCaption = "实付金额：";
    const char *accountCaption = "同时选择付款账户："; // nullptr: no account panel
    const char *phraseKey = "jh";      // TF_Djbz's key; nullptr: no phrase button
    bool invoice = true, freight = true, origNo = true;
};
HeaderSpec headerSpecOf(const DocKind &kind);

class DocHeaderFields : public QObject {
    Q_OBJECT
public:
    DocHeaderFields(QWidget *parent, const HeaderSpec &spec);

    const HeaderSpec &spec() const { return m_spec; }

    // Fills the lists (activation): handler, settlement, warehouses, accounts.
    void fillLists();
    void fillWarehouses();
    // Any warehouse list of the form by the same binding (a transfer's
    // second warehouse).
    void fillWarehouseList(KeyedCombo &list) const;
    // Shown by parameter and right (activation).
    void applyVisibility(bool pricesShown);
    // A new document: amounts 0, texts empty, settlement by cs_activatets,
    // the default warehouse, the first account.
    void reset();

    QString warehouseSn() const;
    QString warehouseName() const;
    QString handlerSn() const;
    QString handlerName() const;
    double payable() const;
    double paid() const;
    void setPayable(double v);
    void setPaid(double v);
    int settleIndex() const;
    QString account() const;
    QString note() const;
    QString origNo() const;
    QString invoiceNo() const;
    double invoiceAmount() const;
    double freight() const;
    double packing() const;

    // The staff picker: the chosen name, or nothing when left (default:
    // "TF_User2" by name).
    std::function<std::optional<QString>()> pickHandler;
    // True when the operator only sees his own warehouses (default: the
    // purchase binding, cs_cgyh for a role other than the administrator's).
    std::function<bool()> warehousesBound;

    KeyedCombo *comCk = nullptr, *comUser = nullptr, *comJsfs = nullptr, *comYhzh = nullptr;
    QPushButton *btnUser = nullptr, *btnNote = nullptr;
    QLineEdit *tyfje = nullptr, *tsfje = nullptr, *tnote = nullptr, *tfpno = nullptr, *tfpje = nullptr, *tyf = nullptr,
              *tbzf = nullptr, *tsn2 = nullptr;
    QCheckBox *chkYf = nullptr;
    QWidget *RzPanel_Yhzh = nullptr;
    QLabel *lsn2 = nullptr, *lYfje = nullptr, *lSfje = nullptr, *lFp = nullptr, *lFpje = nullptr, *lYf = nullptr,
           *lBzf = nullptr;

private:
    QWidget *m_parent;
    HeaderSpec m_spec;
};
