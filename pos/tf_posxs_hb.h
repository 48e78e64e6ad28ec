#pragma once
// The shift handover ("交班小票"): the operator's takings since the shift
// start by kind, the amount to hand over, the handover row and its receipt;
// a second page lists earlier handovers. Opened per use from the till with
// the shift start; a saved handover is its result (showModal accepted).
#include "pos/shift.h"
#include "ui/dataset.h"
#include "ui/form.h"

class DataGrid;
class KeyedCombo;
class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTimeEdit;

class TF_Posxs_Hb : public HvForm {
    Q_OBJECT
public:
    // shiftStart: "yyyy-MM-dd HH:mm:ss" (the till's posShiftStart).
    explicit TF_Posxs_Hb(const QString &shiftStart, QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;
    void FormKeyDown(int &key, Qt::KeyboardModifiers shift) override;
    void btnJbtjClick();
    void btnOKClick();
    void btnSearch1Click();
    void btn_ChaKanClick();
    void btn_ExportClick();
    // Prints (or previews, by the receipt settings) the handover of that row.
    void prinJbxp(qint64 id);
    // The id of the row the handover wrote, 0 while none.
    qint64 saved() const { return m_saved; }

    QTabWidget *RzPageControl1;
    QLabel *aname;
    QDateEdit *tsdate, *tedate, *tdate1, *tdate2;
    QTimeEdit *tstime, *tetime;
    QLabel *lczk, *lxj, *lyhk, *ldjq, *lwx, *lzfb, *lxsje, *lmlje, *lzlje, *lthje, *lrkje, *lckje;
    QLabel *lxj2, *lyhk2, *lwx2, *lzfb2, *lxsje2, *lzlje2, *lyjje;
    QLineEdit *tsjje, *tnote;
    QCheckBox *chkPrint;
    QComboBox *btnMenu;
    KeyedCombo *comAdmin;
    DataGrid *cxGrid;
    Dataset Q_Jbgl;

private:
    QString bound(const QDateEdit *d, const QTimeEdit *t) const;
    qint64 m_saved = 0;
};
