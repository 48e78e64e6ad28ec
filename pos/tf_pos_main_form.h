#pragma once
// The till ("POS终端"): scan box, open bill, member panel, quantity and
// discount panel, key legend and the system menu. Kept for the life of the
// program; its rules live in open_bill, checkout, held_bills, pos_keys and
// pos_devices.
#include "pos/checkout.h"
#include "pos/held_bills.h"
#include "pos/open_bill.h"
#include "pos/pos_devices.h"
#include "pos/pos_keys.h"
#include "ui/form.h"

#include <functional>

class DataGrid;
class KeyedCombo;
class QCheckBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QFrame;

class TF_PosMainForm : public HvForm {
    Q_OBJECT
public:
    TF_PosMainForm();
    ~TF_PosMainForm() override;
    void FormShow() override;
    void FormActivate() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

    void setInitValue(const QString &djh);
    void openGridViewData();
    void updateBottomHjje();
    void updateBottomJe();
    void setFilterGoods(const QString &key);
    void selectGoods();
    void posYxsp(const QString &mode);
    void btnSaveClick();
    void btnExitClick();
    void setZp();
    void delCurrRec();
    void delAllRec();
    void btnCloseClick();
    // Checkout; true when the bill was paid.
    bool posFk();
    // The checkout of the F5 key and of closing: one at a time, its errors
    // shown; true when the bill was paid.
    bool checkout();
    void posHy();
    void posGD();
    void posJG();
    void suoJi();
    void openQx();
    void loadKey();
    // Asks the close questions; true when the window may close.
    bool tryClose();

    // What ends the program when the operator lacks the till's right (tests
    // replace it).
    static void setExitHandler(std::function<void()> handler);

    QLabel *gldjh, *pos_Name, *compName, *hjje, *pos_Status, *RzStatusPane_Soft;
    QLabel *RzStatusPane_Msg; // device failures, until the device works again
    QLabel *RzStatusPane_Notice; // notices of work started here (the member's message)
    KeyedCombo *comUser, *comCk, *comShr;
    QLineEdit *tbh;
    DataGrid *cxGrid2, *cxGrid1;
    QFrame *RzPanel_Goods, *RzPanel_Bottom, *RzPanel_Bottom1, *RzPanel_Bottom2, *RzPanel_Spsl;
    QLabel *hy_bh, *hy_name, *hl_name, *hl_zk, *hy_jf, *hy_zhye;
    QPushButton *btnClose, *btnMenuSZ;
    QLabel *fk, *xgzk, *xgsl, *sc, *qq, *xzhy, *qx, *gd, *jg, *lockit, *swzp;
    QLabel *g_name, *ls_sl;
    QLineEdit *xsl, *spyj, *spdj, *tdzl;
    QCheckBox *chkDj, *chkZdzk;
    QPushButton *btnSave, *btnExit;
    QMenu *PopupMenu_Set;

    QString pickMode; // the member's spendable balance, "" without member
    QString posShiftStart;

protected:
    void closeEvent(QCloseEvent *e) override;

private:
    void buildPopup();
    void clearMember();
    void showMemberPanel(bool on);
    bool hasLines() const;
    pos::Till till() const;
    void afterChange(qint64 locateId = -1);
    void showMember(const pos::MemberPanel &m, double balance);
    void runPopupForm(const QString &form, const QVariant &arg = {});
    bool authorise(const QString &caption, QString *name = nullptr, QString *role = nullptr);
    void afterPayment(const pos::Posted &done, double amount, bool print, int copies);

    QString m_panelMode;
    QString m_level;
    // The expired batches the cashier said Yes to on this bill's lines: the
    // payment does not ask about them again while those lines are there.
    QSet<QString> m_expiredAnswered;
    bool m_posPaying = false;
    bool m_closeAsked = false;
    bool m_billReady = false;
    pos::KeyCodes m_keys;
    pos::DeviceSettings m_dev;
    pos::PoleDisplay m_pole;
    pos::DeviceFailures m_deviceFailures;
    pos::Lookup m_lookup;
};

extern TF_PosMainForm *F_PosMainForm;
