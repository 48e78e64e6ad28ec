#pragma once
// "条码打印": the label queue, filled by product code or from the product
// panel, printed through report/txm.fr3 (or the built-in layout), whose
// design opens from here too.
#include "ui/form.h"

class DataGrid;
class QFrame;
class QLineEdit;
class QPushButton;

class TF_Tmdy : public HvForm {
    Q_OBJECT
public:
    explicit TF_Tmdy(QWidget *parent = nullptr);
    void FormShow() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;

    void tgsnKeyUp();
    void btnSeleClick();
    void btnAddClick();
    void btnOKClick();
    void btnCancelClick();
    void btn_ModiClick();
    void btn_DeleClick();
    void btn_PrinClick();
    void btn_SetClick();

    QLineEdit *tgsn, *tsl;
    QPushButton *btnSele, *btnAdd, *btn_Modi, *btn_Dele, *btn_Prin, *btn_Set, *btnExit, *btnOK, *btnCancel;
    DataGrid *grid;      // the queue
    QFrame *panel;       // the product panel
    DataGrid *goodsGrid; // its products
    // Shows the product panel (as 选择商品 does).
    void showPanel();

protected:
    bool eventFilter(QObject *o, QEvent *e) override;

private:
    void hidePanel();
    void afterQueueChange();
    int count();
};
