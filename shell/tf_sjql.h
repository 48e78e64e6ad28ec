#pragma once
// "软件数据清理(系统初始化)": deletes the business data and keeps the master
// data, or rebuilds the whole book with its default rows.
#include "ui/form.h"

class QRadioButton;
class QPushButton;

class TF_Sjql : public HvForm {
    Q_OBJECT
public:
    explicit TF_Sjql(QWidget *parent = nullptr);
    void FormActivate() override;
    void btnOK2Click();
    // Backs the set up beside the program; false (with the message shown) when it failed.
    bool backup();
    // True after "删除所有数据": the opener signs in again.
    bool bookRebuilt() const { return m_rebuilt; }

    QRadioButton *rSele21, *rSele22;
    QPushButton *btnOK2, *btnExit;

private:
    bool m_rebuilt = false;
};
