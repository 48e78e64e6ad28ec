#pragma once
// The department return form ("部门退回"): the shared department document
// frame (production/dept_form.h) with the return line picker TF_Bmth_Add and
// dialog TF_Bmth_Sele, and the outstanding tab of audited requisitions that
// still have goods out: a whole requisition returned into the entry
// document, or its rest written off as used up.
#include "production/dept_form.h"

class TF_Bmth_Add;

class TF_Bmth : public DeptDocForm {
    Q_OBJECT
public:
    explicit TF_Bmth(QWidget *parent = nullptr);
    ~TF_Bmth() override;

    void btnSearch4Click() override;
    void showOpenLines();
    void btnZdrk4Click();
    void btnQxckClick();

    QPushButton *btn_Zdrk4, *btn_Qxck, *btn_Export4, *btn_Exit4;
    DataGrid *cxGrid41View, *cxGrid42View;
    Dataset qBmlycx1{QStringLiteral("Q_Bmlycx1")}, qBmlycx2{QStringLiteral("Q_Bmlycx2")};

protected:
    DocGoodsPicker *makePicker() override;
    // The department and the entry document go to the picker; a whole
    // requisition taken gives its number.
    QString runPicker(DocGoodsPicker &p, const PickTarget &t) override;
    // The picker for department deSn's returns on target t; wholeNo: the
    // number a whole requisition went under, "" when lines were picked.
    QString pickReturns(DocGoodsPicker &p, const QString &deSn, const PickTarget &t, QString &wholeNo);
    void btnModiClick() override;
    bool addPendingLines(const PendingDoc &d) override;
    bool modifyPendingLine(const PendingDoc &d, qint64 lineId) override;
    void formTabShown() override;
    void activated() override;
    void f2OnFormTab(int index) override;
    void FormClose() override;
};

extern TF_Bmth *F_Bmth;
