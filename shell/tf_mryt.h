/*
 * currentId returns the id last passed to showTip. It is 0 before any tip is shown and again at
 * the start of each FormActivate.
 */
#pragma once
// "每日一贴": one usage tip, paged forwards and backwards.
#include "ui/form.h"

class QCheckBox;
class QLabel;
class QPushButton;

class TF_Mryt : public HvForm {
    Q_OBJECT
public:
    explicit TF_Mryt(QWidget *parent = nullptr);
    void FormActivate() override;
    void btnPrevClick();
    void btnNextClick();
    void btnExitClick();
    int currentId() const { return m_id; }

    QLabel *lMsg;
    QCheckBox *chkDisp;
    QPushButton *btnPrev, *btnNext, *btnExit;

private:
    void showTip(int id, const QString &text);
    int m_id = 0;
};
