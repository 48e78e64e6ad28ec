#pragma once
// The member card settings ("会员卡设置"): offer schemes, member levels and the
// points rules on the first page, special-points products on the second.
// Filled once per showing: its dialogs reload only their own list, and unsaved
// points fields stay as typed.
#include "ui/form.h"

class ClassTree;
class DataGrid;
class Dataset;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QWidget;

class TF_Hyksz : public HvForm {
    Q_OBJECT
public:
    explicit TF_Hyksz(QWidget *parent = nullptr);
    ~TF_Hyksz() override;
    void FormShow() override;
    void FormClose() override;

    void btnSave1Click();
    void levelAdd();
    void levelModi();
    void levelDele();
    void schemeAdd();
    void schemeModi();
    void schemeDele();
    void specialAdd();
    void specialModi();
    void specialDele();
    void openProductLists();
    void takeClass();

    QTabWidget *cxTab;
    DataGrid *gridYh, *gridJb, *gridTs, *gridGoods;
    QComboBox *comJfgz, *comSR, *comHyr, *comMy1, *comMy2, *comZpdh;
    QLineEdit *tmfje, *tdbjf, *tqhts, *tjfbs, *tzk, *tclass;
    QCheckBox *chkYelj;
    QDateEdit *tdate1, *tdate2, *thyr1, *thyr2;
    QPushButton *btnSave1, *btnExit;
    QWidget *classPanel;
    ClassTree *classTree;

private:
    void loadRules();
    QString m_rulesSeen; // the stamp of the rules as shown
    void afterSchemeDialog(bool openPlans);
    Dataset *m_goods, *m_special;
    QString m_classSn; // the class chosen in the chooser ("" none)
};
