#pragma once
// The maintenance record query ("医疗器械养护记录查询"): detail and summary
// views over the maintenance records, correction and deletion of a record.
#include "care/query_form.h"

class QRadioButton;

class TF_Yhcx : public CareQueryForm {
    Q_OBJECT
public:
    explicit TF_Yhcx(QWidget *parent = nullptr);
    void FormActivate() override;
    void FormClose() override;

    KeyedCombo *comCk;
    QRadioButton *rMxb, *rHzb;

protected:
    bool summaryView() const override;
    QString placeKey() const override;
    void search(bool summary, const CareQuery &q) override;
    void editCurrent() override;
    QString deleteQuestion() const override { return kYhjlDeleteQuestion; }
    QString recordTable() const override { return QStringLiteral("jxc_yhjl"); }
    bool exportXlsOnly() const override { return false; }
    QString templateName(bool summary) const override
    {
        return summary ? QStringLiteral("yhjlhzb.fr3") : QStringLiteral("yhjl.fr3");
    }

private:
    bool m_loading = false;
};

extern TF_Yhcx *F_Yhcx;
