#pragma once
// A customer return at the till ("退货"): the cashier loads a POS sale by its
// number or through the sale picker, trims its lines to what comes back,
// states the refund and confirms. Opened per use from the till after a
// supervisor's authorisation; its rules live in pos/returns.
#include "pos/returns.h"
#include "ui/form.h"

class DataGrid;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class TF_Posxs_Th : public HvForm {
    Q_OBJECT
public:
    explicit TF_Posxs_Th(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

    void setPosxsd();
    void btnImportClick();
    void tspbhChange();
    void btnDelClick();
    void btnSlClick();
    void btnOk2Click();
    void btnExit2Click();
    // Confirms the return; true when it was written.
    bool btnOkClick();
    void openGridViewData();

    QLabel *gldjh, *hybh, *xsrq;
    QLineEdit *txsdh, *tspbh;
    DataGrid *cxGrid;
    QPushButton *btnImport, *btnDel, *btnSl, *btnOk, *btnExit;
    QFrame *RzPanel_Sl;
    QLabel *g_name, *ysl;
    QLineEdit *xsl;
    QPushButton *btnOk2, *btnExit2;

protected:
    void done(int r) override;

private:
    bool hasLines() const;
    pos::ReturnSale m_sale;
    bool m_closing = false;
};
