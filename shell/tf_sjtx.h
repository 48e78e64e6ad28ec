#pragma once
// "今日事件提醒": stock below minimum, batches near expiry, customers who
// owe money and suppliers whose licences run out, one page each.
#include "ui/dataset.h"
#include "ui/form.h"

class DataGrid;
class KeyedCombo;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

class TF_Sjtx : public HvForm {
    Q_OBJECT
public:
    explicit TF_Sjtx(QWidget *parent = nullptr);
    ~TF_Sjtx() override;
    void FormActivate() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

    void queryStock();
    void queryExpiry();
    void queryReceivables();
    void querySuppliers();
    void queryActivePage();
    void pageChanged();
    void exportActive();
    void printStock();
    void showCustomerPicker();
    void pickCustomer();
    void pickAllCustomers();

    QTabWidget *cxPage;
    QWidget *cxTab3, *cxTab4, *cxTab1, *cxTab5;
    QLabel *kctx, *qktx;
    QLabel *lQktx; // "欠款提醒：", shown with the receivables right
    KeyedCombo *comCk, *comCk4;
    QLineEdit *tkey, *tKey4, *tts, *tKhName, *tKey5, *tts5;
    DataGrid *grid3, *grid4, *grid1, *grid5, *gridKh;
    QWidget *pnlKh;
    QCheckBox *chkAllKh;
    QPushButton *btnKh, *btnKhOK, *btnKhExit;

private:
    void fillWarehouses(KeyedCombo *combo);
    DataGrid *activeGrid() const;
    bool m_filling = false;
    QString m_curKhSn;
    Dataset m_kh;
};
