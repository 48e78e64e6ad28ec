#pragma once
// Gift redemption ("兑换赠品"): a member (or a walk-in customer, for gifts of
// 0 points) takes gifts from the stock of a warehouse for points. Opened with
// a card number to look up at once, or with none (the till).
#include "ui/form.h"

class DataGrid;
class Dataset;
class KeyedCombo;
class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class TF_Dhzp : public HvForm {
    Q_OBJECT
public:
    explicit TF_Dhzp(const QString &cardNo = {}, QWidget *parent = nullptr);
    void FormShow() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void done(int r) override;

    void lookUpMember();
    void walkInClick(bool on);
    void showGifts();
    void takeGift();
    void btnDeleClick();
    void btnSlClick();
    void btnSlOkClick();
    // The confirmation; true when a redemption was posted.
    bool btnOkClick();

    QLabel *ldjh, *lhysn, *lhyname, *lhljb, *lhyjf, *lblLimit;
    QLineEdit *thybh, *tzpname, *tslNew;
    QCheckBox *chkPtgk;
    KeyedCombo *comCk;
    DataGrid *grid, *gridZp;
    QWidget *zpPanel, *slPanel;
    QLabel *lslName, *lslOld;
    QPushButton *btnZp, *btnDele, *btnSl, *btnOk, *btnExit, *btnZpOk, *btnZpExit, *btnSlOk, *btnSlExit;

private:
    void start();
    void reloadLines();
    QString m_cardNo;
    QString m_djh;
    bool m_limited = false;
    Dataset *m_lines, *m_gifts;
};
